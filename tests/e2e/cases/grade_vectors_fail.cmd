1-bit-ALU -X -v grade_vectors_fail.vectors
