// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration: the one entry through which every component kind records a
// component, with copies of everything it was given, in phaseOne.
#include "addStCmp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Diagnostics.h"
#include "KirvanError.h"
#include "SchCell.h"

namespace kirvan {

// addComponent reads this flag while it registers a component, so a change reaches the components
// registered after it and leaves earlier nodes as they are.
int visibleFlag = 1;

namespace {

// A designation without a position gives an empty text, not null, because the result goes straight
// into strlen and std::string.
const char *positionOf(const SD &sd) {
  return sd.graphicPosition ? sd.graphicPosition : "";
}

// A positive count must come with its values.
void requireValues(int count, const void *values, const char *what, const SD &sd) {
  // A count of 0 with a null pointer passes. The short form of addStandardComponent relies on this
  // when it hands over 0 and nullptr for its parameters.
  if (count > 0 && !values)
    fatalError(text({"addStandardComponent: ", count, " ", what, " given without values."}),
               {callPlace(), "missing argument", positionOf(sd),
                text({"an array of ", count, " ", what})});
}

// A position naming no cell is reported once for the designation it came
// with, however many components (one per bit) are registered with it.
void checkPosition(const SD &sd, const char *decal) {
  // The two statics outlive the call and remember just the latest bad designation. Bits registered
  // one after another from the same line share one warning, but if two bad designations alternate,
  // every change between them is reported again.
  static std::string lastReported;
  static SourcePlace lastPlace(nullptr, 0);
  const std::string problem = positionProblem(positionOf(sd));
  // A good position leaves before the remembered one is touched, so a good component between two
  // bits of a bad designation does not cause a second warning.
  if (problem.empty())
    return;
  // Text and place must both match to stay silent: the same bad position written on two source
  // lines is reported twice, once for either line.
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
  // This check has to come first, since std::copy below reads from values without looking at the
  // pointer.
  requireValues(count, values, what, sd);
  if (count <= 0)
    return nullptr;
  // The storage is raw memory that std::copy fills by assignment, which suits the int, char and
  // unsigned char values it is used for here. Another T would have to be as plain.
  T *copy = static_cast<T *>(phaseOne->componentList.storage.take(count * sizeof(T)));
  std::copy(values, values + count, copy);
  return copy;
}

char *copyText(const char *text, const SD &sd) {
  // The extra 1 takes the terminating zero along: "ab" copies 3 characters. It also keeps the
  // count above 0 for an empty text, so the result is a real one-byte string and not the null that
  // copyValues gives for nothing.
  return copyValues(static_cast<int>(strlen(text)) + 1, text, "characters", sd);
}

// A handle's serial numbers, with their count.
int *copyPins(const Signal &handle, int &count, const SD &sd) {
  // The count goes out through the reference, so the node's count and its array come from the same
  // handle. A handle of length 0 gives count 0 and a null array.
  count = handle.length;
  return copyValues(handle.length, handle.serialNumber, "signals", sd);
}

} // namespace

// Builds one node from the registration and adds it to the list. What r and sd point to is read
// before the return: pins, parameters and texts are copied, so callers may pass locals and
// temporaries. The icon table and the functions are kept as pointers and must outlive the list.
void addComponent(const ComponentRegistration &r, const SD &sd, const SourcePlace &where) {
  const CircuitCall call(where);
  // Stands in for a pin group the registration leaves null, so that copyPins can treat a missing
  // group like one of length 0.
  const Signal none(0, "UnNamed");
  // The node comes before its arrays and texts, as the list is released in
  // node order.
  ComponentNode *node =
      new (phaseOne->componentList.storage.take(sizeof(ComponentNode))) ComponentNode();
  node->logicEvaluate = r.evaluate;
  node->secondaryEvaluate = r.secondaryEvaluate;
  // With visibleFlag at 0 the node has no icon to draw, while registeredIcon below still keeps the
  // kind's table.
  node->iconArray = visibleFlag ? r.icon : nullptr;
  node->registeredIcon = r.icon;
  node->drawDynamic = r.drawDynamic;
  node->xEventTriggered = r.xEventTriggered;
  node->heapQueueEventTriggered = r.heapQueueEventTriggered;
  node->outputOverloadable = r.outputOverloadable;
  node->selfActivating = r.selfActivating;
  // A kind without a default label gets an empty one, so that every
  // component has a text to show.
  node->graphicPosition = copyText(positionOf(sd), sd);
  // The designation's own label wins over the kind's: with "A1" in sd and "Adder" in r, the node
  // is labelled A1.
  node->decal = copyText(sd.decal ? sd.decal : r.decal ? r.decal : "", sd);
  node->graphicLevel = sd.graphicLevel;
  node->dataInputs = copyPins(r.dataIn ? *r.dataIn : none, node->numberOfDataInputs, sd);
  node->controlInputs =
      copyPins(r.controlIn ? *r.controlIn : none, node->numberOfControlInputs, sd);
  node->outputs = copyPins(r.out ? *r.out : none, node->numberOfOutputs, sd);
  node->numberOfIntegerParameters = r.numberOfIntegerParameters;
  node->integerParameters =
      copyValues(r.numberOfIntegerParameters, r.integerParameters, "integer parameters", sd);
  node->numberOfByteParameters = r.numberOfByteParameters;
  node->byteParameters =
      copyValues(r.numberOfByteParameters, r.byteParameters, "byte parameters", sd);
  node->numberOfInternal32BitVariables = r.internal32BitVariables;
  node->numberOfInternal16BitVariables = r.internal16BitVariables;
  node->numberOfInternal8BitVariables = r.internal8BitVariables;
  // This follows the copying of the label because the warning quotes it. The result does not
  // decide anything here: a component with a bad position is added too.
  checkPosition(sd, node->decal);
  phaseOne->componentList.add(node);
  // Nothing above sets componentIndex, so this must stay after the node has been handed to the
  // list.
  recordComponentPlace(node->componentIndex, callPlace());
}

// Carries over the kind's functions and icon and leaves the rest at the defaults of
// ComponentRegistration. The caller still has to set pins, label and parameters.
ComponentRegistration registrationOf(const ComponentKind &kind) {
  ComponentRegistration r;
  r.evaluate = kind.evaluate;
  r.secondaryEvaluate = kind.secondaryEvaluate;
  r.icon = kind.iconArray;
  r.drawDynamic = kind.drawDynamic;
  r.xEventTriggered = kind.xEventTriggered;
  r.heapQueueEventTriggered = kind.heapQueueEventTriggered;
  return r;
}

// Throws for an unknown name, so callers can bind the result to a reference without a null test.
const ComponentKind &kindRow(const char *kindName) {
  const ComponentKind *kind = kindNamed(kindName);
  if (!kind)
    throw KirvanError(text({"no component kind named ", kindName}), 1);
  return *kind;
}

// The registration holds just the addresses of the three handles. That is enough even for
// temporaries, which live until the caller's full expression ends, by which time addComponent has
// copied their pins.
void addComponentOfKind(const ComponentKind &kind, const char *decal, const SD &sd,
                        const Signal &dataIn, const Signal &controlIn, const Signal &out) {
  ComponentRegistration r = registrationOf(kind);
  r.decal = decal;
  r.dataIn = &dataIn;
  r.controlIn = &controlIn;
  r.out = &out;
  addComponent(r, sd);
}

// Packs the arguments into a registration without checking them; counts without values are caught
// later, in copyValues. The arrays are borrowed until addComponent returns.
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
  ComponentRegistration r;
  r.evaluate = evaluate;
  r.secondaryEvaluate = secondaryEvaluate;
  r.icon = iconArray;
  r.drawDynamic = drawDynamic;
  r.xEventTriggered = xEventTriggered;
  r.heapQueueEventTriggered = heapQueueEventTriggered;
  r.outputOverloadable = outputOverloadable;
  r.selfActivating = selfActivating;
  r.decal = decal;
  r.dataIn = &dataIn;
  r.controlIn = &controlIn;
  r.out = &out;
  r.numberOfIntegerParameters = numberOfIntegerParameters;
  r.integerParameters = integerParameters;
  r.numberOfByteParameters = numberOfByteParameters;
  r.byteParameters = byteParameters;
  r.internal32BitVariables = numberOfInternal32BitVariables;
  r.internal16BitVariables = numberOfInternal16BitVariables;
  r.internal8BitVariables = numberOfInternal8BitVariables;
  addComponent(r, sd, where);
}

// The short form for a component without event functions, parameters or internal variables. The
// typed null for secondaryEvaluate leads the call to the long form.
void addStandardComponent(void (*evaluate)(int), const int *iconArray, const char *decal,
                          const SD &sd, const Signal &dataIn, const Signal &controlIn,
                          const Signal &out, const SourcePlace &where) {
  addStandardComponent(evaluate, SecondaryEvaluatePointer{nullptr}, iconArray, nullptr, nullptr,
                       nullptr, 0, 0, decal, sd, dataIn, controlIn, out, 0, nullptr, 0, nullptr, 0,
                       0, 0, where);
}

} // namespace kirvan
