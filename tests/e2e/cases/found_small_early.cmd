found_small -X -E
