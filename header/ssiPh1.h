// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Small-scale components for circuits: gates, probes, switches, clock, stop,
// modules.
#ifndef KIRVAN_SSIPH1_H
#define KIRVAN_SSIPH1_H

#include <string>

#include "Schmtc.h"
#include "Signal.h"

namespace kirvan {

extern const Signal Zero; // constant ZERO, serial number 0

void Tsb(const SD &sd, const Signal &in, const Signal &control, const Signal &out,
         const SourcePlace &where = SourcePlace());
void Nand(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
void Iand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where = SourcePlace());
void Inand(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where = SourcePlace());
void CiOr(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
          const SourcePlace &where = SourcePlace());
void CiNor(const SD &sd, const Signals &inTrue, const Signals &inComplement, const Signal &out,
           const SourcePlace &where = SourcePlace());
void Xor(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
void Xnor(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
void MultiLevelCompare(const SD &sd, const Signals &in, const Signal &out,
                       const SourcePlace &where = SourcePlace());
void Nor(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
void And(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
void And(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
         const SourcePlace &where = SourcePlace());
void Or(const SD &sd, const Signals &in, const Signal &out,
        const SourcePlace &where = SourcePlace());
void Or(const SD &sd, const Signals &in1, const Signals &in2, const Signal &out,
        const SourcePlace &where = SourcePlace());
void Not(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());

void Probe(const SD &sd, const Signals &in, const std::string &label = "",
           const int numberOfPartitions = 0, const int *partitionSize = nullptr,
           const SourcePlace &where = SourcePlace());
void ProbeH(const SD &sd, const Signals &in, const std::string &label = "",
            const SourcePlace &where = SourcePlace());
void ProbeByte(const SD &sd, const Signals &in, const std::string &label = "",
               const SourcePlace &where = SourcePlace());
void ProbeByteH(const SD &sd, const Signals &in, const std::string &label = "",
                const SourcePlace &where = SourcePlace());
void Space(const SD &sd, const SourcePlace &where = SourcePlace());

void Switch(const SD &sd, const Signal &out, const char &keyChar, const Signal &init = Zero,
            const std::string &label = "", const SourcePlace &where = SourcePlace());
void Pulser(const SD &sd, const Signal &out, const char &keyChar, const int &duration,
            const Signal &init = Zero, const SourcePlace &where = SourcePlace());
void PowerOn(const SD &sd, const Signal &out, const int &time, const Signal &init = Zero,
             const SourcePlace &where = SourcePlace());

void Clock(const SD &sd, const Signal &out, const int &duration, const int &offset,
           const int &period, const Signal &init = Zero, const SourcePlace &where = SourcePlace());
void Stop(const SD &sd, const Signal &in, const SourcePlace &where = SourcePlace());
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
