keys_at_time -X -k 5000:Down -T 20000 -w /dev/stdout
