// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Medium-scale blocks for circuits: arithmetic and selection, storage, console
// output.
#ifndef KIRVAN_MSIPH1_H
#define KIRVAN_MSIPH1_H

#include "Schmtc.h"
#include "Signal.h"

namespace kirvan {

// Every function is described, with its pins, widths, levels, delays, icon and an
// example, in docs/components.md. Each takes a defaulted trailing SourcePlace:
// errors name the line of the circuit that called it.

// Adder: out = low half of dataIn + high half, no carry in or out. docs/components.md#adder
void Adder(const SD &sd, const Signals &dataIn, const Signals &out,
           const SourcePlace &where = SourcePlace());
// Increment: out = in + 1. docs/components.md#increment
void Increment(const SD &sd, const Signals &in, const Signals &out,
               const SourcePlace &where = SourcePlace());
// Counter: up-counter: in[0] clock (counts on falling edges), in[1] clear (active ZERO).
// docs/components.md#counter
void Counter(const SD &sd, const Signals &in, const Signals &out,
             const SourcePlace &where = SourcePlace());
// Gate: clock gate: in[0] clock, in[1] enable read when the clock rises. docs/components.md#gate
void Gate(const SD &sd, const Signals &in, const Signal &out,
          const SourcePlace &where = SourcePlace());
// Mux: out = word number controlIn of dataIn (words as wide as out). docs/components.md#mux
void Mux(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
         const SourcePlace &where = SourcePlace());
// Decoder: out[dataIn] = ONE while controlIn (enable) is ONE. docs/components.md#decoder
void Decoder(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
             const SourcePlace &where = SourcePlace());
// Encoder: out = index of the highest ONE bit of dataIn, valid = any ONE.
// docs/components.md#encoder
void Encoder(const SD &sd, const Signals &dataIn, const Signals &out, const Signal &valid,
             const SourcePlace &where = SourcePlace());

// Dff: D flip-flop: in = (set, data, clock, reset), bit 0 reset; out = Q. docs/components.md#dff
void Dff(const SD &sd, const Signals &in, const Signal &out,
         const SourcePlace &where = SourcePlace());
// Jkff: JK flip-flop: in = (set, J, clock, K, reset), bit 0 reset; out = (Q, not-Q).
// docs/components.md#jkff
void Jkff(const SD &sd, const Signals &in, const Signals &out,
          const SourcePlace &where = SourcePlace());
// Register: loads dataIn into out when write rises while enable is ONE. docs/components.md#register
void Register(const SD &sd, const Signal &enable, const Signal &write, const Signals &dataIn,
              const Signals &out, const SourcePlace &where = SourcePlace());
// BitAddressibleRegister: 2^k single bits written and read by address.
// docs/components.md#bitaddressibleregister
void BitAddressibleRegister(const SD &sd, const Signal &clear, const Signal &set,
                            const Signal &enable, const Signal &write, const Signal &bitIn,
                            const Signals &writeAddress, const Signals &readAddress,
                            const Signal &bitOut, const Signals &registerOut,
                            const SourcePlace &where = SourcePlace());

// Stderr: prints the character in[0..7] when in[8] rises while in[9] is ONE.
// docs/components.md#stderr
void Stderr(const SD &sd, const Signals &in, const SourcePlace &where = SourcePlace());
// IntOut: prints data in decimal when control[0] rises while control[1] is ONE.
// docs/components.md#intout
void IntOut(const SD &sd, const Signals &control, const Signals &data,
            const SourcePlace &where = SourcePlace());
// HexOut: prints data in hexadecimal when control[0] rises while control[1] is ONE.
// docs/components.md#hexout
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
