tutorial_first_gate -X -k 100:a,200:b -T 300
