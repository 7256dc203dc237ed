1-bit-ALU -X -k 100:a,50:b
