keys_at_time -X -k 5000:F1 -T 9000 -w /dev/stdout
