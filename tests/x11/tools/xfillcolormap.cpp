// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Takes every free cell of the default colormap and holds them until it is
// killed, so that a client started afterwards cannot allocate a new colour.
// Prints "full" once the colormap has no free cell left.
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

int main() {
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xfillcolormap: cannot open the display\n");
    return 2;
  }
  const Colormap map = DefaultColormap(display, DefaultScreen(display));
  unsigned long planes[1];
  unsigned long pixel;
  int taken = 0;
  while (XAllocColorCells(display, map, False, planes, 0, &pixel, 1))
    taken++;
  XSync(display, False);
  std::printf("full after %d cells\n", taken);
  std::fflush(stdout);
  for (;;)
    pause();
}
