// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run-time callbacks of the medium-scale blocks. Their delays are quick time
// 13 and lazy time 17.
#ifndef KIRVAN_MSIRT_H
#define KIRVAN_MSIRT_H

namespace kirvan {

namespace msi {
const int quickTime = 13;
const int lazyTime = 17;
} // namespace msi

void adder(int c);
void increment(int c);
void counter(int c);
void gate(int c);
void mux(int c);
void decoder(int c);
void encoder(int c);
void dff(int c);
void jkff(int c);
void enabledRegister(int c);
void bitAddressibleRegister(int c);
void _stderr(int c);
void intOut(int c);
void hexOut(int c);

} // namespace kirvan

#endif
