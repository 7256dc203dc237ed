names_own -X -T 40
