found_small -X -h
