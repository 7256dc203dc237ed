found_small -X -T 40
