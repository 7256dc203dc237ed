1-bit-ALU -X -v no-such.vectors
