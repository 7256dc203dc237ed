// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase five: the schematic picture, its display settings and the window.
#ifndef KIRVAN_PH5_H
#define KIRVAN_PH5_H

#include "SchCell.h"
#include "SupProbe.h"
#include "Tab.h"
#include "Window.h"

namespace kirvan {

class PhaseFive {
public:
  Windex *windexPointer;
  TabList inTab;
  TabList outTab;
  SuperProbeList superProbeList;
  int superProbeCollect; // while set, drawn tabs become super probes
  int superProbeSelect;  // F8
  int newWindowingMode;  // F9: 1 sub-window mode, 0 two-point zoom
  int currentGraphicDisplayLevel;
  int interconnectFlag;       // F2
  int labelGateFlag;          // F3
  int drawComponentLeadsFlag; // F4
  int labelLinesFlag;         // F5
  int tiledFlag;              // set once componentTiling has run; no redraw before

  PhaseFive();
  ~PhaseFive();
  void componentTiling(SchematicCell *schematic);
  void drawSchematic();
  void connect();
  void drawPanes();
  void displaySuperProbes();
  // The whole picture as the run stands now: schematic, connecting lines
  // when asked, panes, super probes and time line when they are on.
  void drawPicture(bool connectLines);
  bool isShown(int c) const; // the visibility rule at the current level
};

extern PhaseFive *phaseFive;

} // namespace kirvan

// The names circuits use.
using kirvan::phaseFive;

#endif
