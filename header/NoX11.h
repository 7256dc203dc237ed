// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A library built without libX11 (cmake -DKIRVAN_X11=OFF, which defines
// KIRVAN_NO_X11) never opens a display. The window keeps its X handles all
// the same, so that its layout and the code that asks `display` stay one;
// these stand-ins give them types, and no X call exists to take them.
#ifndef KIRVAN_NOX11_H
#define KIRVAN_NOX11_H

struct _XDisplay;
using Display = _XDisplay;
using Window = unsigned long;
using Pixmap = unsigned long;
using Cursor = unsigned long;
using Atom = unsigned long;
using GC = struct _XGC *;
struct XSizeHints {
  long flags;
  int x, y, width, height;
};
union XEvent {
  int type;
};
struct XRectangle {
  short x, y;
  unsigned short width, height;
};

// What a geometry "[=][<width>x<height>][{+-}<x>{+-}<y>]" gave: -g sizes
// the picture of -s and -b. 0 when the text is not a geometry.
const int NoValue = 0x0000;
const int XValue = 0x0001;
const int YValue = 0x0002;
const int WidthValue = 0x0004;
const int HeightValue = 0x0008;
const int XNegative = 0x0010;
const int YNegative = 0x0020;
int XParseGeometry(const char *text, int *x, int *y, unsigned *width, unsigned *height);

#endif
