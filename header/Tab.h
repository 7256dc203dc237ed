// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Lead ends registered while icons are drawn, paired by signal into lines.
#ifndef KIRVAN_TAB_H
#define KIRVAN_TAB_H

namespace kirvan {

class Tab {
public:
  Tab *link;
  int cmp;         // component owning the lead
  int signalIndex; // serial number of the lead's signal bit
  int xc, yc;      // tab centre and lead height, world units
};

class TabList {
public:
  Tab *start; // most recently registered first
  TabList();
  ~TabList();
  void addTab(int cmp, int signalIndex, int xc, int yc);
  void clear();
  TabList(const TabList &) = delete;
  TabList &operator=(const TabList &) = delete;
};

} // namespace kirvan

#endif
