ssi_stop -X -T 1000
