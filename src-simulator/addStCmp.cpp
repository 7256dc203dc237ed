// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration: the one entry through which every component kind records a
// component, with copies of everything it was given, in phaseOne.
#include "addStCmp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Diagnostics.h"
#include "SchCell.h"

namespace kirvan {

int visibleFlag = 1;

namespace {

const char *positionOf(const SD &sd) {
  return sd.graphicPosition ? sd.graphicPosition : "";
}

// A positive count must come with its values.
void requireValues(int count, const void *values, const char *what, const SD &sd) {
  if (count > 0 && !values)
    fatalError(text({"addStandardComponent: ", count, " ", what, " given without values."}),
               {callPlace(), "missing argument", positionOf(sd),
                text({"an array of ", count, " ", what})});
}

// A position naming no cell is reported once for the designation it came
// with, however many components (one per bit) are registered with it.
void checkPosition(const SD &sd, const char *decal) {
  static std::string lastReported;
  static SourcePlace lastPlace(nullptr, 0);
  const std::string problem = positionProblem(positionOf(sd));
  if (problem.empty())
    return;
  if (lastReported == positionOf(sd) && lastPlace.file == sd.where.file &&
      lastPlace.line == sd.where.line)
    return;
  lastReported = positionOf(sd);
  lastPlace = sd.where;
  warning(text({"Bad schematic cell designation: ", positionOf(sd)}),
          {sd.where, "bad position", positionOf(sd),
           text({"a position is a cell such as \"3c\" (row, column) or a range such as ",
                 "\"2b-5b\", nested ones joined by \".\"; ", problem, " (component labelled ",
                 decal, ")"})});
}

// A copy of the first count values in the component list's storage, or null
// when count is at most 0.
template <typename T> T *copyValues(int count, const T *values, const char *what, const SD &sd) {
  requireValues(count, values, what, sd);
  if (count <= 0)
    return nullptr;
  T *copy = static_cast<T *>(phaseOne->componentList.storage.take(count * sizeof(T)));
  std::copy(values, values + count, copy);
  return copy;
}

char *copyText(const char *text, const SD &sd) {
  return copyValues(static_cast<int>(strlen(text)) + 1, text, "characters", sd);
}

// A handle's serial numbers, with their count.
int *copyPins(const Signal &handle, int &count, const SD &sd) {
  count = handle.length;
  return copyValues(handle.length, handle.serialNumber, "signals", sd);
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
                          const int numberOfInternal8BitVariables, const SourcePlace &where) {
  const CircuitCall call(where);
  ComponentNode *node =
      new (phaseOne->componentList.storage.take(sizeof(ComponentNode))) ComponentNode();
  node->logicEvaluate = evaluate;
  node->secondaryEvaluate = secondaryEvaluate;
  node->iconArray = visibleFlag ? iconArray : nullptr;
  node->registeredIcon = iconArray;
  node->drawDynamic = drawDynamic;
  node->xEventTriggered = xEventTriggered;
  node->heapQueueEventTriggered = heapQueueEventTriggered;
  node->outputOverloadable = outputOverloadable;
  node->selfActivating = selfActivating;
  // A kind without a default label gets an empty one, so that every
  // component has a text to show.
  node->graphicPosition = copyText(positionOf(sd), sd);
  node->positionPlace = sd.where;
  node->decal = copyText(sd.decal ? sd.decal : decal ? decal : "", sd);
  node->graphicLevel = sd.graphicLevel;
  node->dataInputs = copyPins(dataIn, node->numberOfDataInputs, sd);
  node->controlInputs = copyPins(controlIn, node->numberOfControlInputs, sd);
  node->outputs = copyPins(out, node->numberOfOutputs, sd);
  node->numberOfIntegerParameters = numberOfIntegerParameters;
  node->integerParameters =
      copyValues(numberOfIntegerParameters, integerParameters, "integer parameters", sd);
  node->numberOfByteParameters = numberOfByteParameters;
  node->byteParameters = copyValues(numberOfByteParameters, byteParameters, "byte parameters", sd);
  node->numberOfInternal32BitVariables = numberOfInternal32BitVariables;
  node->numberOfInternal16BitVariables = numberOfInternal16BitVariables;
  node->numberOfInternal8BitVariables = numberOfInternal8BitVariables;
  checkPosition(sd, node->decal);
  phaseOne->componentList.add(node);
  recordComponentPlace(node->componentIndex, callPlace());
}

void addStandardComponent(void (*evaluate)(int), const int *iconArray, const char *decal,
                          const SD &sd, const Signal &dataIn, const Signal &controlIn,
                          const Signal &out, const SourcePlace &where) {
  addStandardComponent(evaluate, SecondaryEvaluatePointer{nullptr}, iconArray, nullptr, nullptr,
                       nullptr, 0, 0, decal, sd, dataIn, controlIn, out, 0, nullptr, 0, nullptr, 0,
                       0, 0, where);
}

} // namespace kirvan
