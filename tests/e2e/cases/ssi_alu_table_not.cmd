ssi_alu_table -X -T 200 -u 4 1
