// Registration: the one entry through which every component kind records a
// component, with copies of everything it was given, in phaseOne.
#include "addStCmp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

int visibleFlag = 1;

namespace {

// A positive count must come with its values.
void requireValues(int count, const void *values, const char *what) {
  if (count > 0 && !values) {
    std::cerr << "addStandardComponent: " << count << " " << what << " given without values.\n";
    exit(1);
  }
}

// A copy of the first count values, or null when count is at most 0.
template <typename T> T *copyValues(int count, const T *values, const char *what) {
  requireValues(count, values, what);
  if (count <= 0)
    return nullptr;
  T *copy = new T[count];
  for (int i = 0; i < count; i++)
    copy[i] = values[i];
  return copy;
}

int positive(int count) {
  return count > 0 ? count : 0;
}

// Places a copy of the first count values at next and moves next past them;
// null when count is at most 0.
int *takeValues(int *&next, int count, const int *values, const char *what) {
  requireValues(count, values, what);
  if (count <= 0)
    return nullptr;
  int *place = next;
  std::copy(values, values + count, place);
  next += count;
  return place;
}

int *takePins(int *&next, const Signal &handle, int &count) {
  count = handle.length;
  return takeValues(next, handle.length, handle.serialNumber, "signals");
}

// The component's pins and integer parameters share one block.
void copyPinsAndParameters(ComponentNode *node, const Signal &dataIn, const Signal &controlIn,
                           const Signal &out, int numberOfIntegerParameters,
                           const int *integerParameters) {
  const int total = positive(dataIn.length) + positive(controlIn.length) + positive(out.length) +
                    positive(numberOfIntegerParameters);
  node->pinBlock = total > 0 ? new int[total] : nullptr;
  int *next = node->pinBlock;
  node->dataInputs = takePins(next, dataIn, node->numberOfDataInputs);
  node->controlInputs = takePins(next, controlIn, node->numberOfControlInputs);
  node->outputs = takePins(next, out, node->numberOfOutputs);
  node->numberOfIntegerParameters = numberOfIntegerParameters;
  node->integerParameters =
      takeValues(next, numberOfIntegerParameters, integerParameters, "integer parameters");
}

// The position and the decal share one block. A kind without a default label
// gets an empty one, so that every component has a text to show.
void copyTexts(ComponentNode *node, const char *position, const char *decal) {
  if (!decal)
    decal = "";
  const size_t positionRoom = strlen(position) + 1;
  node->textBlock = new char[positionRoom + strlen(decal) + 1];
  node->graphicPosition = strcpy(node->textBlock, position);
  node->decal = strcpy(node->textBlock + positionRoom, decal);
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
  copyTexts(node, sd.graphicPosition ? sd.graphicPosition : "", sd.decal ? sd.decal : decal);
  node->graphicLevel = sd.graphicLevel;
  copyPinsAndParameters(node, dataIn, controlIn, out, numberOfIntegerParameters, integerParameters);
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
