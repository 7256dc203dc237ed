// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A component's rectangle on the schematic, in world units.
#ifndef KIRVAN_SCRNTILE_H
#define KIRVAN_SCRNTILE_H

namespace kirvan {

class ScreenTile {
public:
  int x, y, w, h;
  int numberOfPanes;
  ScreenTile *panes;
  ScreenTile();
};

} // namespace kirvan

#endif
