1-bit-ALU -X -v .
