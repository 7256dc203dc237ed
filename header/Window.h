// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The drawing window. All drawing primitives take world coordinates (a square
// of 0 to 16777215 on both axes, y downwards), scale them through the view and
// cut them to the window. They draw on a canvas: the window's off-screen
// picture, which present() brings to the screen, or an SVG file while one is
// written. Without a canvas every primitive does nothing.
#ifndef KIRVAN_WINDOW_H
#define KIRVAN_WINDOW_H

#ifdef KIRVAN_NO_X11
#include "NoX11.h"
#else
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace kirvan {

const int worldMax = 16777215; // 0xFFFFFF

class Canvas;
enum class Ink;
struct PixelArea;
struct PixelBox;

class Windex {
public:
  Display *display; // null when no display is used or it cannot be opened
  Window window;
  GC gc;
  XSizeHints hint;
  int screen;
  unsigned long foreground;
  unsigned long background;
  unsigned long subwin; // sub-window pixel XOR background, drawn in XOR mode
  XEvent event;
  static int cursor_shape[10]; // cursor-font glyph per sub-window region
  Cursor cursor;
  int xPixels, yPixels;
  int viewXs, viewYs, viewXe, viewYe;
  int subWinXs, subWinYs, subWinXe, subWinYe;
  XRectangle clips[16];
  int numClips;

  // Double buffering. The primitives draw into `picture`; present() copies
  // what changed into `frame`, lays the sub-window outline, the halted status
  // line and the key legend over it there, and copies that to the window. An
  // exposure is repainted from `frame`.
  Pixmap picture = 0;
  Pixmap frame = 0;
  Canvas *canvas = nullptr; // where the primitives draw; null: nowhere
  int legendFlag = 0;       // F11: the key legend over the picture
  // The text font's extent in pixels (the server's default font, 6 x 13 when
  // there is no display).
  int fontAscent = 11, fontDescent = 2, fontWidth = 6;

  explicit Windex(const char *labelString);
  ~Windex();

  void clear();
  void clearArea(int xs, int ys, int w, int h);
  void drawLine(int xs, int ys, int xe, int ye);
  void drawLine_BOLD(int xs, int ys, int xe, int ye);
  void drawRectangle(int xs, int ys, int w, int h);
  void drawCircle(int xs, int ys, int w, int h, int angle1, int angle2);
  void drawFilledRectangle(int xs, int ys, int w, int h);
  void drawFilledRectangle_ONE(int xs, int ys, int w, int h);
  void drawFilledRectangle_ZERO(int xs, int ys, int w, int h);
  void drawFilledRectangle_UNINITIALIZED(int xs, int ys, int w, int h);
  void drawFilledRectangle_XXX(int xs, int ys, int w, int h);
  void drawFilledRectangle_HIZ(int xs, int ys, int w, int h);
  void drawFilledCircle(int xs, int ys, int w, int h, int angle1, int angle2);
  void drawText(int x, int y, const char *s);
  // The level's letter over a pattern pane's box, where the canvas letters
  // levels (the web view's); a box not wholly in the picture gets none.
  void drawLevelLetter(Ink level, int xs, int ys, int w, int h);
  // Clears the box together with the outline drawRectangle draws around it,
  // which reaches one pixel further right and down, and with the ends of
  // lines drawn to its far corners.
  void clearBox(int xs, int ys, int w, int h);

  int xScale(int x);
  int yScale(int y);
  int wScale(int w);
  int hScale(int h);
  void reviseView(int xa, int ya, int xb, int yb);
  void setView(int xs, int ys, int xe, int ye);
  void getView(int *xs, int *ys, int *xe, int *ye);
  void resetView();
  void showView();
  void drawTimeAndQueue(unsigned long t, int q, int s);

  // Events and the sub-window.
  void checkEvent(int &eventType, int &keyChar);
  void repaint();
  void drawSubWindow();
  int pointInSubWindow(int x, int y);
  void setCursor(int which);
  void subWinToViewWin();
  void setSubWin();
  void adjustSubWindow(int state, int xn, int yn, int xo, int yo);
  void buttonPoint(int x, int y);

  // The screen side of double buffering.
  void present(); // brings every change to the window, at most 60 times a second
  void changed(int x, int y, int w, int h); // a pixel box of the picture or an overlay changed
  void toggleLegend();
  void showHandCursor(bool hand); // over a pane that a click toggles, or the arrow
  // Makes the primitives draw on another canvas of the given size, or, with
  // null, on the window again.
  void drawOn(Canvas *other, int width, int height);

private:
  Cursor regionCursors[10] = {}; // the cursor of each region, created once with the window
  Cursor handCursor = 0;
  Canvas *windowCanvas = nullptr;
  GC inkContexts[7] = {}; // per Ink: gc, the background, the five signal colours
  GC backgroundContext = nullptr, copyContext = nullptr, boldContext = nullptr;
  unsigned long inkPixels[7] = {};
  // The pixel boxes changed since the last present: x0, y0, x1, y1 (exclusive).
  int changedBoxes[8][4] = {};
  int numberOfChangedBoxes = 0;
  long long lastPresent = 0; // nanoseconds of a monotonic clock
  int haltShown = 0;
  int savedPixels[2] = {};
  Atom deleteWindowAtom = 0;
  void openWindow(const char *windowName, const char *iconName);
  void createBuffers();
  void allocateBuffers();
  void freeBuffers();
  void closeBuffers();
  void acceptWindowManagerClose();
  bool closeRequested();
  void handleExpose();
  void presentNow();
  void drawOverlays(const PixelBox &changedBox);
  void outlineSubWindow();
  void drawStatusLine();
  void drawLegend();
  void overlayBox(int x, int y, int w, int h);
  void statusLineBox(int &x, int &y, int &w, int &h) const;
  void legendBox(int &x, int &y, int &w, int &h) const;
  void subWindowBox(int &x, int &y, int &w, int &h);
  void changedSubWindow();
  PixelArea area() const;
  double xAt(int x) const;
  double yAt(int y) const;
  double wAt(int w) const;
  double hAt(int h) const;
  void fillBox(Ink ink, double x, double y, double w, double h);
  void strokeLine(int xs, int ys, int xe, int ye, bool bold);
  void drawArc(int xs, int ys, int w, int h, int angle1, int angle2, bool filled);
  Windex(const Windex &) = delete;
  Windex &operator=(const Windex &) = delete;
};

// In a library built without X11, a run that would open a window (neither
// -X nor -b, and not -n with -E) is refused with a message and status 1:
// nothing could show it.
void refuseWindowWithoutX11();

#ifndef KIRVAN_NO_X11
int catchError(Display *, XErrorEvent *);
int catchIOError(Display *);
#endif

} // namespace kirvan

#endif
