// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The drawing window: opening the display, colours, graphics contexts, the
// window itself, and the drawing primitives. Every primitive takes world
// coordinates and scales them through the view (the world rectangle stretched
// over the whole window); without a display every primitive does nothing.
// The event side and the sub-window live in WindowEv.cpp.
#include "Window.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "Ph4.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

GC gc_ONE, gc_ZERO, gc_UNINITIALIZED, gc_XXX, gc_HIZ, gc_BOLD;
Colormap colormap1;
XColor color_ONE, color_ZERO, color_UNINITIALIZED, color_XXX, color_HIZ;
const char bar_color_ONE[8] = "#008000";
const char bar_color_ZERO[8] = "#F0FFF0";
const char bar_color_UNINITIALIZED[8] = "#FFFFFF";
const char bar_color_XXX[8] = "#FF8C00";
const char bar_color_HIZ[8] = "#FFEBCD";

struct SignalColour {
  GC *context;
  XColor *colour;
  const char *colourText;
};
// In the order their contexts are given their colours.
const SignalColour signalColours[] = {
    {&gc_ONE, &color_ONE, bar_color_ONE},
    {&gc_ZERO, &color_ZERO, bar_color_ZERO},
    {&gc_UNINITIALIZED, &color_UNINITIALIZED, bar_color_UNINITIALIZED},
    {&gc_XXX, &color_XXX, bar_color_XXX},
    {&gc_HIZ, &color_HIZ, bar_color_HIZ}};

const char defaultGeometry[] = "1025x825+100+25";
const int defaultWidth = 1025, defaultHeight = 825; // the no-display window's size
const int borderWidth = 5;
const long programPositionAndSize = PPosition | PSize;
const long inputEvents = KeyPressMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                         ExposureMask | StructureNotifyMask;
const long exposurePollNanoseconds = 1000000;

// Truncation toward zero that stays defined for any view: a degenerate view
// gives 0 instead of an undefined conversion.
int truncated(float v) {
  if (!(v == v))
    return 0;
  if (v >= static_cast<float>(INT_MAX))
    return INT_MAX;
  if (v <= static_cast<float>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(v);
}

// A colour option value v gives the 16-bit channel v times 256, kept to 16 bits.
unsigned short channel(int v) {
  return (static_cast<unsigned>(v) << 8) & 0xFFFF;
}

// Allocates the option colour when any channel is non-zero; all zero selects
// the fallback. Failure ends the process.
unsigned long optionPixel(Display *display, Colormap map, int r, int g, int b,
                          unsigned long fallback, const char *which) {
  if (r == 0 && g == 0 && b == 0)
    return fallback;
  XColor colour{};
  colour.red = channel(r);
  colour.green = channel(g);
  colour.blue = channel(b);
  colour.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(display, map, &colour)) {
    std::cerr << "Can't Alloc " << which << " Pixel\n\n";
    std::exit(255);
  }
  return colour.pixel;
}

void setContext(Display *display, GC context, unsigned long background, unsigned long foreground) {
  XSetBackground(display, context, background);
  XSetForeground(display, context, foreground);
  XSetFunction(display, context, GXcopy);
}

void waitOneMillisecond() {
  timespec pause{0, exposurePollNanoseconds};
  nanosleep(&pause, nullptr);
}

} // namespace

int catchError(Display *, XErrorEvent *) {
  done = 1;
  return 0;
}

int catchIOError(Display *) {
  done = 1;
  return 0;
}

Windex::Windex(const char *labelString)
    : display(nullptr), window(0), gc(nullptr), hint(), screen(0), foreground(0), background(0),
      subwin(0), event(), cursor(0), xPixels(defaultWidth), yPixels(defaultHeight), numClips(0) {
  char windowName[100];
  std::snprintf(windowName, sizeof windowName, "%s%s", labelString, WindowLabelString);
  XSetErrorHandler(catchError);
  XSetIOErrorHandler(catchIOError);
  resetView();
  setSubWin();
  if (!useXDisplay)
    return;
  display = XOpenDisplay("");
  if (display == nullptr) {
    std::cerr << "Unable to open X Window\n";
    return;
  }
  openWindow(windowName, labelString);
}

