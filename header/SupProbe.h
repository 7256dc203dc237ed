// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Super probes: tab boxes filled with the colour of their signal's level.
#ifndef KIRVAN_SUPPROBE_H
#define KIRVAN_SUPPROBE_H

namespace kirvan {

class SuperProbe {
public:
  SuperProbe *link;
  int signalIndex;
  int x, y, w, h;
};

class SuperProbeList {
public:
  SuperProbe *start;
  SuperProbeList();
  ~SuperProbeList();
  void addSuperProbe(int signalIndex, int x, int y, int w, int h);
  void clear();
  SuperProbeList(const SuperProbeList &) = delete;
  SuperProbeList &operator=(const SuperProbeList &) = delete;
};

} // namespace kirvan

#endif
