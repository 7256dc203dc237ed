tutorial_bus -X -k 100:a,200:b,300:a -T 400
