// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The one entry through which every component kind registers a component.
#ifndef KIRVAN_ADDSTCMP_H
#define KIRVAN_ADDSTCMP_H

#include "Diagnostics.h"
#include "Kinds.h"
#include "Ph1.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "SecEvTyp.h"
#include "Signal.h"
#include "iconData.h"

namespace kirvan {

// While 0, components are registered without an icon and are never drawn.
extern int visibleFlag;

// One component, by named fields: set those the kind needs, leave the rest.
// Each pin handle's serial numbers are copied; a null one gives no pins.
struct ComponentRegistration {
  void (*evaluate)(int) = nullptr;                        // called when an input changes
  SecondaryEvaluatePointer secondaryEvaluate = {nullptr}; // stored, never called
  const int *icon = nullptr;
  void (*drawDynamic)(int) = nullptr;             // paints its pane or writes its line
  void (*xEventTriggered)(int) = nullptr;         // its key, or the run's start
  void (*heapQueueEventTriggered)(int) = nullptr; // reserved
  bool outputOverloadable = false; // may share its outputs (modules, tri-state buffers)
  bool selfActivating = false;     // evaluated when its own output changes (stimuli)
  const char *decal = "";          // its label, unless the designation gives one
  const Signal *dataIn = nullptr;
  const Signal *controlIn = nullptr;
  const Signal *out = nullptr;
  int numberOfIntegerParameters = 0;
  const int *integerParameters = nullptr;
  int numberOfByteParameters = 0;
  const unsigned char *byteParameters = nullptr;
  int internal32BitVariables = 0, internal16BitVariables = 0, internal8BitVariables = 0; // reserved
};

void addComponent(const ComponentRegistration &registration, const SD &sd,
                  const SourcePlace &where = SourcePlace());

// A registration with the callbacks and icon of the kind's row, the rest to set.
ComponentRegistration registrationOf(const ComponentKind &kind);
// The row of that name, which must be in the table. A constructor finds its
// row once (a static local), not once per component.
const ComponentKind &kindRow(const char *kindName);
// One component of the kind, labelled decal, on these pins.
void addComponentOfKind(const ComponentKind &kind, const char *decal, const SD &sd,
                        const Signal &dataIn, const Signal &controlIn, const Signal &out);

// The positional forms circuits call: the fields above in their order.
void addStandardComponent(
    void (*evaluate)(int), SecondaryEvaluatePointer secondaryEvaluate, const int *iconArray,
    void (*drawDynamic)(int), void (*xEventTriggered)(int), void (*heapQueueEventTriggered)(int),
    int outputOverloadable, int selfActivating, const char *decal, const SD &sd,
    const Signal &dataIn, const Signal &controlIn, const Signal &out,
    const int numberOfIntegerParameters, const int *integerParameters,
    const int numberOfByteParameters, const unsigned char *byteParameters,
    const int numberOfInternal32BitVariables, const int numberOfInternal16BitVariables,
    const int numberOfInternal8BitVariables, const SourcePlace &where = SourcePlace());

void addStandardComponent(void (*evaluate)(int), const int *iconArray, const char *decal,
                          const SD &sd, const Signal &dataIn, const Signal &controlIn,
                          const Signal &out, const SourcePlace &where = SourcePlace());

} // namespace kirvan

// The names circuits use.
using kirvan::addComponent;
using kirvan::addStandardComponent;
using kirvan::ComponentRegistration;
using kirvan::visibleFlag;

#endif
