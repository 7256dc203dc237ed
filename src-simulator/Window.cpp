// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The drawing window: opening the display, colours, graphics contexts and the
// window itself. The drawing primitives live in WindowDraw.cpp, the off-screen
// buffers and what is laid over the picture in WindowBuf.cpp, the event side
// and the sub-window in WindowEv.cpp.
#include "Window.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "Canvas.h"
#include "KirvanError.h"
#include "Ph4.h"
#include "RunWatch.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

#ifndef KIRVAN_NO_X11
GC gc_ONE, gc_ZERO, gc_UNINITIALIZED, gc_XXX, gc_HIZ, gc_BOLD;
Colormap colormap1;
XColor color_ONE, color_ZERO, color_UNINITIALIZED, color_XXX, color_HIZ;
#endif
const char bar_color_ONE[8] = "#008000";
const char bar_color_ZERO[8] = "#F0FFF0";
const char bar_color_UNINITIALIZED[8] = "#FFFFFF";
const char bar_color_XXX[8] = "#FF8C00";
const char bar_color_HIZ[8] = "#FFEBCD";

#ifndef KIRVAN_NO_X11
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
#endif

const int defaultWidth = 1025, defaultHeight = 825; // the no-display window's size
#ifndef KIRVAN_NO_X11
const char defaultGeometry[] = "1025x825+100+25";
const int borderWidth = 5;
const long programPositionAndSize = PPosition | PSize;
// Motion without a button held too, for the cursor over switch panes.
const long inputEvents = KeyPressMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                         PointerMotionMask | ExposureMask | StructureNotifyMask;
const long exposurePollNanoseconds = 1000000;
#endif

// A colour option value v gives the 16-bit channel v times 256, kept to 16 bits.
unsigned short channel(int v) {
  return (static_cast<unsigned>(v) << 8) & 0xFFFF;
}

#ifndef KIRVAN_NO_X11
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
    fail(std::string("Can't Alloc ") + which + " Pixel\n\n", 255);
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
#endif

// An option colour as text: all channels 0 select the default.
void optionColourText(char (&text)[8], int r, int g, int b, const char *fallback) {
  if (r == 0 && g == 0 && b == 0)
    std::snprintf(text, sizeof text, "%s", fallback);
  else
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(r) >> 8, channel(g) >> 8,
                  channel(b) >> 8);
}

} // namespace

const char *inkColour(Ink ink) {
  static char foregroundText[8], backgroundText[8];
  switch (ink) {
  case Ink::foreground:
    optionColourText(foregroundText, red_fg, green_fg, blue_fg, "#000000");
    return foregroundText;
  case Ink::background:
    optionColourText(backgroundText, red_bg, green_bg, blue_bg, "#FFFFFF");
    return backgroundText;
  case Ink::ONE:
    return bar_color_ONE;
  case Ink::ZERO:
    return bar_color_ZERO;
  case Ink::UNINITIALIZED:
    return bar_color_UNINITIALIZED;
  case Ink::XXX:
    return bar_color_XXX;
  case Ink::HIZ:
    return bar_color_HIZ;
  }
  return bar_color_UNINITIALIZED;
}

#ifndef KIRVAN_NO_X11
namespace {

bool constructing = false; // X errors while the window is made end the program
bool windowFailed = false;

// The first-exposure wait: an off-screen window is mapped but never exposed,
// so a mapped window goes on after a short grace, and one that is not mapped
// in time ends the program.
const long mostWaitForMapMs = 5000;
const long exposureGraceMs = 250;

// The first exposure draws nothing itself: the run loop draws the first
// picture. An X error met while the window was made ends the program.
void waitForFirstExposure(Display *display, Window window, XEvent &event) {
  long mappedFor = -1;
  for (long waited = 0; waited < mostWaitForMapMs; waited++) {
    XSync(display, False);
    if (windowFailed)
      break;
    if (XCheckWindowEvent(display, window, ExposureMask, &event))
      return;
    XWindowAttributes attributes;
    if (mappedFor < 0 && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable)
      mappedFor = 0;
    if (mappedFor >= 0 && mappedFor++ >= exposureGraceMs)
      return;
    waitOneMillisecond();
  }
  fail(windowFailed ? ""
                    : "the X server did not show the window within " +
                          std::to_string(mostWaitForMapMs / 1000) + " seconds\n");
}

} // namespace

