// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase two: the collected netlist flattened into tables. Per-component tables
// are indexed by component index, per-signal tables by serial number.
#ifndef KIRVAN_PH2_H
#define KIRVAN_PH2_H

#include "KirvanAssert.h"
#include "ScrnTile.h"
#include "SecEvTyp.h"
#include "Signal.h"
#include "TableArena.h"

namespace kirvan {

// The run loop's compact view of one component, two to a cache line: where
// its pins are (data inputs, then control inputs, then outputs), how many of
// each it has, and which pair of callbacks it runs. A count or a pair number
// that does not fit holds `wiringOverflow`, and the readers take the value
// from the tables instead. The pins of a component that has few are copied
// into its wiring, so that evaluating it reads one line; the others stay in
// the pin pool.
struct ComponentWiring {
  static constexpr int pinsInPlace = 5;
  const int *pins;
  unsigned char callbacks;
  unsigned char dataCount, controlCount, outputCount;
  int inPlace[pinsInPlace];
};
const unsigned char wiringOverflow = 255;

struct CallbackPair {
  functionPointer logicEvaluate;
  functionPointer drawDynamic;
};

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

  ComponentWiring *wiring;
  CallbackPair callbackPairs[wiringOverflow]; // the distinct pairs, numbered by first use
  int numberOfCallbackPairs;

  PhaseTwo();
  ~PhaseTwo();
  void listsToArrays();
  void dumpFromArrays();

  // The tables' values, read through the wiring.
  CallbackPair callbacksOf(int c) const {
    KIRVAN_ASSERT(c >= 0 && c < numberOfComponents);
    const unsigned char k = wiring[c].callbacks;
    KIRVAN_ASSERT(k == wiringOverflow || k < numberOfCallbackPairs);
    return k != wiringOverflow ? callbackPairs[k] : CallbackPair{logicEvaluate[c], drawDynamic[c]};
  }
  int dataCountOf(int c) const { return counted(wiring[c].dataCount, numberOfDataInputs, c); }
  const int *dataPinsOf(int c) const { return wiring[c].pins; }
  const int *controlPinsOf(int c) const { return dataPinsOf(c) + dataCountOf(c); }
  const int *outputPinsOf(int c) const {
    return controlPinsOf(c) + counted(wiring[c].controlCount, numberOfControlInputs, c);
  }
  int outputCountOf(int c) const { return counted(wiring[c].outputCount, numberOfOutputs, c); }

private:
  // A count from the wiring, or from its table when it did not fit.
  static int counted(unsigned char n, const int *table, int c) {
    KIRVAN_ASSERT(n == wiringOverflow || n == table[c]); // the copy agrees with its table
    return n != wiringOverflow ? n : table[c];
  }
  TableArena *runTables;   // the wiring, the pin pool and the states, which the run reads most
  int *pinPool;            // every component's inputs, outputs and parameters, in index order
  unsigned char *bytePool; // every component's byte parameters
  char *textPool;          // every position, decal and signal name
  void allocateTables();
  void copyComponent(int i, const class ComponentNode &node, int *&pins, unsigned char *&bytes,
                     char *&texts);
  // Fills component i's wiring; its pins are copied to the pool from firstPin on, and into
  // the wiring when they fit.
  void wire(int i, const class ComponentNode &node, const int *firstPin);
  unsigned char callbackPairNumber(int i, CallbackPair pair);
  PhaseTwo(const PhaseTwo &) = delete;
  PhaseTwo &operator=(const PhaseTwo &) = delete;
};

extern PhaseTwo *phaseTwo;

} // namespace kirvan

// The names circuits use.
using kirvan::phaseTwo;

#endif
