// Phase two: the collected netlist flattened into tables. Per-component tables
// are indexed by component index, per-signal tables by serial number.
#ifndef KIRVAN_PH2_H
#define KIRVAN_PH2_H

#include "ScrnTile.h"
#include "SecEvTyp.h"
#include "Signal.h"

class PhaseTwo {
public:
  int numberOfSignals;
  int numberOfComponents;
  int numberOfSwitches;
  int maxGraphicDisplayLevel; // deepest graphic level of any component, at least 1

  functionPointer *logicEvaluate;
  SecondaryEvaluatePointer *secondaryEvaluate;
  functionPointer *drawDynamic;
  functionPointer *xEventTriggered;
  functionPointer *heapQueueEventTriggered;
  const int **iconArrays;
  int *state; // the component's state word, owned by its evaluator
  ScreenTile *tile;
  int *outputOverloadable;
  int *selfActivating;
  int *graphicLevel;
  char **rcpos; // schematic position text
  char **decal;
  int *numberOfDataInputs;
  int **dataInputs;
  int *numberOfControlInputs;
  int **controlInputs;
  int *numberOfOutputs;
  int **outputs;
  int *numberOfPointerParameters; // reserved
  void **pointerParameters;       // reserved
  int *numberOfNameParameters;    // reserved
  char **nameParameters;          // reserved
  int *numberOfIntegerParameters;
  int **integerParameters;
  int *numberOfByteParameters;
  unsigned char **byteParameters;
  int *numberOfInternal32BitVariables;
  unsigned int **internal32BitVariables;
  int *numberOfInternal16BitVariables;
  unsigned short **internal16BitVariables;
  int *numberOfInternal8BitVariables;
  unsigned char **internal8BitVariables;

  int (*activationsFromWindow)[3]; // [0] key character, [1] component, [2] signal

  SignalValue *signalInitializations;
  char **signalNames;
  int *constSignals;

  PhaseTwo();
  ~PhaseTwo();
  void listsToArrays();
  void dumpFromArrays();

private:
  int *pinPool;            // every component's inputs, outputs and parameters, in index order
  unsigned char *bytePool; // every component's byte parameters
  char *textPool;          // every position, decal and signal name
  void allocateTables();
  void copyComponent(int i, const class ComponentNode &node, int *&pins, unsigned char *&bytes,
                     char *&texts);
  PhaseTwo(const PhaseTwo &) = delete;
  PhaseTwo &operator=(const PhaseTwo &) = delete;
};

extern PhaseTwo *phaseTwo;

#endif