// An X error is reported and ends the run (or, while the window is made, the
// program): a window that went wrong shows nothing the user could trust.
int catchError(Display *display, XErrorEvent *error) {
  if (!windowFailed) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::cerr << "X error" << (constructing ? " while making the window" : "") << ": " << text
              << "\n";
  }
  windowFailed = true;
  runFailed();
  done = 1;
  return 0;
}

int catchIOError(Display *display) {
  displayLost(DisplayString(display));
}
#endif

void refuseWindowWithoutX11() {
#ifdef KIRVAN_NO_X11
  // -n with -E ends before the window would open.
  const bool windowWouldOpen = useXDisplay && webPort < 0 && !(netlistFileName && earlyExitFlag);
  if (windowWouldOpen) {
    fail("this Kirvan was built without X11: use -b PORT to see the schematic in a browser, or "
         "-X to run without a window\n");
  }
#endif
}

Windex::Windex(const char *labelString)
    : display(nullptr), window(0), gc(nullptr), hint(), screen(0), foreground(0), background(0),
      subwin(0), event(), cursor(0), xPixels(defaultWidth), yPixels(defaultHeight), numClips(0) {
  resetView();
  setSubWin();
  if (!useXDisplay)
    return;
#ifdef KIRVAN_NO_X11
  (void)labelString; // refuseWindowWithoutX11 has let only -b through
#else
  char windowName[100];
  std::snprintf(windowName, sizeof windowName, "%s%s", labelString, WindowLabelString);
  XSetErrorHandler(catchError);
  XSetIOErrorHandler(catchIOError);
  display = XOpenDisplay("");
  if (display == nullptr) {
    std::cerr << "Unable to open X Window\n";
    return;
  }
  try {
    openWindow(windowName, labelString);
  } catch (const KirvanError &) {
    // No destructor runs for a half-made window: the connection, and with it
    // everything made on it, is closed here before the error ends the program.
    XCloseDisplay(display);
    display = nullptr;
    throw;
  }
#endif
}

#ifndef KIRVAN_NO_X11

// The construction steps that need a display, in their fixed order.
void Windex::openWindow(const char *windowName, const char *iconName) {
  constructing = true;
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
      fail("Can't Alloc subwindow Pixel\n\n", 255);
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
  waitForFirstExposure(display, window, event);
  constructing = false;
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  xPixels = attributes.width;
  yPixels = attributes.height;
  createBuffers();
  acceptWindowManagerClose();
}

// The contexts the canvas paints each Ink with, the colours they stand for,
// the font's extent, and the off-screen picture.
void Windex::createBuffers() {
  GC signalContexts[] = {gc_ONE, gc_ZERO, gc_UNINITIALIZED, gc_XXX, gc_HIZ};
  const XColor *signalColoursAllocated[] = {&color_ONE, &color_ZERO, &color_UNINITIALIZED,
                                            &color_XXX, &color_HIZ};
  backgroundContext = XCreateGC(display, window, 0, nullptr);
  setContext(display, backgroundContext, foreground, background);
  XGCValues noExposures{};
  noExposures.graphics_exposures = False;
  copyContext = XCreateGC(display, window, GCGraphicsExposures, &noExposures);
  boldContext = gc_BOLD;
  inkContexts[static_cast<int>(Ink::foreground)] = gc;
  inkContexts[static_cast<int>(Ink::background)] = backgroundContext;
  inkPixels[static_cast<int>(Ink::foreground)] = foreground;
  inkPixels[static_cast<int>(Ink::background)] = background;
  for (int v = 0; v < 5; ++v) {
    inkContexts[static_cast<int>(Ink::ONE) + v] = signalContexts[v];
    inkPixels[static_cast<int>(Ink::ONE) + v] = signalColoursAllocated[v]->pixel;
  }
  if (XFontStruct *font = XQueryFont(display, XGContextFromGC(gc))) {
    fontAscent = font->ascent;
    fontDescent = font->descent;
    fontWidth = font->max_bounds.width;
    XFreeFontInfo(nullptr, font, 1);
  }
  allocateBuffers();
}

// The window manager's close ends the run as F10 does, not as a lost connection.
void Windex::acceptWindowManagerClose() {
  deleteWindowAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindowAtom, 1);
}

Windex::~Windex() {
  if (display == nullptr)
    return;
  closeBuffers();
  XFreeGC(display, gc);
  for (const SignalColour &s : signalColours)
    XFreeGC(display, *s.context);
  XFreeGC(display, gc_BOLD);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}
#else
Windex::~Windex() = default;
#endif

} // namespace kirvan
