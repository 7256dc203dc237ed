1-bit-ALU -X -w no-such-directory/run.vcd
