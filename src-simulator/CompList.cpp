// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The component list: every registered component, in registration order, which
// is also the order of the component indices.
#include "CompList.h"

#include <iostream>

namespace kirvan {

void ComponentNode::print() {
  std::cerr << "  componentIndex = " << componentIndex << " decal = " << (decal ? decal : "")
            << "\n";
}

ComponentList::ComponentList() : numberOfComponents(0), start(nullptr), end(nullptr) {}

ComponentList::~ComponentList() {
  std::cerr << "There are " << numberOfComponents << " components.\n";
  start = end = nullptr;
}

void ComponentList::add(ComponentNode *newComponent) {
  newComponent->componentIndex = numberOfComponents;
  newComponent->ptr = nullptr;
  if (end)
    end->ptr = newComponent;
  else
    start = newComponent;
  end = newComponent;
  numberOfComponents++;
}

void ComponentList::print() {
  for (ComponentNode *node = start; node; node = node->ptr)
    node->print();
}

} // namespace kirvan
