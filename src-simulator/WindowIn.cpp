// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Window input: printable keys trigger the component bound to them, control
// keys map to function-key actions, and the mouse picks, drags and zooms the
// sub-window (sub-window mode) or zooms between two points (two-point mode).
// In both modes a button-1 click that does not move, on the pane of a switch
// or pulser, acts as its key (the press keeps its own meaning too: a drag of
// nothing, or the first corner), the wheel zooms about the pointer, and the
// cursor turns into a hand over such panes.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "FandCOp.h"
#include "Pane.h"
#include "Ph2.h"
#include "Ph5.h"
#include "WebView.h"

namespace kirvan {

namespace {

// Region of the sub-window picked by the last button-1 press (0: none) and
// the pointer position of the last press or drag motion.
int panState = 0;
int lastPanX = 0;
int lastPanY = 0;
// The last button-1 press in two-point mode: one corner of the next view.
int viewXlast = 0;
int viewYlast = 0;
// A button-1 press that has not moved yet may still be a click.
bool clickPending = false;
int clickX = 0;
int clickY = 0;

const int wheelUp = 4, wheelDown = 5;
// One wheel step shows 4/5 of the view's extent (or 5/4 of it), about the
// pointer; zooming out stops at the whole world, zooming in at a view a few
// world units wide.
const double wheelZoom = 0.8;
const double narrowestView = 16;

// The first switch registered with the key wins.
void keyTyped(int keyChar) {
  for (int i = 0; i < phaseTwo->numberOfSwitches; i++) {
    if (phaseTwo->activationsFromWindow[i][0] != keyChar)
      continue;
    int c = phaseTwo->activationsFromWindow[i][1];
    if (phaseTwo->xEventTriggered[c])
      phaseTwo->xEventTriggered[c](c);
    else
      std::cerr << "Keyboard input maps to a component, but no function exists\n";
    return;
  }
  std::cerr << "Keyboard input:  Character (char=" << static_cast<char>(keyChar)
            << ",int=" << keyChar << ") with no corresponding component activation defined.\n";
}

// Control characters that stand for function-key actions; 0 for the others.
int functionOfControl(int keyChar) {
  switch (keyChar) {
  case 1: // Control-a: least detail
    return 27;
  case 12: // Control-l: repaint
    return 31;
  case 13: // Control-m and Return: more detail
    return 35;
  case 14: // Control-n: less detail
    return 29;
  case 26: // Control-z: most detail
    return 33;
  }
  return 0;
}

void characterTyped(int keyChar) {
  if (keyChar > 31) {
    keyTyped(keyChar);
  } else if (keyChar < 0) {
    std::cerr << "Keyboard input:  Character (int=" << keyChar + 256 << ") unmapped.\n";
  } else if (int action = functionOfControl(keyChar)) {
    FunctionKeyOperate(action);
  } else {
    std::cerr << "Keyboard input:  Control character (int=" << keyChar << ") unmapped.\n";
  }
}

// The key of the switch or pulser whose pane holds window pixel (x, y), its
// outline included; 0 when there is none.
int paneKeyAt(int x, int y) {
  Windex &w = *phaseFive->windexPointer;
  for (int i = 0; i < phaseTwo->numberOfSwitches; i++) {
    int c = phaseTwo->activationsFromWindow[i][1];
    if (!phaseFive->isShown(c) || phaseTwo->drawDynamic[c] == nullptr)
      continue;
    const ScreenTile &t = phaseTwo->tile[c];
    int xs, ys, ws, hs;
    shrink(componentPaneShrink, t.x, t.y, t.w, t.h, xs, ys, ws, hs);
    // At a deep zoom a far pane's pixels lie at the ends of the int range.
    const long long x0 = w.xScale(xs), y0 = w.yScale(ys);
    const long long x1 = x0 + w.wScale(ws), y1 = y0 + w.hScale(hs);
    if (x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) &&
        y <= std::max(y0, y1))
      return phaseTwo->activationsFromWindow[i][0];
  }
  return 0;
}

// The view of the wheel's last step before rounding, and the view it set:
// while nothing else moves the view, the next step goes on from the exact
// one, so the point under the pointer does not drift and as many steps back
// return to the view the steps started from.
struct WheelView {
  double xs, ys, xe, ye;
  int set[4];
};
WheelView wheelView = {0, 0, 0, 0, {-1, -1, -1, -1}};

void startWheelView(const Windex &w) {
  const int now[4] = {w.viewXs, w.viewYs, w.viewXe, w.viewYe};
  if (std::equal(now, now + 4, wheelView.set))
    return;
  wheelView = {static_cast<double>(w.viewXs),
               static_cast<double>(w.viewYs),
               static_cast<double>(w.viewXe),
               static_cast<double>(w.viewYe),
               {now[0], now[1], now[2], now[3]}};
}

int roundedEdge(double edge) {
  return static_cast<int>(std::lround(edge));
}

// One view edge of a wheel zoom: the world point under the pointer stays.
double zoomedEdge(double pointer, double edge, double factor) {
  return pointer + (edge - pointer) * factor;
}

void wheelZoomed(int button, int x, int y) {
  Windex &w = *phaseFive->windexPointer;
  if (w.xPixels <= 0 || w.yPixels <= 0)
    return;
  startWheelView(w);
  WheelView &v = wheelView;
  double width = v.xe - v.xs;
  double height = v.ye - v.ys;
  double factor = button == wheelUp ? wheelZoom : 1 / wheelZoom;
  double widest = std::max(std::fabs(width), std::fabs(height));
  double narrowest = std::min(std::fabs(width), std::fabs(height));
  if (factor > 1)
    factor = std::min(factor, worldMax / widest);
  else
    factor = std::max(factor, narrowestView / narrowest);
  bool noChange = button == wheelUp ? !(factor < 1) : !(factor > 1);
  if (noChange || !std::isfinite(factor))
    return;
  double px = v.xs + width * x / w.xPixels, py = v.ys + height * y / w.yPixels;
  v.xs = zoomedEdge(px, v.xs, factor);
  v.ys = zoomedEdge(py, v.ys, factor);
  v.xe = zoomedEdge(px, v.xe, factor);
  v.ye = zoomedEdge(py, v.ye, factor);
  w.setView(roundedEdge(v.xs), roundedEdge(v.ys), roundedEdge(v.xe), roundedEdge(v.ye));
  const int set[4] = {w.viewXs, w.viewYs, w.viewXe, w.viewYe};
  std::copy(set, set + 4, v.set);
  w.repaint();
}

void buttonPressed(int button, int x, int y) {
  Windex &w = *phaseFive->windexPointer;
  bool subWindowMode = phaseFive->newWindowingMode;
  if (button == 1) {
    clickPending = true;
    clickX = x;
    clickY = y;
  }
  switch (button) {
  case wheelUp:
  case wheelDown:
    wheelZoomed(button, x, y);
    return;
  case 1:
    if (!subWindowMode) {
      viewXlast = x;
      viewYlast = y;
      return;
    }
    panState = w.pointInSubWindow(x, y);
    if (panState != 0) {
      lastPanX = x;
      lastPanY = y;
    }
    return;
  case 2:
    if (subWindowMode)
      w.subWinToViewWin();
    else
      w.resetView();
    break;
  case 3:
    if (subWindowMode) {
      w.resetView();
      w.setSubWin();
    } else {
      w.reviseView(viewXlast, viewYlast, x, y);
    }
    break;
  default:
    return;
  }
  w.repaint();
}

void pointerHovered(int x, int y) {
  if (pictureReady())
    phaseFive->windexPointer->showHandCursor(paneKeyAt(x, y) != 0);
}

void buttonReleased(int button, int x, int y) {
  if (button != 1)
    return;
  panState = 0;
  phaseFive->windexPointer->setCursor(0);
  bool clicked = clickPending && x == clickX && y == clickY;
  clickPending = false;
  if (!clicked || !pictureReady())
    return;
  if (int key = paneKeyAt(x, y))
    keyTyped(key);
  pointerHovered(x, y);
}

// A click in the web view's picture: only a switch or pulser pane acts.
void paneClicked(int x, int y) {
  if (!phaseFive->tiledFlag)
    return;
  if (int key = paneKeyAt(x, y))
    keyTyped(key);
}

void pointerDragged(int x, int y) {
  if (x != clickX || y != clickY)
    clickPending = false;
  phaseFive->windexPointer->adjustSubWindow(panState, x, y, lastPanX, lastPanY);
  lastPanX = x;
  lastPanY = y;
}

} // namespace

