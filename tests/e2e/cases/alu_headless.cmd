1-bit-ALU -X -T 100
