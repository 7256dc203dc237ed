1-bit-ALU -X -w .
