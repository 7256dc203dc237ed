// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Super probes: the tab boxes of the first drawing, kept for the whole run.
// The list runs from the most recently added probe to the oldest.
#include "SupProbe.h"

namespace kirvan {

SuperProbeList::SuperProbeList() : start(nullptr) {}

SuperProbeList::~SuperProbeList() {
  clear();
}

void SuperProbeList::addSuperProbe(int signalIndex, int x, int y, int w, int h) {
  start = new SuperProbe{start, signalIndex, x, y, w, h};
}

void SuperProbeList::clear() {
  while (start != nullptr) {
    SuperProbe *next = start->link;
    delete start;
    start = next;
  }
}

} // namespace kirvan
