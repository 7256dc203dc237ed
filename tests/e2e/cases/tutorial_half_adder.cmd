tutorial_half_adder -X -k 100:a,200:b -T 300
