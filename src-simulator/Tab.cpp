// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Lead ends registered while icons are drawn. The list runs from the most
// recently registered tab to the oldest.
#include "Tab.h"

namespace kirvan {

TabList::TabList() : start(nullptr) {}

TabList::~TabList() {
  clear();
}

void TabList::addTab(int cmp, int signalIndex, int xc, int yc) {
  start = new Tab{start, cmp, signalIndex, xc, yc};
}

void TabList::clear() {
  while (start != nullptr) {
    Tab *next = start->link;
    delete start;
    start = next;
  }
}

} // namespace kirvan
