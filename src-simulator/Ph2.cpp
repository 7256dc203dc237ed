// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Phase two: the collected lists become flat tables.
//
// Every component's pins and integer parameters live in one pool of ints, and
// every text in one pool of characters, so a component's data lie together and
// the tables cost no allocation per component.
#include "Ph2.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Memory.h"
#include "Ph1.h"

namespace kirvan {

namespace {

// Tables come zero-filled from calloc and only entries that are not zero are
// written: pages of a table that stays zero (the reserved tables, callbacks
// most components lack) are never touched and cost no memory.
template <typename T> T *newTable(int n) {
  // A count of zero or less still asks for one entry. These tables are released with free, not
  // delete[].
  return static_cast<T *>(allocateZeroed(n > 0 ? n : 1, sizeof(T)));
}

// Skipping the write is right only while the entry still holds the zero it was allocated with;
// this cannot reset an entry to zero.
template <typename T> void setIfNonZero(T &entry, T value) {
  if (value)
    entry = value;
}

// Element counts for the three shared pools, found before any copying so that each pool is
// allocated once and never has to grow or move.
struct PoolSizes {
  long ints = 0;
  long bytes = 0;
  long chars = 0;
};

// Counts the closing NUL, as copyText does: "AB" needs 3 characters, an empty text 1, and a null
// text none.
long textRoom(const char *s) {
  return s ? static_cast<long>(strlen(s)) + 1 : 0;
}

// Must count exactly what copyComponent and the signal loop later copy, since the pool copies do
// not check for room. A component with 2 data inputs, 1 control input, 1 output and no integer
// parameters adds 4 ints. Anything new that goes into a pool has to be counted here as well.
PoolSizes measure(const ComponentList &components, const SignalList &signals) {
  PoolSizes sizes;
  for (const ComponentNode *n = components.start; n; n = n->ptr) {
    for (int count : {n->numberOfDataInputs, n->numberOfControlInputs, n->numberOfOutputs,
                      n->numberOfIntegerParameters})
      sizes.ints += count > 0 ? count : 0;
    sizes.bytes += n->numberOfByteParameters > 0 ? n->numberOfByteParameters : 0;
    sizes.chars += textRoom(n->graphicPosition) + textRoom(n->decal);
  }
  for (const SignalNode *n = signals.start; n; n = n->ptr)
    sizes.chars += textRoom(n->name);
  return sizes;
}

// Copies count elements to the next free place of a pool; null for none.
template <typename T> T *poolCopy(T *&next, int count, const T *from) {
  // Counts below 1 take no room, matching measure, which adds nothing for them.
  if (count < 1)
    return nullptr;
  T *piece = next;
  memcpy(piece, from, sizeof(T) * count);
  // The cursor is the caller's own variable, passed by reference, so the next copy starts right
  // behind this piece.
  next += count;
  return piece;
}

char *copyText(char *&next, const char *s) {
  return s ? poolCopy(next, static_cast<int>(strlen(s)) + 1, s) : nullptr;
}

// The elements are not initialised, unlike the tables from newTable, so their first use has to be
// a write. Each block is a separate allocation that the destructor deletes.
template <typename T> T *newVariables(int count) {
  return count < 1 ? nullptr : new T[count];
}

} // namespace

// With zero counts and null pointers, an object whose listsToArrays never ran can still be
// destroyed.
PhaseTwo::PhaseTwo()
    : numberOfSignals(0), numberOfComponents(0), numberOfSwitches(0), maxGraphicDisplayLevel(1),
      logicEvaluate(nullptr), secondaryEvaluate(nullptr), drawDynamic(nullptr),
      xEventTriggered(nullptr), heapQueueEventTriggered(nullptr), iconArrays(nullptr),
      state(nullptr), tile(nullptr), outputOverloadable(nullptr), selfActivating(nullptr),
      graphicLevel(nullptr), rcpos(nullptr), decal(nullptr), numberOfDataInputs(nullptr),
      dataInputs(nullptr), numberOfControlInputs(nullptr), controlInputs(nullptr),
      numberOfOutputs(nullptr), outputs(nullptr), numberOfPointerParameters(nullptr),
      pointerParameters(nullptr), numberOfNameParameters(nullptr), nameParameters(nullptr),
      numberOfIntegerParameters(nullptr), integerParameters(nullptr),
      numberOfByteParameters(nullptr), byteParameters(nullptr),
      numberOfInternal32BitVariables(nullptr), internal32BitVariables(nullptr),
      numberOfInternal16BitVariables(nullptr), internal16BitVariables(nullptr),
      numberOfInternal8BitVariables(nullptr), internal8BitVariables(nullptr),
      activationsFromWindow(nullptr), signalInitializations(nullptr), signalNames(nullptr),
      constSignals(nullptr), wiring(nullptr), numberOfCallbackPairs(0), runTables(nullptr),
      pinPool(nullptr), bytePool(nullptr), textPool(nullptr) {}

// Each kind of memory goes back the way it came: free for tables from newTable, delete[] for
// arrays from new. The pieces that dataInputs, rcpos and similar tables point to belong to the
// pools, so only the tables of pointers are freed here.
PhaseTwo::~PhaseTwo() {
  for (int c = 0; c < numberOfComponents; c++) {
    // These blocks belong to one component each and must go before the tables that hold their
    // addresses. Components without such variables have null here, which delete[] accepts.
    delete[] internal32BitVariables[c];
    delete[] internal16BitVariables[c];
    delete[] internal8BitVariables[c];
  }
  free(logicEvaluate);
  free(secondaryEvaluate);
  free(drawDynamic);
  free(xEventTriggered);
  free(heapQueueEventTriggered);
  free(iconArrays);
  delete[] tile;
  free(outputOverloadable);
  free(selfActivating);
  free(graphicLevel);
  free(rcpos);
  free(decal);
  free(numberOfDataInputs);
  free(dataInputs);
  free(numberOfControlInputs);
  free(controlInputs);
  free(numberOfOutputs);
  free(outputs);
  free(numberOfPointerParameters);
  free(pointerParameters);
  free(numberOfNameParameters);
  free(nameParameters);
  free(numberOfIntegerParameters);
  free(integerParameters);
  free(numberOfByteParameters);
  free(byteParameters);
  free(numberOfInternal32BitVariables);
  free(internal32BitVariables);
  free(numberOfInternal16BitVariables);
  free(internal16BitVariables);
  free(numberOfInternal8BitVariables);
  free(internal8BitVariables);
  delete[] activationsFromWindow;
  free(signalInitializations);
  free(signalNames);
  free(constSignals);
  // The arena holds wiring, pinPool and state, so none of the three is deleted separately.
  delete runTables;
  delete[] textPool;
  delete[] bytePool;
}

// Needs the three counts already set by listsToArrays. Every table made here needs its matching
// release in the destructor.
void PhaseTwo::allocateTables() {
  const int n = numberOfComponents;
  logicEvaluate = newTable<functionPointer>(n);
  secondaryEvaluate = newTable<SecondaryEvaluatePointer>(n);
  drawDynamic = newTable<functionPointer>(n);
  xEventTriggered = newTable<functionPointer>(n);
  heapQueueEventTriggered = newTable<functionPointer>(n);
  iconArrays = newTable<const int *>(n);
  outputOverloadable = newTable<int>(n);
  selfActivating = newTable<int>(n);
  graphicLevel = newTable<int>(n);
  rcpos = newTable<char *>(n);
  decal = newTable<char *>(n);
  numberOfDataInputs = newTable<int>(n);
  dataInputs = newTable<int *>(n);
  numberOfControlInputs = newTable<int>(n);
  controlInputs = newTable<int *>(n);
  numberOfOutputs = newTable<int>(n);
  outputs = newTable<int *>(n);
  numberOfPointerParameters = newTable<int>(n);
  pointerParameters = newTable<void *>(n);
  numberOfNameParameters = newTable<int>(n);
  nameParameters = newTable<char *>(n);
  numberOfIntegerParameters = newTable<int>(n);
  integerParameters = newTable<int *>(n);
  numberOfByteParameters = newTable<int>(n);
  byteParameters = newTable<unsigned char *>(n);
  numberOfInternal32BitVariables = newTable<int>(n);
  internal32BitVariables = newTable<unsigned int *>(n);
  numberOfInternal16BitVariables = newTable<int>(n);
  internal16BitVariables = newTable<unsigned short *>(n);
  numberOfInternal8BitVariables = newTable<int>(n);
  internal8BitVariables = newTable<unsigned char *>(n);
  // One row of three ints per switch: key character, component number, signal serial number. It
  // comes from new, not newTable, and is filled completely at the end of listsToArrays.
  activationsFromWindow = new int[numberOfSwitches > 0 ? numberOfSwitches : 0][3];
  signalInitializations = newTable<SignalValue>(numberOfSignals);
  constSignals = newTable<int>(numberOfSignals);
  signalNames = newTable<char *>(numberOfSignals);
}

// Runs once, after phase one has collected the circuit. It consumes the component and signal
// lists, which are empty afterwards, while the switch list is only read. The order matters:
// counts, tables, pool sizes, pools, then the copying that relies on all of them.
void PhaseTwo::listsToArrays() {
  ComponentList &components = phaseOne->componentList;
  SignalList &signals = phaseOne->signalList;
  numberOfComponents = components.numberOfComponents;
  numberOfSignals = signals.numberOfSignals;
  numberOfSwitches = phaseOne->switchList.numberOfSwitches;
  allocateTables();

  const PoolSizes sizes = measure(components, signals);
  // The arena is sized for exactly the three tables taken below. A further take needs its own
  // roomFor term with the same type and count.
  runTables = new TableArena(TableArena::roomFor<ComponentWiring>(numberOfComponents) +
                             TableArena::roomFor<int>(sizes.ints) +
                             TableArena::roomFor<int>(numberOfComponents));
  wiring = runTables->take<ComponentWiring>(numberOfComponents);
  pinPool = runTables->take<int>(sizes.ints);
  state = runTables->take<int>(numberOfComponents);
  bytePool = new unsigned char[sizes.bytes];
  textPool = new char[sizes.chars];
  // These cursors mark the next free place in each pool and move forward as components are copied.
  // The text cursor carries on into the signal loop, so signal names follow the component texts.
  int *pins = pinPool;
  unsigned char *bytes = bytePool;
  char *texts = textPool;

  // The lists are given back block by block as they are copied, so that they
  // and the tables never exist whole at the same time.
  int i = 0;
  for (const ComponentNode *node = components.start; node;) {
    copyComponent(i++, *node, pins, bytes, texts);
    // Stepping on comes before the release, because the link to the next node lies in a block that
    // may be given back.
    node = node->ptr;
    components.storage.releaseBlocksBefore(node);
  }
  // The nodes have been released, so the list must not keep pointers to them.
  components.start = components.end = nullptr;

  // The zeroed table would read as level ZERO, so a serial number that no node carries has to be
  // marked explicitly.
  for (int s = 0; s < numberOfSignals; s++)
    signalInitializations[s] = UNINITIALIZED;
  for (const SignalNode *node = signals.start; node;) {
    // The table index is the serial number, not the position in the list, so the order of the
    // nodes does not matter.
    const int s = node->signalSerialNumber;
    signalInitializations[s] = node->value;
    constSignals[s] = node->constSignal;
    signalNames[s] = copyText(texts, node->name);
    node = node->ptr;
    signals.storage.releaseBlocksBefore(node);
  }
  signals.start = signals.end = nullptr;

  // Filled by the schematic's tiling; made after the lists are gone, as its
  // constructor touches every page.
  tile = new ScreenTile[numberOfComponents > 0 ? numberOfComponents : 0];
  int j = 0;
  for (const SwitchNode *node = phaseOne->switchList.start; node; node = node->ptr, j++) {
    activationsFromWindow[j][0] = node->keyChar;
    activationsFromWindow[j][1] = node->componentNumber;
    activationsFromWindow[j][2] = node->signalSerialNumber;
  }
}

// Fills row i of every component table and moves the three cursors past the data it copies. The
// calls must run for i = 0, 1, 2 and so on, since callbackPairNumber looks at the row before.
void PhaseTwo::copyComponent(int i, const ComponentNode &node, int *&pins, unsigned char *&bytes,
                             char *&texts) {
  setIfNonZero(logicEvaluate[i], node.logicEvaluate);
  if (node.secondaryEvaluate.s)
    secondaryEvaluate[i] = node.secondaryEvaluate;
  setIfNonZero(drawDynamic[i], node.drawDynamic);
  setIfNonZero(xEventTriggered[i], node.xEventTriggered);
  setIfNonZero(heapQueueEventTriggered[i], node.heapQueueEventTriggered);
  setIfNonZero(iconArrays[i], node.iconArray);
  setIfNonZero(outputOverloadable[i], node.outputOverloadable);
  setIfNonZero(selfActivating[i], node.selfActivating);
  graphicLevel[i] = node.graphicLevel;
  // The maximum starts at 1 from the constructor, so it stays 1 for a circuit whose levels are all
  // lower.
  if (node.graphicLevel > maxGraphicDisplayLevel)
    maxGraphicDisplayLevel = node.graphicLevel;
  rcpos[i] = copyText(texts, node.graphicPosition);
  decal[i] = copyText(texts, node.decal);
  // Has to come before the pin copies: it records the cursor as the component's first pin. Data
  // inputs, control inputs and outputs then follow in that order without gaps, so one pointer and
  // three counts find them all.
  wire(i, node, pins);
  numberOfDataInputs[i] = node.numberOfDataInputs;
  dataInputs[i] = poolCopy(pins, node.numberOfDataInputs, node.dataInputs);
  setIfNonZero(numberOfControlInputs[i], node.numberOfControlInputs);
  // The copy is an argument, so it runs and moves the cursor whatever setIfNonZero then decides;
  // for no pins it returns null and the entry stays zero.
  setIfNonZero(controlInputs[i], poolCopy(pins, node.numberOfControlInputs, node.controlInputs));
  numberOfOutputs[i] = node.numberOfOutputs;
  outputs[i] = poolCopy(pins, node.numberOfOutputs, node.outputs);
  setIfNonZero(numberOfIntegerParameters[i], node.numberOfIntegerParameters);
  // Integer parameters share the pin pool and lie behind the outputs, so they do not disturb the
  // run of pins that wiring relies on.
  setIfNonZero(integerParameters[i],
               poolCopy(pins, node.numberOfIntegerParameters, node.integerParameters));
  setIfNonZero(numberOfByteParameters[i], node.numberOfByteParameters);
  setIfNonZero(byteParameters[i],
               poolCopy(bytes, node.numberOfByteParameters, node.byteParameters));
  setIfNonZero(numberOfInternal32BitVariables[i], node.numberOfInternal32BitVariables);
  setIfNonZero(internal32BitVariables[i],
               newVariables<unsigned int>(node.numberOfInternal32BitVariables));
  setIfNonZero(numberOfInternal16BitVariables[i], node.numberOfInternal16BitVariables);
  setIfNonZero(internal16BitVariables[i],
               newVariables<unsigned short>(node.numberOfInternal16BitVariables));
  setIfNonZero(numberOfInternal8BitVariables[i], node.numberOfInternal8BitVariables);
  setIfNonZero(internal8BitVariables[i],
               newVariables<unsigned char>(node.numberOfInternal8BitVariables));
}

namespace {

// A count that is negative or not below wiringOverflow is stored as wiringOverflow itself, which
// thus serves as a mark and not as a count. The full number remains in the component's own count
// table.
unsigned char fitted(int count) {
  return count >= 0 && count < wiringOverflow ? static_cast<unsigned char>(count) : wiringOverflow;
}

} // namespace

// Consecutive components are mostly of one kind, so the search starts with
// the previous component's pair.
unsigned char PhaseTwo::callbackPairNumber(int i, CallbackPair pair) {
  auto same = [&](int k) {
    return callbackPairs[k].logicEvaluate == pair.logicEvaluate &&
           callbackPairs[k].drawDynamic == pair.drawDynamic;
  };
  // The mark wiringOverflow is no index into callbackPairs, so it is ruled out before the
  // comparison.
  if (i > 0 && wiring[i - 1].callbacks != wiringOverflow && same(wiring[i - 1].callbacks))
    return wiring[i - 1].callbacks;
  for (int k = 0; k < numberOfCallbackPairs; k++)
    if (same(k))
      return static_cast<unsigned char>(k);
  // Numbers run from 0 to wiringOverflow - 1. Once they are used up, a new pair gets the mark and
  // is not stored; its callbacks are still in logicEvaluate and drawDynamic.
  if (numberOfCallbackPairs == wiringOverflow)
    return wiringOverflow;
  callbackPairs[numberOfCallbackPairs] = pair;
  return static_cast<unsigned char>(numberOfCallbackPairs++);
}

// Builds the compact record of a component: pair number, pin counts and one pointer to its pins. A
// small component has its pins copied into the record itself, so reading them needs no visit to
// the pool.
void PhaseTwo::wire(int i, const ComponentNode &node, const int *firstPin) {
  ComponentWiring &w = wiring[i];
  w.pins = firstPin;
  w.callbacks = callbackPairNumber(i, {node.logicEvaluate, node.drawDynamic});
  w.dataCount = fitted(node.numberOfDataInputs);
  w.controlCount = fitted(node.numberOfControlInputs);
  w.outputCount = fitted(node.numberOfOutputs);
  // With too many pins for the record, pins goes on pointing into the pool, which copyComponent
  // fills right after this call.
  if (w.dataCount + w.controlCount + w.outputCount > ComponentWiring::pinsInPlace)
    return;
  // Same order as in the pool, so a reader of pins need not know which of the two places it points
  // to.
  int *to = std::copy(node.dataInputs, node.dataInputs + w.dataCount, w.inPlace);
  to = std::copy(node.controlInputs, node.controlInputs + w.controlCount, to);
  std::copy(node.outputs, node.outputs + w.outputCount, to);
  // The record now points into itself. It must stay where it is, because a copy made elsewhere
  // would still refer to the pins in this one.
  w.pins = w.inPlace;
}

// Prints the finished tables to standard error, so it is of use only after listsToArrays. Control
// inputs and parameters are not listed.
void PhaseTwo::dumpFromArrays() {
  std::cerr << "dumpFromArrays():\n";
  for (int i = 0; i < numberOfSignals; i++)
    std::cerr << "Signal " << i << "  Init = " << static_cast<int>(signalInitializations[i])
              << " constSignal = " << constSignals[i] << "  Name = " << signalNames[i] << "\n";
  for (int i = 0; i < numberOfSwitches; i++)
    std::cerr << "Switch " << i << "  keyChar = " << static_cast<char>(activationsFromWindow[i][0])
              << "  CompNumber = " << activationsFromWindow[i][1]
              << "  SignalSerialNumber = " << activationsFromWindow[i][2] << "\n";
  for (int i = 0; i < numberOfComponents; i++) {
    // The cast is needed to see an address: a stream would print a bare function pointer as a
    // truth value.
    std::cerr << "Comp " << i << " eval() at " << reinterpret_cast<void *>(logicEvaluate[i])
              << "  iconArray at " << static_cast<const void *>(iconArrays[i])
              << "  overLoadable = " << outputOverloadable[i] << "\n";
    std::cerr << "   rcpos =  " << rcpos[i] << "  decal = " << decal[i] << " \n";
    std::cerr << "   Inputs[" << numberOfDataInputs[i] << "]:";
    for (int k = 0; k < numberOfDataInputs[i]; k++)
      std::cerr << " " << dataInputs[i][k];
    std::cerr << "  Outputs[" << numberOfOutputs[i] << "]:";
    for (int k = 0; k < numberOfOutputs[i]; k++)
      std::cerr << " " << outputs[i][k];
    std::cerr << "\n";
  }
}

} // namespace kirvan
