msi_register -X -T 110
