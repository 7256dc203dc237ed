// The one-bit ALU demonstration circuit.
#include "Sim.h"

void simnet() {}
