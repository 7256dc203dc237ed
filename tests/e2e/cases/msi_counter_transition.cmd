msi_counter_transition -X
