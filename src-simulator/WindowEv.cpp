// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event side of the window and its navigation aid, the sub-window: a
// world rectangle shown as a dashed outline laid over the picture (see
// WindowBuf.cpp). Button 1 drags it (the region under the pointer says which
// edges move), button 2 zooms into it, button 3 back out.
//
// Without a display nothing is drawn or read; the view and sub-window
// arithmetic still runs.
#ifndef KIRVAN_NO_X11
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#endif
#include <algorithm>

#include "FandCOp.h"
#include "Ph4.h"
#include "Ph5.h"
#include "Window.h"

namespace kirvan {

#ifndef KIRVAN_NO_X11
int Windex::cursor_shape[10] = {XC_arrow,
                                XC_fleur,
                                XC_top_left_corner,
                                XC_sb_v_double_arrow,
                                XC_top_right_corner,
                                XC_sb_h_double_arrow,
                                XC_sb_h_double_arrow,
                                XC_bottom_left_corner,
                                XC_sb_v_double_arrow,
                                XC_bottom_right_corner};
#endif

namespace {

const unsigned long firstFunctionKey = 0xFFBE; // F1
const unsigned long lastFunctionKey = 0xFFE0;  // F35
const unsigned long firstCursorKey = 0xFF50;   // Home
const unsigned long lastCursorKey = 0xFF5F;
const unsigned long leftKey = 0xFF51;
#ifndef KIRVAN_NO_X11
const int maxClips = 16;
#endif

// Region codes of the 3 x 3 grid, by row (top, middle, bottom) and column
// (left, centre, right).
const int regionGrid[3][3] = {{2, 3, 4}, {5, 1, 6}, {7, 8, 9}};

// The edges a drag in each region moves.
bool movesLeft(int region) {
  return region == 1 || region == 2 || region == 5 || region == 7;
}
bool movesRight(int region) {
  return region == 1 || region == 4 || region == 6 || region == 9;
}
bool movesTop(int region) {
  return region >= 1 && region <= 4;
}
bool movesBottom(int region) {
  return region == 1 || region >= 7;
}

// The world edge e moved by a pointer movement of `pixels` over a view
// `extent` wide that spans `pixelCount` pixels, in single precision.
int movedEdge(int e, int extent, int pixels, int pixelCount) {
  float moved = static_cast<float>(e) + static_cast<float>(extent) * static_cast<float>(pixels) /
                                            static_cast<float>(pixelCount);
  return static_cast<int>(moved);
}

int clampedCoordinate(int v) {
  return std::clamp(v, 0, 4095);
}

// The picture, and the outline over it.
void drawPictureLayers(bool connectLines) {
  phaseFive->drawPicture(connectLines);
  phaseFive->windexPointer->drawSubWindow();
}

} // namespace

int classifyKeySymbol(unsigned long keySymbol, int &keyChar) {
  if (keySymbol >= firstFunctionKey && keySymbol <= lastFunctionKey) {
    keyChar = static_cast<int>(keySymbol - firstFunctionKey) + 1;
    return functionKeyEvent;
  }
  if (keySymbol >= firstCursorKey && keySymbol <= lastCursorKey) {
    keyChar = static_cast<int>(keySymbol) - static_cast<int>(leftKey);
    return cursorKeyEvent;
  }
  return noEvent;
}

int packPointer(int button, int x, int y) {
  unsigned packed = (static_cast<unsigned>(button) << 24) |
                    (static_cast<unsigned>(clampedCoordinate(x)) << 12) |
                    static_cast<unsigned>(clampedCoordinate(y));
  return static_cast<int>(packed);
}

int pointerButton(int keyChar) {
  return keyChar >> 24;
}
int pointerX(int keyChar) {
  return (keyChar >> 12) & 0xFFF;
}
int pointerY(int keyChar) {
  return keyChar & 0xFFF;
}

int subWindowRegion(int x, int y, int xs, int ys, int xe, int ye) {
  if (x < xs || x > xe || y < ys || y > ye)
    return 0;
  int dX = (xe - xs) >> 3;
  int dY = (ye - ys) >> 3;
  int row = y < ys + dY ? 0 : y < ye - dY ? 1 : 2;
  int column = x < xs + dX ? 0 : x > xe - dX ? 2 : 1;
  return regionGrid[row][column];
}

bool pictureReady() {
  return phaseFive && phaseFive->tiledFlag && phaseFive->windexPointer->display;
}

void redrawPicture(bool connectLines) {
  if (!pictureReady())
    return;
  phaseFive->windexPointer->clear();
  drawPictureLayers(connectLines);
}

#ifdef KIRVAN_NO_X11
void Windex::checkEvent(int &eventType, int &) {
  eventType = noEvent;
}
#else
// What was drawn since the last look reaches the screen before the next
// event is read.
void Windex::checkEvent(int &eventType, int &keyChar) {
  eventType = noEvent;
  if (!display)
    return;
  present();
  if (closeRequested()) {
    done = 1;
    return;
  }
  if (!XCheckWindowEvent(display, window, ~0L, &event))
    return;
  switch (event.type) {
  case KeyPress: {
    KeySym symbol = XkbKeycodeToKeysym(display, event.xkey.keycode, 0, 0);
    keyChar = static_cast<int>(symbol);
    eventType = classifyKeySymbol(symbol, keyChar);
    if (eventType != noEvent)
      return;
    char text[25];
    if (XLookupString(&event.xkey, text, sizeof text, nullptr, nullptr) == 1) {
      eventType = characterEvent;
      keyChar = static_cast<signed char>(text[0]);
    }
    return;
  }
  case ButtonPress:
    eventType = buttonPressEvent;
    keyChar = packPointer(event.xbutton.button, event.xbutton.x, event.xbutton.y);
    return;
  case ButtonRelease:
    eventType = buttonReleaseEvent;
    keyChar = packPointer(event.xbutton.button, event.xbutton.x, event.xbutton.y);
    return;
  case MotionNotify:
    eventType = event.xmotion.state & Button1Mask ? motionEvent : hoverEvent;
    keyChar = packPointer(0, event.xmotion.x, event.xmotion.y);
    return;
  case Expose:
    handleExpose();
    return;
  }
}

// The window manager asks to close the window (WM_DELETE_WINDOW).
bool Windex::closeRequested() {
  XEvent message;
  if (!XCheckTypedWindowEvent(display, window, ClientMessage, &message))
    return false;
  return static_cast<Atom>(message.xclient.data.l[0]) == deleteWindowAtom;
}

// The exposed rectangles of one series are gathered; at its end (or when the
// list is full) the window size is read again. They are repainted from the
// frame; a window of a new size gets buffers of that size and a full redraw.
void Windex::handleExpose() {
  const XExposeEvent &e = event.xexpose;
  clips[numClips].x = static_cast<short>(e.x);
  clips[numClips].y = static_cast<short>(e.y);
  clips[numClips].width = static_cast<unsigned short>(e.width);
  clips[numClips].height = static_cast<unsigned short>(e.height);
  numClips++;
  if (e.count != 0 && numClips < maxClips)
    return;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  if (attributes.width != xPixels || attributes.height != yPixels) {
    xPixels = attributes.width;
    yPixels = attributes.height;
    freeBuffers();
    allocateBuffers();
    repaint();
  }
  presentNow();
  for (int i = 0; i < numClips; ++i)
    XCopyArea(display, frame, window, copyContext, clips[i].x, clips[i].y, clips[i].width,
              clips[i].height, clips[i].x, clips[i].y);
  numClips = 0;
}

#endif

void Windex::repaint() {
  redrawPicture(phaseFive && phaseFive->interconnectFlag);
}

// The outline belongs to the frame, never to the picture: drawing it marks
// the pixels it covers for the next present, which lays it over the picture.
void Windex::drawSubWindow() {
  if (display)
    changedSubWindow();
}

int Windex::pointInSubWindow(int x, int y) {
  int region =
      subWindowRegion(x, y, xScale(subWinXs), yScale(subWinYs), xScale(subWinXe), yScale(subWinYe));
  setCursor(region);
  return region;
}

void Windex::setCursor(int which) {
  if (!display || which < 0 || which > 9)
    return;
#ifndef KIRVAN_NO_X11
  cursor = regionCursors[which];
  XDefineCursor(display, window, cursor);
#endif
}

void Windex::subWinToViewWin() {
  viewXs = subWinXs;
  viewYs = subWinYs;
  viewXe = subWinXe;
  viewYe = subWinYe;
}

void Windex::setSubWin() {
  int a = (viewXe - viewXs) >> 3;
  int b = (viewYe - viewYs) >> 3;
  subWinXs = viewXs + 3 * a;
  subWinXe = viewXs + 5 * a;
  subWinYs = viewYs + 3 * b;
  subWinYe = viewYs + 5 * b;
}

// A window of no pixels (no display) gives no movement.
void Windex::adjustSubWindow(int state, int xn, int yn, int xo, int yo) {
  if (state < 1 || state > 9 || xPixels <= 0 || yPixels <= 0)
    return;
  drawSubWindow();
  int width = viewXe - viewXs, height = viewYe - viewYs;
  if (movesLeft(state))
    subWinXs = movedEdge(subWinXs, width, xn - xo, xPixels);
  if (movesRight(state))
    subWinXe = movedEdge(subWinXe, width, xn - xo, xPixels);
  if (movesTop(state))
    subWinYs = movedEdge(subWinYs, height, yn - yo, yPixels);
  if (movesBottom(state))
    subWinYe = movedEdge(subWinYe, height, yn - yo, yPixels);
  drawSubWindow();
}

void Windex::buttonPoint(int x, int y) {
#ifdef KIRVAN_NO_X11
  (void)x, (void)y;
#else
  if (display)
    XDrawString(display, window, gc, x, y, "X", 1);
#endif
}

} // namespace kirvan
