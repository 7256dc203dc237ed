msi_console -X -T 100