// The construction steps that need a display, in their fixed order.
void Windex::openWindow(const char *windowName, const char *iconName) {
  screen = DefaultScreen(display);
  Colormap map = DefaultColormap(display, screen);
  background = optionPixel(display, map, red_bg, green_bg, blue_bg, WhitePixel(display, screen),
                           "background");
  foreground = optionPixel(display, map, red_fg, green_fg, blue_fg, BlackPixel(display, screen),
                           "foreground");
  bool defaultSubWindowColour = red_sw == 0 && green_sw == 0 && blue_sw == 0;
  // Pure red is 0xFFFF, which no option value reaches; 255 gives 0xFF00.
  XColor red{};
  red.red = 0xFFFF;
  red.flags = DoRed | DoGreen | DoBlue;
  unsigned long subWindowPixel;
  if (defaultSubWindowColour) {
    if (!XAllocColor(display, map, &red)) {
      std::cerr << "Can't Alloc subwindow Pixel\n\n";
      std::exit(255);
    }
    subWindowPixel = red.pixel;
  } else {
    subWindowPixel = optionPixel(display, map, red_sw, green_sw, blue_sw, 0, "subwindow");
  }
  subwin = subWindowPixel ^ background;

  int mask = XGeometry(display, screen, XW_geometry, defaultGeometry, borderWidth, 1, 1, 0, 0,
                       &hint.x, &hint.y, &hint.width, &hint.height);
  // The negative-offset bits would land on the minimum and maximum size flags.
  hint.flags = mask & ~(XNegative | YNegative);
  if (hint.flags == 0)
    hint.flags = programPositionAndSize;
  window = XCreateSimpleWindow(display, RootWindow(display, screen), hint.x, hint.y, hint.width,
                               hint.height, borderWidth, foreground, background);
  for (int region = 0; region < 10; ++region)
    regionCursors[region] = XCreateFontCursor(display, cursor_shape[region]);
  cursor = regionCursors[0];
  XDefineCursor(display, window, cursor);
  XSetStandardProperties(display, window, windowName, iconName, None, nullptr, 0, &hint);

  gc = XCreateGC(display, window, 0, nullptr);
  numClips = 0;
  setContext(display, gc, background, foreground);
  for (const SignalColour &s : signalColours)
    *s.context = XCreateGC(display, window, 0, nullptr);
  gc_BOLD = XCreateGC(display, window, 0, nullptr);
  setContext(display, gc_BOLD, background, foreground);
  XSetLineAttributes(display, gc_BOLD, 2, LineSolid, CapButt, JoinBevel);
  colormap1 = DefaultColormap(display, screen);
  for (const SignalColour &s : signalColours) {
    XParseColor(display, colormap1, s.colourText, s.colour);
    XAllocColor(display, colormap1, s.colour);
    setContext(display, *s.context, background, s.colour->pixel);
  }

  XSelectInput(display, window, inputEvents);
  XMapRaised(display, window);
  resetView();
  setSubWin();
  // The first exposure draws nothing itself: the run loop draws the first picture.
  while (!XCheckWindowEvent(display, window, ExposureMask, &event))
    waitOneMillisecond();
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  xPixels = attributes.width;
  yPixels = attributes.height;
}

Windex::~Windex() {
  if (display == nullptr)
    return;
  XFreeGC(display, gc);
  for (const SignalColour &s : signalColours)
    XFreeGC(display, *s.context);
  XFreeGC(display, gc_BOLD);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

// Clears the whole window.
void Windex::clear() {
  if (display)
    XClearArea(display, window, 0, 0, 0, 0, False);
}

// A box that scales to no pixels clears nothing (a zero extent would clear to
// the window's edge).
void Windex::clearArea(int xs, int ys, int w, int h) {
  int width = wScale(w), height = hScale(h);
  if (display && width > 0 && height > 0)
    XClearArea(display, window, xScale(xs), yScale(ys), width, height, False);
}

void Windex::drawLine(int xs, int ys, int xe, int ye) {
  if (display)
    XDrawLine(display, window, gc, xScale(xs), yScale(ys), xScale(xe), yScale(ye));
}

void Windex::drawLine_BOLD(int xs, int ys, int xe, int ye) {
  if (display)
    XDrawLine(display, window, gc_BOLD, xScale(xs), yScale(ys), xScale(xe), yScale(ye));
}

void Windex::drawRectangle(int xs, int ys, int w, int h) {
  if (display)
    XDrawRectangle(display, window, gc, xScale(xs), yScale(ys), wScale(w), hScale(h));
}

void Windex::drawCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
  if (display)
    XDrawArc(display, window, gc, xScale(xs), yScale(ys), wScale(w), hScale(h), angle1, angle2);
}

