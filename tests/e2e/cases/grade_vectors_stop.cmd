1-bit-ALU -X -T 60 -v grade_vectors_fail.vectors
