// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A component's rectangle on the schematic; the tiling writes it once.
#include "ScrnTile.h"

namespace kirvan {

ScreenTile::ScreenTile() : x(0), y(0), w(0), h(0), numberOfPanes(0), panes(nullptr) {}

} // namespace kirvan
