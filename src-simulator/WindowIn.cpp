// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Window input: printable keys trigger the component bound to them, control
// keys map to function-key actions, and the mouse picks, drags and zooms the
// sub-window (sub-window mode) or zooms between two points (two-point mode).
#include <iostream>

#include "FandCOp.h"
#include "Ph2.h"
#include "Ph5.h"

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

void buttonPressed(int button, int x, int y) {
  Windex &w = *phaseFive->windexPointer;
  bool subWindowMode = phaseFive->newWindowingMode;
  switch (button) {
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
  // Zooming in sub-window mode leaves the connecting lines out.
  redrawPicture(!subWindowMode && phaseFive->interconnectFlag);
}

void buttonReleased(int button) {
  if (button != 1)
    return;
  panState = 0;
  phaseFive->windexPointer->setCursor(0);
}

void pointerDragged(int x, int y) {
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
    buttonReleased(pointerButton(keyChar));
    break;
  case motionEvent:
    pointerDragged(pointerX(keyChar), pointerY(keyChar));
    break;
  }
  return 1;
}

int anyWindowEvents() {
  if (!phaseFive)
    return 0;
  int eventType = noEvent, keyChar = 0;
  phaseFive->windexPointer->checkEvent(eventType, keyChar);
  return dispatchWindowEvent(eventType, keyChar);
}

} // namespace kirvan