int dispatchWindowEvent(int eventType, int keyChar) {
  switch (eventType) {
  case noEvent:
    return 0;
  case characterEvent:
    characterTyped(keyChar);
    break;
  case functionKeyEvent:
    FunctionKeyOperate(keyChar);
    break;
  case cursorKeyEvent:
    CursorKeyOperate(keyChar);
    break;
  case buttonPressEvent:
    buttonPressed(pointerButton(keyChar), pointerX(keyChar), pointerY(keyChar));
    break;
  case buttonReleaseEvent:
    buttonReleased(pointerButton(keyChar), pointerX(keyChar), pointerY(keyChar));
    break;
  case motionEvent:
    pointerDragged(pointerX(keyChar), pointerY(keyChar));
    break;
  case hoverEvent:
    pointerHovered(pointerX(keyChar), pointerY(keyChar));
    break;
  case paneClickEvent:
    paneClicked(pointerX(keyChar), pointerY(keyChar));
    break;
  }
  return 1;
}

int anyWindowEvents() {
  if (!phaseFive)
    return 0;
  int eventType = noEvent, keyChar = 0;
  phaseFive->windexPointer->checkEvent(eventType, keyChar);
  if (eventType == noEvent)
    pollWebView(eventType, keyChar);
  return dispatchWindowEvent(eventType, keyChar);
}

} // namespace kirvan
