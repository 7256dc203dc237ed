ssi_pulses -X -T 200
