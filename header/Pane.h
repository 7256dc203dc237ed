// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Panes: small boxes showing a signal's level, coloured (probes) or patterned
// (switches, clocks).
#ifndef KIRVAN_PANE_H
#define KIRVAN_PANE_H

#include "Signal.h"

namespace kirvan {

const float componentPaneShrink = 0.25f; // a component's pane in its tile

void shrink(float sf, int x, int y, int w, int h, int &xs, int &ys, int &ws, int &hs);
void drawPane(int x, int y, int w, int h, SignalValue sv, bool is_probe, float shrinkFactor);
void drawPane_byte_h(int x, int y, int w, int h, SignalValue *sv, bool is_probe,
                     float shrinkFactor);
void drawPane_byte(int x, int y, int w, int h, SignalValue *sv, bool is_probe, float shrinkFactor);

} // namespace kirvan

#endif
