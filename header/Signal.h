// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Signals: the five logic levels, signal handles and the netlist's signal list.
#ifndef KIRVAN_SIGNAL_H
#define KIRVAN_SIGNAL_H

#include <cstddef>
#include <initializer_list>
#include <string>

#include "Diagnostics.h"

namespace kirvan {

// The numeric order is the logic: AND-type gates take the minimum of their
// inputs, OR-type gates the maximum. Code throughout relies on these values.
enum SignalValue {
  ZERO = 0,          // logic low
  UNINITIALIZED = 1, // not yet given a value; every non-constant signal starts here
  XXX = 2,           // undetermined or conflicting
  HIZ = 3,           // high impedance (undriven tri-state output)
  ONE = 4            // logic high
};
static_assert(ZERO < UNINITIALIZED && UNINITIALIZED < XXX && XXX < HIZ && HIZ < ONE,
              "gate logic relies on the order of the levels");

// Writes the level's name to standard error, without a line end.
void saySignalValue(const SignalValue sv);

// The bit number of operator[], with the place of the circuit's expression.
struct BitNumber {
  int bit;
  SourcePlace where;
  BitNumber(int bit, const SourcePlace &where = SourcePlace()) : bit(bit), where(where) {}
};

// A handle on a vector of signal serial numbers. Declaring a handle with a
// non-zero length creates signals; every operator builds a new handle over
// existing signals. Bit 0 is element 0 and the least significant bit.
class Signal {
public:
  int length;        // number of bits
  int *serialNumber; // element i is the serial number of bit i; null when length is 0
  int constSignal;   // 1 when declared as a constant; copied into derived handles
  char *nameTag;     // name used in messages and as a default label

  // The declaring constructors record where the circuit declared the signals.
  Signal(unsigned int nr, const char *name, const SourcePlace &where = SourcePlace());
  Signal(unsigned int nr, SignalValue initValue, int constValue, const char *name,
         const SourcePlace &where = SourcePlace());
  Signal(unsigned int nr, unsigned int setMask, const char *name,
         const SourcePlace &where = SourcePlace());
  Signal(const Signal &siga);
  ~Signal();

  // A bit past the end stops the build, naming the circuit's line.
  Signal operator[](BitNumber sub) const;
  Signal sub(int start, int end, const SourcePlace &where = SourcePlace()) const;
  Signal operator,(const Signal &siga) const; // siga is the low part
  Signal operator-(const Signal &sig) const;  // range of serial numbers
  // A handle names its signals from its declaration on; "b = a;" would
  // connect nothing, so the compiler refuses it and shows this line:
  Signal &operator=(const Signal &) = delete; // Signal b = a; names a's signals; a gate drives b
  void print() const;

private:
  // The serial numbers and, for a derived handle, its name tag live here when
  // they fit: building the many one-bit handles of a netlist allocates nothing.
  static const int localRoom = 48;
  alignas(int) char local[localRoom];
  char *block = nullptr;        // the heap storage used instead when they do not fit
  std::string bitsText() const; // the bits there are, for a bad selection

  // A derived handle of nr bits, to be filled by the caller, named by the
  // concatenation of nameParts (a null part counts as empty).
  Signal(long long nr, std::initializer_list<const char *> nameParts, int constFlag);
  // Room for nr serial numbers followed by textRoom bytes of name.
  char *makeRoom(long long nr, size_t textRoom);
  // Creates nr new signals. Bit i starts at initValue, or, when setMask is
  // given, at ONE or ZERO after bit i mod 32 of the mask.
  void declare(unsigned int nr, const char *name, int constFlag, SignalValue initValue,
               const unsigned int *setMask);
  friend Signal operator*(const int reps, const Signal &siga);
};

Signal operator*(const int reps, const Signal &siga);

typedef Signal Signals;

// One node per signal in the netlist, in serial-number order.
class SignalNode {
public:
  SignalNode *ptr;
  int signalSerialNumber;
  char *name; // registered name, a private copy
  int constSignal;
  SignalValue value; // initial value
  void print();
};

// Storage carved from large blocks and released all at once with its owner:
// the netlist's many small nodes, arrays and texts cost their bytes, not an
// allocation each.
class BlockChain {
public:
  BlockChain();
  ~BlockChain();
  void *take(long bytes); // aligned for pointers, integers and texts
  // Gives back every block taken before the one that holds place (all of them
  // for a null place), for an owner that has read what they held.
  void releaseBlocksBefore(const void *place);

private:
  char *room;    // free space of the newest block
  long roomLeft; // bytes left there
  char *oldest;  // the blocks, chained through their headers in the order taken
  char *newest;
  BlockChain(const BlockChain &) = delete;
  BlockChain &operator=(const BlockChain &) = delete;
};

class SignalList {
public:
  int numberOfSignals; // also the next free serial number
  SignalNode *start;
  SignalNode *end;
  SignalList();
  ~SignalList();
  BlockChain storage; // the nodes and their names; released with the list
  void add(int number, SignalValue sv, const char *name, int constSpec);
  void print();

private:
  SignalList(const SignalList &) = delete;
  SignalList &operator=(const SignalList &) = delete;
};

} // namespace kirvan

// The names circuits use.
using kirvan::HIZ;
using kirvan::ONE;
using kirvan::saySignalValue;
using kirvan::Signal;
using kirvan::Signals;
using kirvan::SignalValue;
using kirvan::UNINITIALIZED;
using kirvan::XXX;
using kirvan::ZERO;

#endif