void Windex::fillRectangle(GC context, int xs, int ys, int w, int h) {
  if (display)
    XFillRectangle(display, window, context, xScale(xs), yScale(ys), wScale(w), hScale(h));
}

void Windex::drawFilledRectangle(int xs, int ys, int w, int h) {
  fillRectangle(gc, xs, ys, w, h);
}

void Windex::drawFilledRectangle_ONE(int xs, int ys, int w, int h) {
  fillRectangle(gc_ONE, xs, ys, w, h);
}

void Windex::drawFilledRectangle_ZERO(int xs, int ys, int w, int h) {
  fillRectangle(gc_ZERO, xs, ys, w, h);
}

void Windex::drawFilledRectangle_UNINITIALIZED(int xs, int ys, int w, int h) {
  fillRectangle(gc_UNINITIALIZED, xs, ys, w, h);
}

void Windex::drawFilledRectangle_XXX(int xs, int ys, int w, int h) {
  fillRectangle(gc_XXX, xs, ys, w, h);
}

void Windex::drawFilledRectangle_HIZ(int xs, int ys, int w, int h) {
  fillRectangle(gc_HIZ, xs, ys, w, h);
}

void Windex::drawFilledCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
  if (display)
    XFillArc(display, window, gc_ZERO, xScale(xs), yScale(ys), wScale(w), hScale(h), angle1,
             angle2);
}

// The text is drawn with its background; (x, y) is the left end of the baseline.
void Windex::drawText(int x, int y, const char *s) {
  if (display)
    XDrawImageString(display, window, gc, xScale(x), yScale(y), s, std::strlen(s));
}

// Scaling: the quotient of world offset and view extent, times the pixels.
int Windex::xScale(int x) {
  return truncated(xPixels * ((static_cast<float>(x) - static_cast<float>(viewXs)) /
                              (static_cast<float>(viewXe) - static_cast<float>(viewXs))));
}

int Windex::yScale(int y) {
  return truncated(yPixels * ((static_cast<float>(y) - static_cast<float>(viewYs)) /
                              (static_cast<float>(viewYe) - static_cast<float>(viewYs))));
}

int Windex::wScale(int w) {
  return truncated(xPixels * (static_cast<float>(w) /
                              (static_cast<float>(viewXe) - static_cast<float>(viewXs))));
}

int Windex::hScale(int h) {
  return truncated(yPixels * (static_cast<float>(h) /
                              (static_cast<float>(viewYe) - static_cast<float>(viewYs))));
}

// The window-pixel rectangle (xa, ya)-(xb, yb) of the present view becomes
// the view. Points given right to left give an inverted view.
void Windex::reviseView(int xa, int ya, int xb, int yb) {
  float xs = viewXs, ys = viewYs;
  float width = static_cast<float>(viewXe) - xs, height = static_cast<float>(viewYe) - ys;
  float xp = xPixels, yp = yPixels;
  int newXs = truncated(xs + (width * static_cast<float>(xa)) / xp);
  int newYs = truncated(ys + (height * static_cast<float>(ya)) / yp);
  int newXe = truncated(xs + (width * static_cast<float>(xb)) / xp);
  int newYe = truncated(ys + (height * static_cast<float>(yb)) / yp);
  setView(newXs, newYs, newXe, newYe);
}

void Windex::setView(int xs, int ys, int xe, int ye) {
  viewXs = xs;
  viewYs = ys;
  viewXe = xe;
  viewYe = ye;
}

void Windex::getView(int *xs, int *ys, int *xe, int *ye) {
  *xs = viewXs;
  *ys = viewYs;
  *xe = viewXe;
  *ye = viewYe;
}

void Windex::resetView() {
  setView(0, 0, worldMax, worldMax);
}

void Windex::showView() {
  std::cerr << "View: " << viewXs << " " << viewYs << " " << viewXe << " " << viewYe << "\n";
}

// Drawn about 1/32 of the window's size from its top-left corner at any zoom;
// the trailing blanks cover the tail of a longer previous line.
void Windex::drawTimeAndQueue(unsigned long t, int q, int s) {
  if (!display)
    return;
  char line[80];
  std::snprintf(line, sizeof line, "T=%lu Q=%d S=%d        ", t, q, s);
  long long x = viewXs + (static_cast<long long>(viewXe) - viewXs) / 32;
  long long y = viewYs + (static_cast<long long>(viewYe) - viewYs) / 32;
  drawText(static_cast<int>(x), static_cast<int>(y), line);
}

} // namespace kirvan
