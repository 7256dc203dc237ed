// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The component list collected while the netlist is built.
#ifndef KIRVAN_COMPLIST_H
#define KIRVAN_COMPLIST_H

#include "Diagnostics.h"
#include "SecEvTyp.h"
#include "Signal.h"

namespace kirvan {

class ComponentNode {
public:
  ComponentNode *ptr;
  int componentIndex;
  void (*logicEvaluate)(int);
  SecondaryEvaluatePointer secondaryEvaluate;
  const int *iconArray;
  const int *registeredIcon; // the icon given, also when visibleFlag left iconArray null
  void (*drawDynamic)(int);
  void (*xEventTriggered)(int);
  void (*heapQueueEventTriggered)(int);
  int outputOverloadable;
  int selfActivating;
  int graphicLevel;
  char *graphicPosition;
  SourcePlace positionPlace; // where the circuit wrote the position
  char *decal;
  int numberOfDataInputs;
  int *dataInputs;
  int numberOfControlInputs;
  int *controlInputs;
  int numberOfOutputs;
  int *outputs;
  int numberOfIntegerParameters;
  int *integerParameters;
  int numberOfByteParameters;
  unsigned char *byteParameters;
  int numberOfInternal32BitVariables;
  int numberOfInternal16BitVariables;
  int numberOfInternal8BitVariables;
  void print();
};

class ComponentList {
public:
  int numberOfComponents;
  ComponentNode *start;
  ComponentNode *end;
  BlockChain storage; // the registered nodes, their arrays and texts; released with the list
  ComponentList();
  ~ComponentList();
  void add(ComponentNode *newComponent);
  void print();
};

} // namespace kirvan

#endif
