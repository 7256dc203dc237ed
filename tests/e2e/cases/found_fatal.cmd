found_fatal -X -E
