keys_at_time -X -k 5000:F10 -T 20000 -w /dev/stdout
