ssi_tsb_handover -X -k 100:a,200:b,300:a,400:b -T 500
