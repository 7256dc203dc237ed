ssi_tsb_bus -X -u 0 1 -k 100:a,200:b,300:a,400:b -T 500
