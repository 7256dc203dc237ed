ssi_module_probe -X -T 100 -F D
