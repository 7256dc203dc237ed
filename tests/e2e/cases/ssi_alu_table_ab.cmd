ssi_alu_table -X -T 200 -u 1 1 -u 2 1
