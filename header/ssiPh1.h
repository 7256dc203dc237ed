// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Small-scale components for circuits: gates, probes, switches, clock, stop,
// modules.
#ifndef KIRVAN_SSIPH1_H
#define KIRVAN_SSIPH1_H

#include <string>

#include "Schmtc.h"
#include "Signal.h"

namespace kirvan {

// Every function is described, with its pins, widths, levels, delays, icon and an
// example, in docs/components.md. Each takes a defaulted trailing SourcePlace:
// errors name the line of the circuit that called it.

extern const Signal Zero; // constant ZERO, serial number 0

// Tsb: tri-state buffer: out = in while control is ONE, else HIZ. docs/components.md#tsb
void Tsb(const SD &sd, const Signal &in, const Signal &control, const Signal &out,
         const SourcePlace &where = SourcePlace());
// Nand: one gate: out = NOT AND of all bits of in. docs/components.md#nand
void Nand(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
// Iand: one gate: out = AND of inTrue and of NOT inComplement. docs/components.md#iand
void Iand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where = SourcePlace());
// Inand: one gate: out = NOT (AND of inTrue and of NOT inComplement). docs/components.md#inand
void Inand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where = SourcePlace());
// CiOr: one gate: out = OR of inTrue and of NOT inComplement. docs/components.md#cior
void CiOr(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where = SourcePlace());
// CiNor: one gate: out = NOT (OR of inTrue and of NOT inComplement). docs/components.md#cinor
void CiNor(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where = SourcePlace());
// Xor: one gate: out = parity of all bits of in. docs/components.md#xor
void Xor(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
// Xnor: one gate: out = NOT parity of all bits of in. docs/components.md#xnor
void Xnor(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
// MultiLevelCompare: out = ONE when in[0] and in[1] carry the same level.
// docs/components.md#multilevelcompare
void MultiLevelCompare(const SD &sd, const Signals &in, const Signal &out,
                       const SourcePlace &where = SourcePlace());
// Nor: one gate: out = NOT OR of all bits of in. docs/components.md#nor
void Nor(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
// And: AND over in (one gate per out bit, over equal slices), or bitwise of in1 and in2.
// docs/components.md#and
void And(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
void And(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
         const SourcePlace &where = SourcePlace());
// Or: OR over in (one gate per out bit, over equal slices), or bitwise of in1 and in2.
// docs/components.md#or
void Or(const SD &sd, const Signals &in, const Signal &out,
        const SourcePlace &where = SourcePlace());
void Or(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
        const SourcePlace &where = SourcePlace());
// Not: one inverter per bit: out[i] = NOT in[i]. docs/components.md#not
void Not(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());

// Probe: one probe per bit of in; -X prints each change. docs/components.md#probe
void Probe(const SD &sd, const Signals &in, const std::string &label = "",
           const int numberOfPartitions = 0, const int *partitionSize = nullptr,
           const SourcePlace &where = SourcePlace());
// ProbeH: one probe per bit of in, in a row, bit 0 at the right. docs/components.md#probeh
void ProbeH(const SD &sd, const Signals &in, const std::string &label = "",
            const SourcePlace &where = SourcePlace());
// ProbeByte: one probe showing 8 bits in one pane. docs/components.md#probebyte
void ProbeByte(const SD &sd, const Signals &in, const std::string &label = "",
               const SourcePlace &where = SourcePlace());
// ProbeByteH: one probe showing 8 bits in a row. docs/components.md#probebyteh
void ProbeByteH(const SD &sd, const Signals &in, const std::string &label = "",
                const SourcePlace &where = SourcePlace());
// Space: an empty component that shapes the layout. docs/components.md#space
void Space(const SD &sd, const SourcePlace &where = SourcePlace());

// Switch: keys keyChar, keyChar+1, ... toggle out from its highest bit down; starts at init.
// docs/components.md#switch
void Switch(const SD &sd, const Signal &out, const char &keyChar, const Signal &init = Zero,
            const std::string &label = "", const SourcePlace &where = SourcePlace());
// Pulser: key keyChar sends one pulse of duration on out[0]; rests at init.
// docs/components.md#pulser
void Pulser(const SD &sd, const Signal &out, const char &keyChar, const int &duration,
            const Signal &init = Zero, const SourcePlace &where = SourcePlace());
// PowerOn: out[0] at init from the start, its complement from time on. docs/components.md#poweron
void PowerOn(const SD &sd, const Signal &out, const int &time, const Signal &init = Zero,
             const SourcePlace &where = SourcePlace());

// Clock: free-running clock on out[0], rising every period + 18. docs/components.md#clock
void Clock(const SD &sd, const Signal &out, const int &duration, const int &offset,
           const int &period, const Signal &init = Zero, const SourcePlace &where = SourcePlace());
// Stop: ends the run when in[0] becomes ONE. docs/components.md#stop
void Stop(const SD &sd, const Signal &in, const SourcePlace &where = SourcePlace());
// Module: the box standing for a sub-circuit drawn at nested positions. docs/components.md#module
void Module(const SD &sd, const Signals &in, const Signal &out,
            const SourcePlace &where = SourcePlace());
void Module(const SD &sd, const char *tag, const Signals &in, const Signal &out,
            const SourcePlace &where = SourcePlace());

} // namespace kirvan

// The names circuits use.
using kirvan::And;
using kirvan::CiNor;
using kirvan::CiOr;
using kirvan::Clock;
using kirvan::Iand;
using kirvan::Inand;
using kirvan::Module;
using kirvan::MultiLevelCompare;
using kirvan::Nand;
using kirvan::Nor;
using kirvan::Not;
using kirvan::Or;
using kirvan::PowerOn;
using kirvan::Probe;
using kirvan::ProbeByte;
using kirvan::ProbeByteH;
using kirvan::ProbeH;
using kirvan::Pulser;
using kirvan::Space;
using kirvan::Stop;
using kirvan::Switch;
using kirvan::Tsb;
using kirvan::Xnor;
using kirvan::Xor;
using kirvan::Zero;

#endif
