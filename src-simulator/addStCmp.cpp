// Registration: the one entry through which every component kind records a
// component, with copies of everything it was given, in phaseOne.
#include "addStCmp.h"

#include <cstdlib>
#include <iostream>

int visibleFlag = 1;

namespace {

// A copy of the first count values, or null when count is at most 0.
template <typename T> T *copyValues(int count, const T *values, const char *what) {
  if (count <= 0)
    return nullptr;
  if (!values) {
    std::cerr << "addStandardComponent: " << count << " " << what << " given without values.\n";
    exit(1);
  }
  T *copy = new T[count];
  for (int i = 0; i < count; i++)
    copy[i] = values[i];
  return copy;
}

void copyPins(const Signal &handle, int &count, int *&pins) {
  count = handle.length;
  pins = copyValues(handle.length, handle.serialNumber, "signals");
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
  ComponentNode *node = new ComponentNode();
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
  node->decal = joinTexts({sd.decal ? sd.decal : decal});
  node->graphicPosition = duplicateText(sd.graphicPosition);
  node->graphicLevel = sd.graphicLevel;
  copyPins(dataIn, node->numberOfDataInputs, node->dataInputs);
  copyPins(controlIn, node->numberOfControlInputs, node->controlInputs);
  copyPins(out, node->numberOfOutputs, node->outputs);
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
