// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The drawing window. All drawing primitives take world coordinates (a square
// of 0 to 16777215 on both axes, y downwards) and scale them through the view.
// Without a display every operation does nothing.
#ifndef KIRVAN_WINDOW_H
#define KIRVAN_WINDOW_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kirvan {

const int worldMax = 16777215; // 0xFFFFFF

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

private:
  Cursor regionCursors[10] = {}; // the cursor of each region, created once with the window
  void openWindow(const char *windowName, const char *iconName);
  void fillRectangle(GC context, int xs, int ys, int w, int h);
  void handleExpose();
  Windex(const Windex &) = delete;
  Windex &operator=(const Windex &) = delete;
};

int catchError(Display *, XErrorEvent *);
int catchIOError(Display *);

} // namespace kirvan

#endif
