ssi_module_probe -X -T 100
