1-bit-ALU -X -v grade_vectors_bad.vectors
