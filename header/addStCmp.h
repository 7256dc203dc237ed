// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The one entry through which every component kind registers a component.
#ifndef KIRVAN_ADDSTCMP_H
#define KIRVAN_ADDSTCMP_H

#include "Diagnostics.h"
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
using kirvan::addStandardComponent;
using kirvan::visibleFlag;

#endif
