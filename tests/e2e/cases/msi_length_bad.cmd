msi_length_bad -X -T 10
