// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Signals: declaring new signals into the netlist, the handle operators that
// build vectors over existing signals, and the netlist's signal list.
//
// A handle never owns signals, only its serial-number array and, when an
// operator or the copy constructor made it, its name tag. Serial numbers are
// dense from 0 in creation order; Zero and One come first.
#include "Signal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <sys/mman.h>

#include "KirvanError.h"
#include "Memory.h"
#include "Ph1.h"
#include "Sim.h"
#include "ssiPh1.h"

namespace kirvan {

namespace {

char deletedText[] = "DELETED";
char anonymousText[] = "Annon";

// Decimal digits of n, terminated, in a buffer the caller provides.
const char *decimal(long long n, char (&digits)[24]) {
  *std::to_chars(digits, digits + sizeof digits - 1, n).ptr = '\0';
  return digits;
}

} // namespace

void saySignalValue(const SignalValue sv) {
  static const char *const names[] = {"ZERO", "UNINITIALIZED", "XXX", "HIZ", "ONE"};
  // The value indexes the table, so the names must stay in the numeric order of SignalValue. The
  // range test keeps any other number from reading outside it.
  const int v = sv;
  std::cerr << (v >= ZERO && v <= ONE ? names[v] : "NOT A SIGNAL");
}

Signal::Signal(unsigned int nr, const char *name, const SourcePlace &where) {
  declare(nr, name, 0, UNINITIALIZED, nullptr);
  // The new serial numbers are consecutive, so the first one and the length describe the whole
  // vector. With nr 0 there is no array to read, and 0 is passed.
  recordSignalPlaces(length > 0 ? serialNumber[0] : 0, length, where);
}

Signal::Signal(unsigned int nr, SignalValue initValue, int constValue, const char *name,
               const SourcePlace &where) {
  declare(nr, name, constValue, initValue, nullptr);
  recordSignalPlaces(length > 0 ? serialNumber[0] : 0, length, where);
}

// Bit i of setMask sets signal i: four signals with mask 5 become ONE, ZERO, ONE, ZERO from
// position 0 up. Beyond 32 signals the mask repeats. The signals are marked constant.
Signal::Signal(unsigned int nr, unsigned int setMask, const char *name, const SourcePlace &where) {
  declare(nr, name, 1, ZERO, &setMask);
  recordSignalPlaces(length > 0 ? serialNumber[0] : 0, length, where);
}

// The copy refers to the same signals through its own array and name; nothing is added to the
// netlist.
Signal::Signal(const Signal &siga) : Signal(siga.length, {siga.nameTag}, siga.constSignal) {
  for (int i = 0; i < length; i++)
    serialNumber[i] = siga.serialNumber[i];
}

Signal::Signal(long long nr, std::initializer_list<const char *> nameParts, int constFlag)
    : length(0), serialNumber(nullptr), constSignal(constFlag), nameTag(deletedText) {
  if (nr > INT_MAX) {
    std::string name;
    for (const char *part : nameParts)
      name += part ? part : "";
    fail("Signal " + name + ": a vector of " + std::to_string(nr) + " bits is too long.\n");
  }
  size_t textRoom = 1;
  for (const char *part : nameParts)
    textRoom += part ? std::strlen(part) : 0;
  char *text = makeRoom(nr, textRoom);
  nameTag = text;
  for (const char *part : nameParts)
    if (part)
      text = stpcpy(text, part);
  *text = '\0';
}

// One storage area holds the serial numbers and then the name, in the handle itself when they fit
// and on the heap otherwise. The numbers come first so that the name's length cannot spoil their
// alignment. Returns where the name starts: with length 2 and 4-byte ints, 8 bytes in.
char *Signal::makeRoom(long long nr, size_t textRoom) {
  length = static_cast<int>(nr);
  const size_t serialBytes = static_cast<size_t>(length) * sizeof(int);
  const size_t bytes = serialBytes + textRoom;
  char *storage = bytes <= sizeof local ? local : (block = new char[bytes]);
  serialNumber = length > 0 ? reinterpret_cast<int *>(storage) : nullptr;
  return storage + serialBytes;
}

Signal::~Signal() {
  delete[] block;
  block = nullptr;
  serialNumber = nullptr;
  // The old tag may have pointed into the storage just released, so it is turned to a static text.
  nameTag = deletedText;
}

void Signal::declare(unsigned int nr, const char *name, int constFlag, SignalValue initValue,
                     const unsigned int *setMask) {
  const char *registeredBase = name ? name : anonymousText;
  nameTag = deletedText;
  constSignal = constFlag;
  serialNumber = nullptr;
  length = 0;
  if (!phaseOne)
    phaseOne = new PhaseOne;
  if (nr > INT_MAX)
    fail(std::string("Signal ") + registeredBase + ": cannot declare " + std::to_string(nr) +
         " signals.\n");
  // The handle keeps its own copy of the name: the text it was given may be
  // a temporary (a std::string's c_str() in a loop).
  const size_t nameRoom = std::strlen(registeredBase) + 1;
  nameTag = static_cast<char *>(std::memcpy(makeRoom(nr, nameRoom), registeredBase, nameRoom));
  if (nr == 0)
    return;
  SignalList &signals = phaseOne->signalList;
  std::string registered = registeredBase;
  const size_t baseLength = registered.size();
  char digits[24];
  for (int i = 0; i < length; i++) {
    if (name) {
      registered.resize(baseLength);
      registered.append("[").append(decimal(i, digits)).append("]");
    }
    SignalValue value = initValue;
    if (setMask)
      value = (*setMask >> (i % 32)) & 1u ? ONE : ZERO;
    serialNumber[i] = signals.numberOfSignals;
    signals.add(signals.numberOfSignals, value, registered.c_str(), constFlag);
    signals.numberOfSignals++;
  }
}

// "d has 4 bits, d[0] to d[3]" or "d has no bits (declared with length 0)".
std::string Signal::bitsText() const {
  if (length == 0)
    return text({nameTag, " has no bits (declared with length 0)"});
  return text({nameTag, " has ", bitCount(length), ", ", nameTag, "[0] to ", nameTag, "[",
               length - 1, "]"});
}

Signal Signal::operator[](BitNumber number) const {
  const int sub = number.bit;
  if (sub < 0 || sub >= length)
    fatalError(text({"Signal :: operator[] subscript out of range--\n  -- Signal = ", nameTag,
                     " sub = ", sub}),
               {callPlace(number.where), "bit out of range", nameTag,
                text({bitsText(), "; there is no ", nameTag, "[", sub, "]"})});
  char digits[24];
  Signal bit = length > 1 ? Signal(1, {nameTag, "[", decimal(sub, digits), "]"}, constSignal)
                          : Signal(1, {nameTag}, constSignal);
  bit.serialNumber[0] = serialNumber[sub];
  return bit;
}

// Bounds outside the vector end the process: the result could only be built
// from positions that do not exist.
Signal Signal::sub(int start, int end, const SourcePlace &where) const {
  if (start < 0 || start >= length || end < 0 || end >= length)
    fatalError(text({"Signal member sub(int,int)--bad range: ", start, ",", end,
                     "\nSource length = ", length}),
               {callPlace(where), "bit out of range", nameTag,
                text({bitsText(), "; sub(", start, ", ", end, ") reaches past them"})});
  const int step = end < start ? 1 : -1; // from bit `end` towards bit `start`
  Signal range(std::abs(start - end) + 1LL, {nameTag}, constSignal);
  for (int k = 0; k < range.length; k++)
    range.serialNumber[k] = serialNumber[end + step * k];
  return range;
}

// The right operand takes the low positions. If A holds signals 4, 5 and B holds 9, then (A, B)
// holds 9, 4, 5 from position 0 up. The constant flag comes from the left operand.
Signal Signal::operator,(const Signal &siga) const {
  Signal joined(static_cast<long long>(siga.length) + length, {nameTag, ",", siga.nameTag},
                constSignal);
  for (int i = 0; i < siga.length; i++)
    joined.serialNumber[i] = siga.serialNumber[i];
  for (int i = 0; i < length; i++)
    joined.serialNumber[siga.length + i] = serialNumber[i];
  return joined;
}

Signal operator*(const int reps, const Signal &siga) {
  if (reps < 0)
    fail("Signal operator*: negative replication count " + std::to_string(reps) +
         " for Signal = " + siga.nameTag + "\n");
  Signal copies(static_cast<long long>(reps) * siga.length, {siga.nameTag}, siga.constSignal);
  for (int p = 0; p < copies.length; p++)
    copies.serialNumber[p] = siga.serialNumber[p % siga.length];
  return copies;
}

Signal Signal::operator-(const Signal &sig) const {
  if (length != 1 || sig.length != 1)
    fail("Error--operator - arguments are not length = 1.\n");
  const int s = serialNumber[0];
  const int e = sig.serialNumber[0];
  const int step = s < e ? -1 : 1;
  Signal range(std::abs(static_cast<long long>(s) - e) + 1, {nameTag}, constSignal);
  for (int k = 0; k < range.length; k++)
    range.serialNumber[k] = e + step * k;
  return range;
}

void Signal::print() const {
  std::cerr << "Signal.print() this=" << static_cast<const void *>(this) << " nameTag=" << nameTag
            << " constSignal=" << constSignal << " length=" << length << ", numbered:\n     ";
  // Printed from the last position down, so position 0 stands at the right.
  for (int i = length - 1; i >= 0; i--)
    std::cerr << serialNumber[i] << " ";
  std::cerr << "\n";
}

void SignalNode::print() {
  std::cerr << "   Signal number " << signalSerialNumber << "   constSignal = " << constSignal
            << "  Name: " << name << "  Value: " << static_cast<int>(value) << "\n";
}

SignalList::SignalList() : numberOfSignals(0), start(nullptr), end(nullptr) {}

SignalList::~SignalList() {
  std::cerr << "There are " << numberOfSignals << " signals.\n";
  // The nodes and names lie in blocks taken from storage, so they are not deleted one by one here.
  start = end = nullptr;
}

namespace {

// Blocks are mapped on their own, so that a released block's pages go back to
// the system at once instead of staying in the heap.
const long chainBlockRoom = 1 << 20;
const long chainAlignment = alignof(void *);

// A block starts with its header; the storage follows it.
struct BlockHeader {
  char *newer; // the next block taken, null for the newest
  long size;   // the whole block's bytes, header included
};
const long headerRoom =
    (sizeof(BlockHeader) + chainAlignment - 1) / chainAlignment * chainAlignment;

BlockHeader &headerOf(char *block) {
  return *reinterpret_cast<BlockHeader *>(block);
}

void unmapBlock(char *block) {
  munmap(block, static_cast<size_t>(headerOf(block).size));
}

} // namespace

BlockChain::BlockChain() : room(nullptr), roomLeft(0), oldest(nullptr), newest(nullptr) {}

BlockChain::~BlockChain() {
  releaseBlocksBefore(nullptr);
}

void *BlockChain::take(long bytes) {
  bytes = (bytes + chainAlignment - 1) / chainAlignment * chainAlignment;
  if (bytes > roomLeft) {
    const long blockSize = std::max(chainBlockRoom, bytes + headerRoom);
    void *mapped = mmap(nullptr, static_cast<size_t>(blockSize), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
      outOfMemory(static_cast<size_t>(blockSize));
    char *block = static_cast<char *>(mapped);
    headerOf(block) = {nullptr, blockSize};
    (newest ? headerOf(newest).newer : oldest) = block;
    newest = block;
    room = block + headerRoom;
    roomLeft = blockSize - headerRoom;
  }
  void *place = room;
  room += bytes;
  roomLeft -= bytes;
  return place;
}

void BlockChain::releaseBlocksBefore(const void *place) {
  const auto holds = [place](char *block) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(place);
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    return at >= start && at - start < static_cast<uintptr_t>(headerOf(block).size);
  };
  while (oldest && !(place && holds(oldest))) {
    char *next = headerOf(oldest).newer;
    unmapBlock(oldest);
    oldest = next;
  }
  if (!oldest) {
    newest = room = nullptr;
    roomLeft = 0;
  }
}

void SignalList::add(int number, SignalValue sv, const char *name, int constSpec) {
  const char *text = name ? name : anonymousText;
  const long length = static_cast<long>(std::strlen(text));
  // The node comes before its name, as the list is released in node order.
  void *place = storage.take(sizeof(SignalNode));
  char *copy = static_cast<char *>(storage.take(length + 1));
  std::memcpy(copy, text, length + 1);
  SignalNode *node = new (place) SignalNode{nullptr, number, copy, constSpec, sv};
  if (end)
    end->ptr = node;
  else
    start = node;
  end = node;
}

void SignalList::print() {
  for (SignalNode *node = start; node; node = node->ptr)
    node->print();
}

// Built before any other static object of the program, so that the constants
// hold serial numbers 0 and 1 even when a circuit declares signals statically.
__attribute__((init_priority(101))) const Signal Zero(1, 0u, "Zero");
// Objects of equal priority in one file are built in the order they are defined, so One must stay
// after Zero to get number 1. Bit 0 of its mask makes its level ONE.
__attribute__((init_priority(101))) const Signal One(1, 1u, "One");

} // namespace kirvan
