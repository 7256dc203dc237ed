ssi_probebyte_width -X -T 100
