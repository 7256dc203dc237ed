// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Panes: small boxes centred in a rectangle that show a signal's level.
// Coloured panes (probes) are filled with the level's colour and outlined;
// pattern panes (switches, pulsers, clocks) use the foreground colour only.
// A value that is not one of the five levels draws nothing.
#include "Pane.h"

#include "Canvas.h"
#include "Ph5.h"

namespace kirvan {

namespace {

const int bitsPerBytePane = 8;
const double filledShareOfCell = 0.7;

bool isLevel(SignalValue sv) {
  int v = static_cast<int>(sv);
  return v >= static_cast<int>(ZERO) && v <= static_cast<int>(ONE);
}

// Fills the box with the level's colour, then outlines it in the foreground.
void fillAndOutline(Windex *w, SignalValue sv, int x, int y, int wd, int ht) {
  switch (sv) {
  case ZERO:
    w->drawFilledRectangle_ZERO(x, y, wd, ht);
    break;
  case UNINITIALIZED:
    w->drawFilledRectangle_UNINITIALIZED(x, y, wd, ht);
    break;
  case XXX:
    w->drawFilledRectangle_XXX(x, y, wd, ht);
    break;
  case HIZ:
    w->drawFilledRectangle_HIZ(x, y, wd, ht);
    break;
  case ONE:
    w->drawFilledRectangle_ONE(x, y, wd, ht);
    break;
  }
  w->drawRectangle(x, y, wd, ht);
}

Ink inkOf(SignalValue sv) {
  switch (sv) {
  case ZERO:
    return Ink::ZERO;
  case XXX:
    return Ink::XXX;
  case HIZ:
    return Ink::HIZ;
  case ONE:
    return Ink::ONE;
  default:
    return Ink::UNINITIALIZED;
  }
}

void drawPattern(Windex *w, SignalValue sv, int xs, int ys, int ws, int hs) {
  if (sv == ONE) {
    w->drawFilledRectangle(xs, ys, ws, hs);
    w->drawLevelLetter(Ink::ONE, xs, ys, ws, hs);
    return;
  }
  w->drawRectangle(xs, ys, ws, hs);
  if (sv == XXX)
    w->drawLine(xs, ys, xs + ws, ys + hs);
  if (sv == XXX || sv == UNINITIALIZED)
    w->drawLine(xs, ys + hs, xs + ws, ys);
  if (sv == HIZ)
    w->drawLine(xs, ys + hs / 2, xs + ws, ys + hs / 2);
  w->drawLevelLetter(inkOf(sv), xs, ys, ws, hs);
}

} // namespace

void shrink(float sf, int x, int y, int w, int h, int &xs, int &ys, int &ws, int &hs) {
  hs = static_cast<int>(static_cast<float>(h) * sf);
  ws = static_cast<int>(static_cast<float>(w) * sf);
  xs = x + (w - ws) / 2;
  ys = y + (h - hs) / 2;
}

void drawPane(int x, int y, int w, int h, SignalValue sv, bool is_probe, float shrinkFactor) {
  int xs, ys, ws, hs;
  shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
  if (!isLevel(sv))
    return;
  Windex *window = phaseFive->windexPointer;
  // With the outline's far edges, so that no pixel of an earlier look stays.
  window->clearBox(xs, ys, ws, hs);
  if (is_probe)
    fillAndOutline(window, sv, xs, ys, ws, hs);
  else
    drawPattern(window, sv, xs, ys, ws, hs);
}

void drawPane_byte_h(int x, int y, int w, int h, SignalValue *sv, bool, float shrinkFactor) {
  int xs, ys, ws, hs;
  shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
  int cw = ws / bitsPerBytePane;
  int filled = static_cast<int>(cw * filledShareOfCell);
  Windex *window = phaseFive->windexPointer;
  for (int i = 0; i < bitsPerBytePane; ++i) {
    if (!isLevel(sv[i]))
      continue;
    window->clearArea(xs + i * cw, ys, cw, hs);
    fillAndOutline(window, sv[i], xs + i * cw, ys, filled, hs);
  }
}

void drawPane_byte(int x, int y, int w, int h, SignalValue *sv, bool, float shrinkFactor) {
  int xs, ys, ws, hs;
  shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
  int ch = hs / bitsPerBytePane;
  int filled = static_cast<int>(ch * filledShareOfCell);
  Windex *window = phaseFive->windexPointer;
  for (int i = 0; i < bitsPerBytePane; ++i) {
    if (!isLevel(sv[i]))
      continue;
    window->clearArea(xs, ys + i * ch, ws, filled);
    fillAndOutline(window, sv[i], xs, ys + i * ch, ws, filled);
  }
}

} // namespace kirvan
