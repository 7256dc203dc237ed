// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Run-time callbacks of the small-scale components. Their delays are quick
// time 7 and lazy time 10.
#ifndef KIRVAN_SSIRT_H
#define KIRVAN_SSIRT_H

namespace kirvan {

namespace ssi {
const int quickTime = 7;
const int lazyTime = 10;
} // namespace ssi

// Gate evaluators; the four whose natural names are C++ keywords carry "Gate".
void andGate(int cind);
void orGate(int cind);
void notGate(int cind);
void xorGate(int cind);
void nand(int cind);
void nor(int cind);
void xnor(int cind);
void iand(int cind);
void inand(int cind);
void cior(int cind);
void cinor(int cind);
void multiLevelCompare(int cind);
void tsb(int cind);

// Probe panes (console lines without a display).
void probe(int cind);
void probebyte(int cind);
void probebyteh(int cind);

void toggleSwitch(int c);
void togglePulser(int c);
void powerOn(int c);
void switchPane(int c);
void clock(int c);
void stop(int c);

// Before a run without a window: when a Clock keeps it going and nothing
// (-T, -k, -v, a Stop) ends it, says so once on standard error, if that is a
// terminal.
void warnOfEndlessClock();

} // namespace kirvan

#endif
