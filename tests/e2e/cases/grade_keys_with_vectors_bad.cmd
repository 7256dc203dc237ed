1-bit-ALU -X -k 1:a -v grade_vectors_fail.vectors
