msi_jkff -X -T 210
