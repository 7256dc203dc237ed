// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Double buffering and what is laid over the picture. The primitives draw
// into the off-screen `picture`; they note the pixel box they changed.
// present() copies the changed box into `frame`, draws there, clipped to the
// box, the sub-window outline (in exclusive-or mode, so it shows in the
// sub-window colour on the background), the halted status line and the key
// legend, and copies the box to the window. The screen therefore never shows
// a half-drawn picture, the overlays never leave marks in the picture, and an
// exposure is repainted by copying from `frame`.
#ifndef KIRVAN_NO_X11
#include <X11/cursorfont.h>
#endif

#include <algorithm>
#include <cstring>
#include <ctime>

#include "Canvas.h"
#include "Clip.h"
#include "Ph4.h"
#include "Window.h"
#ifndef KIRVAN_NO_X11
#include "XCanvas.h"
#endif

namespace kirvan {

#ifndef KIRVAN_NO_X11
namespace {

const char haltedText[] = "halted: press Down to resume";
const int overlayMargin = 4;  // from the window's edge to an overlay's box
const int overlayPadding = 6; // from an overlay's box to its text

const char *const legendLines[] = {
    "Keys and mouse (F11 hides this)",
    "",
    "the key of a switch        toggle it (a pulser: fire it)",
    "F1                         restart from time zero",
    "F2  connecting lines       F3  labels",
    "F4  leads and tabs         F5  signal names",
    "F6  time line              F7  lines to multiplexers only",
    "F8  super probes           F9  windowing mode",
    "F10 exit                   F11 this legend",
    "Control-a / n / m / z      least / less / more / most detail",
    "Control-l                  repaint",
    "Left / Up / Right          slower / full speed / faster",
    "Down                       halt or resume",
    "click on a switch's pane   as its key",
    "wheel                      zoom in or out about the pointer",
    "button 1 drag              move or resize the sub-window",
    "button 2 / button 3        zoom into it / out to the whole",
    "",
    "levels:",
};
const int numberOfLegendLines = sizeof legendLines / sizeof legendLines[0];

struct LevelSwatch {
  Ink ink;
  const char *name;
};
const LevelSwatch levelSwatches[] = {{Ink::ZERO, "ZERO"},
                                     {Ink::ONE, "ONE"},
                                     {Ink::XXX, "XXX"},
                                     {Ink::HIZ, "HIZ"},
                                     {Ink::UNINITIALIZED, "UNINITIALIZED"}};

const int mostChangedBoxes = 8;
const long long frameNanoseconds = 16000000;

long long monotonicNanoseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Boxes as x0, y0, x1, y1.
long long boxArea(const int *b) {
  return static_cast<long long>(b[2] - b[0]) * (b[3] - b[1]);
}

long long unitedArea(const int *a, const int *b) {
  return static_cast<long long>(std::max(a[2], b[2]) - std::min(a[0], b[0])) *
         (std::max(a[3], b[3]) - std::min(a[1], b[1]));
}

bool overlaps(const PixelBox &a, const PixelBox &b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const PixelBox &a, const PixelBox &b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

int textWidth(const char *s, int fontWidth) {
  return static_cast<int>(std::strlen(s)) * fontWidth;
}

// A swatch is twice as wide as a line is high, its name a character after it.
int swatchesWidth(int swatch, int fontWidth) {
  int width = 0;
  for (const LevelSwatch &s : levelSwatches)
    width += 2 * swatch + fontWidth + textWidth(s.name, fontWidth) + 2 * fontWidth;
  return width;
}

} // namespace

void Windex::allocateBuffers() {
  unsigned width = static_cast<unsigned>(std::max(xPixels, 1));
  unsigned height = static_cast<unsigned>(std::max(yPixels, 1));
  unsigned depth = static_cast<unsigned>(DefaultDepth(display, screen));
  picture = XCreatePixmap(display, window, width, height, depth);
  frame = XCreatePixmap(display, window, width, height, depth);
  XFillRectangle(display, picture, backgroundContext, 0, 0, width, height);
  windowCanvas = new XCanvas(display, picture, inkContexts, boldContext);
  canvas = windowCanvas;
  changed(0, 0, xPixels, yPixels);
}

void Windex::freeBuffers() {
  if (canvas == windowCanvas)
    canvas = nullptr;
  delete windowCanvas;
  windowCanvas = nullptr;
  XFreePixmap(display, picture);
  XFreePixmap(display, frame);
  picture = frame = 0;
}

void Windex::closeBuffers() {
  freeBuffers();
  XFreeGC(display, backgroundContext);
  XFreeGC(display, copyContext);
}

#endif

void Windex::drawOn(Canvas *other, int width, int height) {
  if (other != nullptr) {
    savedPixels[0] = xPixels;
    savedPixels[1] = yPixels;
    canvas = other;
    xPixels = width;
    yPixels = height;
    return;
  }
  canvas = windowCanvas;
  xPixels = savedPixels[0];
  yPixels = savedPixels[1];
}

#ifndef KIRVAN_NO_X11
// Only the window's own picture and overlays are brought to the screen. A
// box that meets a noted one joins it; otherwise it is noted apart, and when
// the list is full it joins the box it enlarges least.
void Windex::changed(int x, int y, int w, int h) {
  if (!display || canvas != windowCanvas || w <= 0 || h <= 0)
    return;
  int box[4] = {std::max(x, 0), std::max(y, 0), std::min(x + w, xPixels), std::min(y + h, yPixels)};
  if (box[2] <= box[0] || box[3] <= box[1])
    return;
  int target = -1;
  long long leastGrowth = 0;
  for (int i = 0; i < numberOfChangedBoxes; ++i) {
    const int *b = changedBoxes[i];
    if (box[0] <= b[2] && b[0] <= box[2] && box[1] <= b[3] && b[1] <= box[3]) {
      target = i;
      break;
    }
    long long growth = unitedArea(b, box) - boxArea(b);
    if (numberOfChangedBoxes == mostChangedBoxes && (target < 0 || growth < leastGrowth)) {
      target = i;
      leastGrowth = growth;
    }
  }
  if (target < 0) {
    std::copy(box, box + 4, changedBoxes[numberOfChangedBoxes++]);
    return;
  }
  int *b = changedBoxes[target];
  b[0] = std::min(b[0], box[0]);
  b[1] = std::min(b[1], box[1]);
  b[2] = std::max(b[2], box[2]);
  b[3] = std::max(b[3], box[3]);
}

// The screen is brought up to date at most once a frame: a circuit that
// changes its panes on every pass is drawn at the rate the eye sees.
void Windex::present() {
  if (!display || !picture || canvas != windowCanvas)
    return;
  long long now = monotonicNanoseconds();
  if (now - lastPresent < frameNanoseconds)
    return;
  lastPresent = now;
  presentNow();
}

void Windex::presentNow() {
  if (haltShown != haltFlag) {
    haltShown = haltFlag;
    int x, y, w, h;
    statusLineBox(x, y, w, h);
    changed(x, y, w, h);
  }
  for (int i = 0; i < numberOfChangedBoxes; ++i) {
    const int *b = changedBoxes[i];
    int x = b[0], y = b[1];
    unsigned w = static_cast<unsigned>(b[2] - x), h = static_cast<unsigned>(b[3] - y);
    XCopyArea(display, picture, frame, copyContext, x, y, w, h, x, y);
    drawOverlays({x, y, static_cast<int>(w), static_cast<int>(h)});
    XCopyArea(display, frame, window, copyContext, x, y, w, h, x, y);
  }
  numberOfChangedBoxes = 0;
}

// Only the overlays that reach into the changed box are drawn, clipped to it.
void Windex::drawOverlays(const PixelBox &changedBox) {
  int x, y, w, h;
  subWindowBox(x, y, w, h);
  bool outline = w >= 0 && overlaps(changedBox, {x, y, w + 1, h + 1}) &&
                 !inside(changedBox, {x + 1, y + 1, w - 1, h - 1});
  statusLineBox(x, y, w, h);
  bool status = haltShown && overlaps(changedBox, {x, y, w, h});
  legendBox(x, y, w, h);
  bool legend = legendFlag && overlaps(changedBox, {x, y, w, h});
  if (!outline && !status && !legend)
    return;
  XRectangle clip = {static_cast<short>(changedBox.x), static_cast<short>(changedBox.y),
                     static_cast<unsigned short>(changedBox.w),
                     static_cast<unsigned short>(changedBox.h)};
  XSetClipRectangles(display, gc, 0, 0, &clip, 1, Unsorted);
  if (outline)
    outlineSubWindow();
  if (status)
    drawStatusLine();
  if (legend)
    drawLegend();
  XSetClipMask(display, gc, None);
}

#endif

// The outline's pixel box, upright also for an inverted sub-window; w is -1
// when no edge of it shows.
void Windex::subWindowBox(int &x, int &y, int &w, int &h) {
  PixelBox box;
  if (!clipOutline(xAt(subWinXs), yAt(subWinYs), wAt(subWinXe - subWinXs), hAt(subWinYe - subWinYs),
                   area(), box)) {
    x = y = h = 0;
    w = -1;
    return;
  }
  x = box.x;
  y = box.y;
  w = box.w;
  h = box.h;
}

void Windex::changedSubWindow() {
  int x, y, w, h;
  subWindowBox(x, y, w, h);
  changed(x, y, w + 1, h + 1);
}

#ifndef KIRVAN_NO_X11
void Windex::outlineSubWindow() {
  int x, y, w, h;
  subWindowBox(x, y, w, h);
  if (w < 0)
    return;
  XSetLineAttributes(display, gc, 0, LineOnOffDash, CapRound, JoinRound);
  XSetFunction(display, gc, GXxor);
  XSetForeground(display, gc, subwin);
  XDrawRectangle(display, frame, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSetLineAttributes(display, gc, 0, LineSolid, CapRound, JoinRound);
  XSetFunction(display, gc, GXcopy);
  XSetForeground(display, gc, foreground);
}

// A box in the background colour with a foreground border.
void Windex::overlayBox(int x, int y, int w, int h) {
  XSetForeground(display, gc, background);
  XFillRectangle(display, frame, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSetForeground(display, gc, foreground);
  XDrawRectangle(display, frame, gc, x, y, static_cast<unsigned>(w - 1),
                 static_cast<unsigned>(h - 1));
}

// In the bottom-left corner, away from the time line at the top.
void Windex::statusLineBox(int &x, int &y, int &w, int &h) const {
  w = textWidth(haltedText, fontWidth) + 2 * overlayPadding;
  h = fontAscent + fontDescent + 2 * overlayPadding;
  x = overlayMargin;
  y = yPixels - overlayMargin - h;
}

void Windex::drawStatusLine() {
  int x, y, w, h;
  statusLineBox(x, y, w, h);
  overlayBox(x, y, w, h);
  XDrawImageString(display, frame, gc, x + overlayPadding, y + overlayPadding + fontAscent,
                   haltedText, static_cast<int>(std::strlen(haltedText)));
}

// In the middle of the window; the last line is followed by a row of level
// swatches.
void Windex::legendBox(int &x, int &y, int &w, int &h) const {
  int widest = 0;
  for (const char *line : legendLines)
    widest = std::max(widest, textWidth(line, fontWidth));
  int lineHeight = fontAscent + fontDescent + 2;
  widest = std::max(widest, swatchesWidth(fontAscent + fontDescent, fontWidth));
  w = widest + 2 * overlayPadding;
  h = (numberOfLegendLines + 1) * lineHeight + 2 * overlayPadding;
  x = (xPixels - w) / 2;
  y = (yPixels - h) / 2;
}

void Windex::drawLegend() {
  int x, y, w, h;
  legendBox(x, y, w, h);
  overlayBox(x, y, w, h);
  int lineHeight = fontAscent + fontDescent + 2;
  int left = x + overlayPadding, baseline = y + overlayPadding + fontAscent;
  for (const char *line : legendLines) {
    XDrawImageString(display, frame, gc, left, baseline, line, static_cast<int>(std::strlen(line)));
    baseline += lineHeight;
  }
  int swatch = fontAscent + fontDescent;
  for (const LevelSwatch &s : levelSwatches) {
    XSetForeground(display, gc, inkPixels[static_cast<int>(s.ink)]);
    XFillRectangle(display, frame, gc, left, baseline - fontAscent, 2 * swatch,
                   static_cast<unsigned>(swatch));
    XSetForeground(display, gc, foreground);
    XDrawRectangle(display, frame, gc, left, baseline - fontAscent, 2 * swatch,
                   static_cast<unsigned>(swatch));
    left += 2 * swatch + fontWidth;
    XDrawImageString(display, frame, gc, left, baseline, s.name,
                     static_cast<int>(std::strlen(s.name)));
    left += textWidth(s.name, fontWidth) + 2 * fontWidth;
  }
}

void Windex::toggleLegend() {
  legendFlag ^= 1;
  int x, y, w, h;
  legendBox(x, y, w, h);
  changed(x, y, w, h);
}

void Windex::showHandCursor(bool hand) {
  if (!display)
    return;
  if (hand && !handCursor)
    handCursor = XCreateFontCursor(display, XC_hand2);
  Cursor wanted = hand ? handCursor : regionCursors[0];
  if (wanted == cursor)
    return;
  cursor = wanted;
  XDefineCursor(display, window, cursor);
}
#else
// Without X nothing reaches a screen.
void Windex::changed(int, int, int, int) {}
void Windex::present() {}
void Windex::toggleLegend() {
  legendFlag ^= 1;
}
void Windex::showHandCursor(bool) {}
#endif

} // namespace kirvan
