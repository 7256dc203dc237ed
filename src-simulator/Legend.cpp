// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The key legend every program that runs a circuit prints first.
#include "Legend.h"

#include <iostream>

namespace kirvan {

// Writes a fixed help text to standard output: first the function and control keys with what each
// does, then five coloured swatches for the signal levels. It reads no state and does not ask
// whether the output is a terminal, so the colour sequences also go into a redirected output.
void printKeyLegend() {
  std::cout << "F1 Reset Simulation to Time Zero (restart)\n"
               "F2 Toggle Interconnecting Lines Drawing\n"
               "F3 Toggle Component Labels Drawing\n"
               "F4 Toggle Connection Tabs Drawing\n"
               "F5 Toggle Interconnecting Lines Labeling (show signal names !)\n"
               "F6 Toggle Time, QueueLength, Slowness Display\n"
               "F7 Toggle Interconnecting Lines for Mux'es Only\n"
               "F8 Toggle SuperProbe Display\n"
               "F9 Toggle Windowing Mode\n"
               "F10 Exit\n"
               "\n"
               "Control-a:  give the least detail (with macros)\n"
               "Control-n:  give a little less detail (with macros)\n"
               "Control-m:  give a little more detail (with macros)\n"
               "Control-z:  give the most detail (with macros)\n"
               "Control-l:  re-paint\n"
               "\n";
  // In each swatch, 48;5;n picks background n of the 256-colour palette behind three spaces, and
  // \033[0m resets it so the label prints normally.
  std::cout << "\033[30;48;5;151m   \033[0m <-- ZERO signal\t\t\033[30;48;5;208m   \033[0m <-- XXX "
               "signal    \n";
  std::cout << "\033[30;48;5;28m   \033[0m <-- ONE signal\t\t\033[30;48;5;222m   \033[0m <-- HIZ "
               "signal    \n";
  std::cout << "\t\t\t\t\033[30;48;5;231m   \033[0m <-- UNINITIALIZED signal    \n\n";
}

} // namespace kirvan
