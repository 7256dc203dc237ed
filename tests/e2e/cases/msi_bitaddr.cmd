msi_bitaddr -X
