// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Event dump for debugging.
#include "Event.h"

#include <iostream>

namespace kirvan {

void Event::printEvent() {
  std::cerr << " printEvent()--Time: " << time << " "
            << "EventType = " << eventType << " "
            << "signalSerialNumber = " << signalSerialNumber << " "
            << "sigValue = ";
  saySignalValue(sigValue);
  std::cerr << "\n";
}

} // namespace kirvan
