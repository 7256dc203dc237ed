msi_counter -X -T 320
