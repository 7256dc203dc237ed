// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Input dispatch: window events, function keys and cursor keys.
//
// Windex::checkEvent turns one X event into an event type and a key char;
// dispatchWindowEvent acts on the pair. Pointer events carry their button and
// window-pixel position packed into the key char.
#ifndef KIRVAN_FANDCOP_H
#define KIRVAN_FANDCOP_H

namespace kirvan {

// Event types of checkEvent.
const int noEvent = 0;            // queue empty, handled inside checkEvent, or of no interest
const int characterEvent = 1;     // key char: the character, as a signed char
const int functionKeyEvent = 2;   // key char: 1 for F1 up to 35 for F35
const int cursorKeyEvent = 3;     // key char: Home -1, Left 0, Up 1, Right 2, Down 3, ...
const int buttonPressEvent = 8;   // key char: packPointer(button, x, y)
const int buttonReleaseEvent = 9; // key char: packPointer(button, x, y)
const int motionEvent = 10;       // key char: packPointer(0, x, y), button 1 held
const int hoverEvent = 11;        // key char: packPointer(0, x, y), no button 1 held
const int paneClickEvent = 12;    // key char: packPointer(1, x, y), a click from the web view

// Function keys and the cursor block have an event type of their own: for
// those the type is returned and their number stored in keyChar. Every other
// key symbol gives noEvent and keyChar is left alone; such keys are read as
// text instead.
int classifyKeySymbol(unsigned long keySymbol, int &keyChar);

// button * 2^24 + x * 2^12 + y. Positions are clamped to 0..4095 first: the
// platform reports positions left of or above the window while button 1 is
// held, and a negative one would spill into the button field.
int packPointer(int button, int x, int y);
int pointerButton(int keyChar);
int pointerX(int keyChar);
int pointerY(int keyChar);

// Region code 0 to 9 of window pixel (x, y) for a sub-window whose corners
// are at pixels (xs, ys) and (xe, ye): 0 outside, 1 inside away from the
// borders, 2 to 9 the corners and border bands, row by row. The bands are one
// eighth of the pixel width and height; edges count as inside.
int subWindowRegion(int x, int y, int xs, int ys, int xe, int ye);

// The picture can be drawn: a window is open and the schematic is tiled.
bool pictureReady();
// Clears the window and draws schematic, connecting lines (when asked),
// panes and sub-window outline; nothing unless pictureReady().
void redrawPicture(bool connectLines);

// Acts on one event; 1 when there was one (eventType not noEvent), else 0.
int dispatchWindowEvent(int eventType, int keyChar);
// Handles at most one pending window event; 1 when it handled one, else 0.
int anyWindowEvents();
void FunctionKeyOperate(int keyChar);
void CursorKeyOperate(int keyChar);

} // namespace kirvan

#endif
