robust_zero_delay -X -T 1000
