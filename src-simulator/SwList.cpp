// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The keyboard switch list: one entry per key-operated output bit, each naming
// the component that the key operates.
#include "SwList.h"

#include "Ph1.h"

namespace kirvan {

void SwitchNode::print() {}

SwitchList::SwitchList() : numberOfSwitches(0), start(nullptr), end(nullptr) {}

SwitchList::~SwitchList() {
  while (start) {
    SwitchNode *next = start->ptr;
    delete start;
    start = next;
  }
  end = nullptr;
}

// The entry names the index that the next registered component receives, so a
// keyboard component adds its key just before it registers the bit's component.
void SwitchList::add(int serialNumber, char keyChar) {
  SwitchNode *node =
      new SwitchNode{nullptr, phaseOne->componentList.numberOfComponents, serialNumber, 0, keyChar};
  if (end)
    end->ptr = node;
  else
    start = node;
  end = node;
  numberOfSwitches++;
}

void SwitchList::print() {
  for (SwitchNode *node = start; node; node = node->ptr)
    node->print();
}

} // namespace kirvan
