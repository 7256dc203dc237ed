// A component's rectangle on the schematic, in world units.
#ifndef KIRVAN_SCRNTILE_H
#define KIRVAN_SCRNTILE_H

class ScreenTile {
public:
  int x, y, w, h;
  int numberOfPanes;
  ScreenTile *panes;
  ScreenTile();
};

#endif
