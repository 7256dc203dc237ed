// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The icon tables: one constant polyline table per kind of symbol.
//
// Each table is the number of parts P, the P vertex counts, then the x, y
// pairs of every part in order, in an icon space where (0, 0) is the body's
// top-left and (1000, 1000) its bottom-right corner. A closed outline repeats
// its first vertex. Every part is named once below, so symbols that share a
// part share its text.
#include "iconData.h"

namespace kirvan {

// Bodies, each one closed outline.
#define AND_BODY 0, 0, 667, 0, 1000, 333, 1000, 667, 667, 1000, 0, 1000, 0, 0
#define NAND_BODY 0, 0, 600, 0, 900, 333, 900, 667, 600, 1000, 0, 1000, 0, 0
#define OR_BODY 0, 0, 750, 0, 1000, 500, 750, 1000, 0, 1000, 120, 667, 120, 333, 0, 0
#define NOR_BODY 0, 0, 600, 0, 900, 500, 600, 1000, 0, 1000, 120, 667, 120, 333, 0, 0
#define XOR_BODY 120, 0, 750, 0, 1000, 500, 750, 1000, 120, 1000, 240, 667, 240, 333, 120, 0
#define XNOR_BODY 120, 0, 600, 0, 900, 500, 600, 1000, 120, 1000, 240, 667, 240, 333, 120, 0
#define NOT_BODY 0, 0, 900, 500, 0, 1000, 0, 0
#define TSB_BODY 0, 0, 1000, 500, 0, 1000, 0, 0
// The inverted-input bodies run round the outline and then draw the input
// notch at the lower left.
#define IAND_BODY                                                                                  \
  120, 1000, 667, 1000, 1000, 667, 1000, 333, 667, 0, 0, 0, 0, 500, 120, 500, 120, 1000, 0, 1000,  \
      0, 500
#define INAND_BODY                                                                                 \
  120, 900, 667, 900, 900, 667, 900, 333, 667, 0, 0, 0, 0, 500, 120, 500, 120, 900, 0, 900, 0, 500

// Marks added to bodies.
#define BUBBLE 900, 425, 1000, 425, 1000, 575, 900, 575 // its left side is the body's edge
#define CLOSED_BUBBLE BUBBLE, 900, 425
#define XOR_BACK_ARC 0, 0, 120, 333, 120, 667, 0, 1000
#define COMPLEMENT_MARK 120, 500, 240, 500, 240, 1000
#define TOP_LEFT_DOT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0

// A box with a shadow to the lower right: box, shadow, corner.
#define BOX_WITH_SHADOW                                                                            \
  3, 5, 5, 2, 0, 0, 960, 0, 960, 960, 0, 960, 0, 0, 960, 0, 1000, 40, 1000, 1000, 40, 1000, 0,     \
      960, 960, 960, 1000, 1000

const int spaceIcon[] = {0};
const int andIcon[] = {1, 7, AND_BODY};
const int nandIcon[] = {2, 7, 4, NAND_BODY, BUBBLE};
const int orIcon[] = {1, 8, OR_BODY};
const int norIcon[] = {2, 8, 5, NOR_BODY, CLOSED_BUBBLE};
const int xorIcon[] = {2, 8, 4, XOR_BODY, XOR_BACK_ARC};
const int xnorIcon[] = {3, 8, 4, 5, XNOR_BODY, XOR_BACK_ARC, CLOSED_BUBBLE};
const int notIcon[] = {2, 4, 5, NOT_BODY, CLOSED_BUBBLE};
const int iAndIcon[] = {1, 11, IAND_BODY};
const int iNandIcon[] = {2, 11, 4, INAND_BODY, BUBBLE};
const int CiOrIcon[] = {2, 8, 3, OR_BODY, COMPLEMENT_MARK};
const int CiNorIcon[] = {3, 8, 5, 3, NOR_BODY, CLOSED_BUBBLE, COMPLEMENT_MARK};
const int tsbIcon[] = {2, 4, 5, TSB_BODY, TOP_LEFT_DOT};
const int rectIcon[] = {BOX_WITH_SHADOW};
// Probes keep a table of their own, drawn like the box.
const int circleIcon[] = {BOX_WITH_SHADOW};

} // namespace kirvan
