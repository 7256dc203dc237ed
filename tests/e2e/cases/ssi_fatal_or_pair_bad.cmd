ssi_fatal -X -u 0 6
