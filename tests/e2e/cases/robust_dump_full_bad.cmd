1-bit-ALU -X -v ../../../circuits/1-bit-ALU.vectors -w /dev/full
