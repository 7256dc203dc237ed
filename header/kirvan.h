// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Everything a circuit program uses, in one include: signals and their
// operators, schematic designations, the component functions, and what a
// circuit needs to register components of its own (addStandardComponent,
// the icon tables, the block-evaluator types and the evaluator helpers).
// The headers it gathers can still be included one by one.
#ifndef KIRVAN_KIRVAN_H
#define KIRVAN_KIRVAN_H

#include "RTSigSup.h"
#include "Schmtc.h"
#include "SecEvTyp.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "iconData.h"
#include "msiPh1.h"
#include "ssiPh1.h"

#endif
