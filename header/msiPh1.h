// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Medium-scale blocks for circuits: arithmetic and selection, storage, console
// output.
#ifndef KIRVAN_MSIPH1_H
#define KIRVAN_MSIPH1_H

#include "Schmtc.h"
#include "Signal.h"

namespace kirvan {

void Adder(const SD &sd, const Signals &dataIn, const Signals &out,
           const SourcePlace &where = SourcePlace());
void Increment(const SD &sd, const Signals &in, const Signals &out,
               const SourcePlace &where = SourcePlace());
void Counter(const SD &sd, const Signals &in, const Signals &out,
             const SourcePlace &where = SourcePlace());
void Gate(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
void Mux(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
         const SourcePlace &where = SourcePlace());
void Decoder(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
             const SourcePlace &where = SourcePlace());
void Encoder(const SD &sd, const Signals &dataIn, const Signals &out, const Signal &valid,
             const SourcePlace &where = SourcePlace());

void Dff(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
void Jkff(const SD &sd, const Signals &in, const Signals &out,
          const SourcePlace &where = SourcePlace());
void Register(const SD &sd, const Signal &enable, const Signal &write, const Signals &dataIn,
              const Signals &out, const SourcePlace &where = SourcePlace());
void BitAddressibleRegister(const SD &sd, const Signal &clear, const Signal &set,
                            const Signal &enable, const Signal &write, const Signal &bitIn,
                            const Signals &writeAddress, const Signals &readAddress,
                            const Signal &bitOut, const Signals &registerOut,
                            const SourcePlace &where = SourcePlace());

void Stderr(const SD &sd, const Signals &in, const SourcePlace &where = SourcePlace());
void IntOut(const SD &sd, const Signals &control, const Signals &data,
            const SourcePlace &where = SourcePlace());
void HexOut(const SD &sd, const Signals &control, const Signals &data,
            const SourcePlace &where = SourcePlace());

} // namespace kirvan

// The names circuits use.
using kirvan::Adder;
using kirvan::BitAddressibleRegister;
using kirvan::Counter;
using kirvan::Decoder;
using kirvan::Dff;
using kirvan::Encoder;
using kirvan::Gate;
using kirvan::HexOut;
using kirvan::Increment;
using kirvan::IntOut;
using kirvan::Jkff;
using kirvan::Mux;
using kirvan::Register;
using kirvan::Stderr;

#endif
