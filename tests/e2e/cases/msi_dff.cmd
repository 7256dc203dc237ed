msi_dff -X -T 160
