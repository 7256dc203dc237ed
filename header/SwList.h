// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The keyboard switch list collected while the netlist is built.
#ifndef KIRVAN_SWLIST_H
#define KIRVAN_SWLIST_H

namespace kirvan {

class SwitchNode {
public:
  SwitchNode *ptr;
  int componentNumber;    // index of the component that the key operates
  int signalSerialNumber; // the one output bit it drives
  int switchSerialNumber; // reserved
  char keyChar;
  void print();
};

class SwitchList {
public:
  int numberOfSwitches;
  SwitchNode *start;
  SwitchNode *end;
  SwitchList();
  ~SwitchList();
  // Records the index that the next registered component receives.
  void add(int serialNumber, char keyChar);
  void print();
};

} // namespace kirvan

#endif
