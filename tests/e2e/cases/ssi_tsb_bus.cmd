ssi_tsb_bus -X -T 100
