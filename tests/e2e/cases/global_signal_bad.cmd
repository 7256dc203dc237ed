global_signal_bad -X
