ssi_clock -X -T 160
