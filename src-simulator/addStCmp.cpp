// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration: the one entry through which every component kind records a
// component, with copies of everything it was given, in phaseOne.
#include "addStCmp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

namespace kirvan {

int visibleFlag = 1;

namespace {

// A positive count must come with its values.
void requireValues(int count, const void *values, const char *what) {
  if (count > 0 && !values) {
    std::cerr << "addStandardComponent: " << count << " " << what << " given without values.\n";
    exit(1);
  }
}

// A copy of the first count values in the component list's storage, or null
// when count is at most 0.
template <typename T> T *copyValues(int count, const T *values, const char *what) {
  requireValues(count, values, what);
  if (count <= 0)
    return nullptr;
  T *copy = static_cast<T *>(phaseOne->componentList.storage.take(count * sizeof(T)));
  std::copy(values, values + count, copy);
  return copy;
}

char *copyText(const char *text) {
  return copyValues(static_cast<int>(strlen(text)) + 1, text, "characters");
}

// A handle's serial numbers, with their count.
int *copyPins(const Signal &handle, int &count) {
  count = handle.length;
  return copyValues(handle.length, handle.serialNumber, "signals");
}

} // namespace

void addStandardComponent(void (*evaluate)(int), SecondaryEvaluatePointer secondaryEvaluate,
                          const int *iconArray, void (*drawDynamic)(int),
                          void (*xEventTriggered)(int), void (*heapQueueEventTriggered)(int),
                          int outputOverloadable, int selfActivating, const char *decal,
                          const SD &sd, const Signal &dataIn, const Signal &controlIn,
                          const Signal &out, const int numberOfIntegerParameters,
                          const int *integerParameters, const int numberOfByteParameters,
                          const unsigned char *byteParameters,
                          const int numberOfInternal32BitVariables,
                          const int numberOfInternal16BitVariables,
                          const int numberOfInternal8BitVariables) {
  ComponentNode *node =
      new (phaseOne->componentList.storage.take(sizeof(ComponentNode))) ComponentNode();
  node->logicEvaluate = evaluate;
  node->secondaryEvaluate = secondaryEvaluate;
  node->iconArray = visibleFlag ? iconArray : nullptr;
  node->drawDynamic = drawDynamic;
  node->xEventTriggered = xEventTriggered;
  node->heapQueueEventTriggered = heapQueueEventTriggered;
  node->outputOverloadable = outputOverloadable;
  node->selfActivating = selfActivating;
  // A kind without a default label gets an empty one, so that every
  // component has a text to show.
  node->graphicPosition = copyText(sd.graphicPosition ? sd.graphicPosition : "");
  node->decal = copyText(sd.decal ? sd.decal : decal ? decal : "");
  node->graphicLevel = sd.graphicLevel;
  node->dataInputs = copyPins(dataIn, node->numberOfDataInputs);
  node->controlInputs = copyPins(controlIn, node->numberOfControlInputs);
  node->outputs = copyPins(out, node->numberOfOutputs);
  node->numberOfIntegerParameters = numberOfIntegerParameters;
  node->integerParameters =
      copyValues(numberOfIntegerParameters, integerParameters, "integer parameters");
  node->numberOfByteParameters = numberOfByteParameters;
  node->byteParameters = copyValues(numberOfByteParameters, byteParameters, "byte parameters");
  node->numberOfInternal32BitVariables = numberOfInternal32BitVariables;
  node->numberOfInternal16BitVariables = numberOfInternal16BitVariables;
  node->numberOfInternal8BitVariables = numberOfInternal8BitVariables;
  phaseOne->componentList.add(node);
}

void addStandardComponent(void (*evaluate)(int), const int *iconArray, const char *decal,
                          const SD &sd, const Signal &dataIn, const Signal &controlIn,
                          const Signal &out) {
  addStandardComponent(evaluate, SecondaryEvaluatePointer{nullptr}, iconArray, nullptr, nullptr,
                       nullptr, 0, 0, decal, sd, dataIn, controlIn, out, 0, nullptr, 0, nullptr, 0,
                       0, 0);
}

} // namespace kirvan
