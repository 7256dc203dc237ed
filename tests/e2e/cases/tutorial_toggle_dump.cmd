tutorial_toggle -X -k 100:r,200:k,300:k -T 400 -w /dev/stdout
