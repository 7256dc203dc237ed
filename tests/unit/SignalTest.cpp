// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Signals: declaring vectors registers numbered, named signals; the operators
// build handles over existing signals and register nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Ph1.h"
#include "Sim.h"
#include "TestNetlist.h"
#include "ssiPh1.h"

using namespace kirvan;

namespace {

// Checks how Signal handles relate to the signals registered in phaseOne->signalList. Declaring a
// handle appends numbered nodes to that list, while subscripts, sub, concatenation, replication,
// ranges and copies only rearrange existing serial numbers, so many tests end by checking that
// numberOfSignals counts the declarations alone. The tests on the fixture expect numbering to
// start at 0 in a list of their own, so the order of declarations inside a test fixes every
// expected number. Misuse that ends the program is observed through stopOf, and printed text by
// capturing standard error. The last tests exercise BlockChain, which hands out raw memory in
// pieces and can release its older blocks.
class SignalTest : public OwnCollectionTest {};

// Gives the handle's bits from bit 0 upwards, so the first element is the lowest bit. A handle of
// length 0 has a null serialNumber; null plus 0 is a valid empty range and yields an empty vector.
std::vector<int> serials(const Signal &s) {
  return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}

// The registered signals as "<serial> <name> <value> <const>" each.
std::vector<std::string> registered(const SignalList &list) {
  std::vector<std::string> nodes;
  // Follows the list from start through ptr to null, which is registration order. Values appear as
  // numbers: 0 ZERO, 1 UNINITIALIZED, 2 XXX, 3 HIZ, 4 ONE.
  for (const SignalNode *n = list.start; n; n = n->ptr)
    nodes.push_back(std::to_string(n->signalSerialNumber) + " " + n->name + " " +
                    std::to_string(n->value) + " " + std::to_string(n->constSignal));
  return nodes;
}

// Takes a plain function pointer, so a lambda passed here must capture nothing; the signal travels
// as the second argument instead.
std::string stderrOf(void (*write)(const Signal &), const Signal &s) {
  testing::internal::CaptureStderr();
  write(s);
  return testing::internal::GetCapturedStderr();
}

// A plain TEST rather than the fixture, because it looks at the list in which the global Zero and
// One were registered. They must hold serial numbers 0 and 1, ahead of any other signal.
TEST(Constants, ZeroAndOneComeFirst) {
  const SignalNode *zero = phaseOne->signalList.start;
  ASSERT_NE(zero, nullptr);
  const SignalNode *one = zero->ptr;
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(zero->signalSerialNumber, 0);
  EXPECT_STREQ(zero->name, "Zero[0]");
  EXPECT_EQ(zero->value, ZERO);
  EXPECT_EQ(zero->constSignal, 1);
  EXPECT_EQ(one->signalSerialNumber, 1);
  EXPECT_STREQ(one->name, "One[0]");
  EXPECT_EQ(one->value, ONE);
  EXPECT_EQ(one->constSignal, 1);
  EXPECT_EQ(serials(Zero), std::vector<int>({0}));
  EXPECT_EQ(serials(One), std::vector<int>({1}));
  EXPECT_STREQ(Zero.nameTag, "Zero");
  EXPECT_STREQ(One.nameTag, "One");
  EXPECT_EQ(Zero.constSignal, 1);
  EXPECT_EQ(One.constSignal, 1);
}

// d takes 0 to 3 and c continues at 4. A signal declared without a value starts as 1,
// UNINITIALIZED. The node of a one-bit signal is still called "c[0]", although the handle's own
// nameTag is plain "c".
TEST_F(SignalTest, DeclaringRegistersConsecutiveNamedSignals) {
  Signal d(4, "d");
  Signal c(1, "c");
  EXPECT_EQ(d.length, 4);
  EXPECT_EQ(serials(d), std::vector<int>({0, 1, 2, 3}));
  EXPECT_EQ(serials(c), std::vector<int>({4}));
  EXPECT_EQ(d.constSignal, 0);
  EXPECT_STREQ(c.nameTag, "c");
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 5);
  EXPECT_EQ(registered(phaseOne->signalList),
            std::vector<std::string>(
                {"0 d[0] 1 0", "1 d[1] 1 0", "2 d[2] 1 0", "3 d[3] 1 0", "4 c[0] 1 0"}));
  EXPECT_EQ(phaseOne->signalList.end->signalSerialNumber, 4);
}

TEST_F(SignalTest, HandlesCopyTheNameTheyAreGiven) {
  // A name made in a loop, as students write it: the text is gone (and its
  // room reused) before the handle is used.
  std::vector<Signal> handles;
  for (int i = 0; i < 3; i++) {
    std::string name = "bus" + std::to_string(i) + std::string(40, '_');
    // The third handle has length 0: it registers no signal but must keep its name all the same.
    // Growing the vector may also relocate the earlier handles, so their names have to survive
    // that too.
    handles.emplace_back(i == 2 ? 0 : 2, name.c_str());
    // Overwrites the characters in place, as the length is unchanged. A handle that had kept the
    // pointer would now show '#' signs.
    name.assign(name.size(), '#');
  }
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(std::string(handles[i].nameTag), "bus" + std::to_string(i) + std::string(40, '_'));
  // The registered node needs its own copy of the text as well, here with the bit's index
  // appended.
  EXPECT_EQ(phaseOne->signalList.start->name, "bus0" + std::string(40, '_') + "[0]");
}

// The value and the constant flag are independent arguments: v starts at XXX without being
// constant, h is a constant HIZ. Both bits of v get the same value.
TEST_F(SignalTest, InitialValueAndConstantFlag) {
  Signal v(2, XXX, 0, "v");
  Signal h(1, HIZ, 1, "h");
  EXPECT_EQ(v.constSignal, 0);
  EXPECT_EQ(h.constSignal, 1);
  EXPECT_EQ(registered(phaseOne->signalList),
            std::vector<std::string>({"0 v[0] 2 0", "1 v[1] 2 0", "2 h[0] 3 1"}));
}

TEST_F(SignalTest, MaskDeclaresConstants) {
  // Bit i of the mask sets signal i: 5 is binary 101, so k[0] and k[2] are ONE (4) and k[1] is
  // ZERO (0). The unsigned suffix marks the argument as a mask, and a mask makes the signals
  // constant without a flag.
  Signal k(3, 5u, "k");
  EXPECT_EQ(k.constSignal, 1);
  EXPECT_EQ(registered(phaseOne->signalList),
            std::vector<std::string>({"0 k[0] 4 1", "1 k[1] 0 1", "2 k[2] 4 1"}));
}

TEST_F(SignalTest, MaskBitsRepeatEveryThirtyTwoBits) {
  Signal w(34, 0x80000001u, "w");
  const SignalNode *n = phaseOne->signalList.start;
  std::string levels;
  for (; n; n = n->ptr)
    levels += n->value == ONE ? '1' : '0';
  // The string runs from bit 0 upwards. Mask bits 0 and 31 give the ones at positions 0 and 31;
  // position 32 starts the mask again and is 1, position 33 repeats mask bit 1 and is 0.
  EXPECT_EQ(levels, "1000000000000000000000000000000110");
}

TEST_F(SignalTest, EmptyDeclarationRegistersNothing) {
  Signal none(0, "UnNamed");
  EXPECT_EQ(none.length, 0);
  EXPECT_EQ(none.serialNumber, nullptr);
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 0);
  EXPECT_EQ(phaseOne->signalList.start, nullptr);
  EXPECT_EQ(phaseOne->signalList.end, nullptr);
}

// Without a name the nodes get no index, so both are called "Annon". Subscripting the handle does
// add one, giving "Annon[1]".
TEST_F(SignalTest, NullNameIsAnnon) {
  Signal a(2, nullptr);
  EXPECT_STREQ(a.nameTag, "Annon");
  EXPECT_EQ(registered(phaseOne->signalList),
            std::vector<std::string>({"0 Annon 1 0", "1 Annon 1 0"}));
  Signal bit = a[1];
  EXPECT_STREQ(bit.nameTag, "Annon[1]");
}

TEST_F(SignalTest, TheFirstDeclaringHandleCreatesTheNetlist) {
  // The capture keeps whatever is written while netlists are deleted and created out of the test
  // output; the text is dropped at the end.
  testing::internal::CaptureStderr();
  delete phaseOne;
  phaseOne = nullptr;
  Signal s(1, "s");
  ASSERT_NE(phaseOne, nullptr);
  EXPECT_EQ(serials(s), std::vector<int>({0}));
  delete phaseOne;
  phaseOne = nullptr;
  // Even a handle of length 0, which registers no signal, has to bring the netlist into being.
  Signal empty(0, "UnNamed");
  EXPECT_NE(phaseOne, nullptr);
  testing::internal::GetCapturedStderr();
}

TEST_F(SignalTest, Subscript) {
  Signal d(4, "d");
  Signal c(1, "c");
  Signal d0 = d[0];
  Signal d3 = d[3];
  // Subscripting a one-bit signal keeps the bare name "c" instead of adding "[0]", yet the result
  // holds its own copy of the text, hence the pointer comparison that follows.
  Signal c0 = c[0];
  EXPECT_EQ(serials(d0), std::vector<int>({0}));
  EXPECT_EQ(serials(d3), std::vector<int>({3}));
  EXPECT_STREQ(d0.nameTag, "d[0]");
  EXPECT_STREQ(d3.nameTag, "d[3]");
  EXPECT_STREQ(c0.nameTag, "c");
  EXPECT_NE(c0.nameTag, c.nameTag);
  Signal k(2, 3u, "k");
  EXPECT_EQ(k[1].constSignal, 1);
  // The declarations account for 4 + 1 + 2 signals; the subscripts added none. A selected bit
  // inherits the constant flag, as k[1] shows.
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 7);
}

// The circuit's place comes with the selection (operator[] and sub take it
// by default from the expression's line, which tests/e2e/mistakes.test.sh checks).
TEST_F(SignalTest, BadSelectionStopsNamingTheCircuitsLine) {
  Signal d(4, "d");
  Signal none(0, "none");
  const SourcePlace at("circuit.cpp", 12);
  // Each row runs one bad selection. The text expected on standard error is message followed
  // directly by location.
  struct Row {
    std::function<void()> select;
    const char *message, *location;
  };
  const Row rows[] = {
      {[&] { d[BitNumber(4, at)]; },
       "Signal :: operator[] subscript out of range--\n  -- Signal = d sub = 4\n",
       "circuit.cpp:12: error: bit out of range at d: d has 4 bits, d[0] to d[3]; there is no "
       "d[4]\n"},
      {[&] { d[BitNumber(-1, at)]; },
       "Signal :: operator[] subscript out of range--\n  -- Signal = d sub = -1\n",
       "circuit.cpp:12: error: bit out of range at d: d has 4 bits, d[0] to d[3]; there is no "
       "d[-1]\n"},
      {[&] { none[BitNumber(0, at)]; },
       "Signal :: operator[] subscript out of range--\n  -- Signal = none sub = 0\n",
       "circuit.cpp:12: error: bit out of range at none: none has no bits (declared with length "
       "0); there is no none[0]\n"},
      {[&] { d.sub(4, 1, at); }, "Signal member sub(int,int)--bad range: 4,1\nSource length = 4\n",
       "circuit.cpp:12: error: bit out of range at d: d has 4 bits, d[0] to d[3]; sub(4, 1) "
       "reaches past them\n"},
      {[&] { d.sub(0, -1, at); },
       "Signal member sub(int,int)--bad range: 0,-1\nSource length = 4\n",
       "circuit.cpp:12: error: bit out of range at d: d has 4 bits, d[0] to d[3]; sub(0, -1) "
       "reaches past them\n"},
  };
  // The program must end with status 1 after writing both texts, in that order and with nothing
  // else between or after them.
  for (const Row &row : rows)
    EXPECT_EQ(stopOf(row.select), (ProgramStop{1, std::string(row.message) + row.location}));
  // The counterpart: the highest valid bit does not stop the program, which stopOf reports as
  // status -1 with empty text.
  EXPECT_EQ(stopOf([&] { d[3]; }), (ProgramStop{-1, ""}));
}

// bits lists the expected serial numbers from bit 0 of the result upwards.
struct SubCase {
  int start, end;
  std::vector<int> bits;
};

TEST_F(SignalTest, SubPreservesOrderDownwardsAndReversesUpwards) {
  Signal v(8, "v");
  // v is the only declaration, so its serial numbers equal its bit indices. The second argument
  // always becomes bit 0 of the result: sub(7, 4) gives 4, 5, 6, 7 and sub(4, 7) gives 7, 6, 5, 4.
  // Equal arguments select a single bit.
  const SubCase cases[] = {
      {7, 4, {4, 5, 6, 7}}, {4, 7, {7, 6, 5, 4}}, {3, 1, {1, 2, 3}},
      {1, 3, {3, 2, 1}},    {2, 2, {2}},          {7, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const SubCase &c : cases) {
    Signal part = v.sub(c.start, c.end);
    EXPECT_EQ(serials(part), c.bits) << c.start << "," << c.end;
    EXPECT_STREQ(part.nameTag, "v");
    EXPECT_NE(part.nameTag, v.nameTag);
  }
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 8);
}

TEST_F(SignalTest, ConcatenationPutsTheRightOperandLow) {
  Signal a(2, "a");
  Signal b(3, 0u, "b");
  // The parentheses are needed: without them the comma would separate two declarators instead of
  // calling the operator. a holds 0 and 1, b holds 2 to 4, and the right operand fills the low
  // bits, giving 2, 3, 4, 0, 1.
  Signal ab = (a, b);
  EXPECT_EQ(ab.length, 5);
  EXPECT_EQ(serials(ab), std::vector<int>({2, 3, 4, 0, 1}));
  EXPECT_STREQ(ab.nameTag, "a,b");
  EXPECT_EQ(ab.constSignal, 0);
  Signal ba = (b, a);
  // The flag follows the left operand: (a, b) is not constant though b is, while (b, a) is.
  EXPECT_EQ(ba.constSignal, 1);
  EXPECT_EQ(serials((ab, ab)[0]), std::vector<int>({2}));
  Signal none(0, "UnNamed");
  Signal same = (a, none);
  EXPECT_EQ(serials(same), std::vector<int>({0, 1}));
  EXPECT_STREQ(same.nameTag, "a,UnNamed");
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 5);
}

// Short handles keep their bits and name inside themselves, long ones on the
// heap; widths and name lengths on both sides of that limit, copied and joined.
TEST_F(SignalTest, HandlesOfEveryWidthAndNameLengthKeepTheirBitsAndNames) {
  for (int width : {1, 2, 8, 11, 12, 13, 40, 300}) {
    for (int nameLength : {1, 8, 30, 60}) {
      const std::string name(nameLength, 'q');
      Signal v(width, name.c_str());
      Signal copy(v);
      Signal joined = (v, copy);
      // The top bit of the joined handle is the top bit of its left operand, v. Since joined has
      // at least two bits, even for width 1, its subscript always appends an index to the name.
      const Signal top = joined[2 * width - 1];
      SCOPED_TRACE("width " + std::to_string(width) + ", name " + name);
      EXPECT_EQ(serials(copy), serials(v));
      EXPECT_STREQ(copy.nameTag, name.c_str());
      ASSERT_EQ(joined.length, 2 * width);
      EXPECT_EQ(joined.serialNumber[0], v.serialNumber[0]);
      EXPECT_EQ(joined.serialNumber[2 * width - 1], v.serialNumber[width - 1]);
      EXPECT_EQ(std::string(joined.nameTag), name + "," + name);
      EXPECT_EQ(std::string(top.nameTag),
                name + "," + name + "[" + std::to_string(2 * width - 1) + "]");
      EXPECT_EQ(serials(top), std::vector<int>({v.serialNumber[width - 1]}));
    }
  }
}

TEST_F(SignalTest, Replication) {
  Signal x(2, "x");
  Signal three = 3 * x;
  // The bit pattern repeats whole, 0, 1, 0, 1, 0, 1, rather than bit by bit. The name stays "x"
  // without the count.
  EXPECT_EQ(serials(three), std::vector<int>({0, 1, 0, 1, 0, 1}));
  EXPECT_STREQ(three.nameTag, "x");
  EXPECT_EQ(three.constSignal, 0);
  Signal none = 0 * x;
  EXPECT_EQ(none.length, 0);
  EXPECT_EQ(none.serialNumber, nullptr);
  Signal k(1, 1u, "k");
  EXPECT_EQ((2 * k).constSignal, 1);
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 3);
}

TEST_F(SignalTest, NegativeReplicationStopsTheProgram) {
  Signal x(2, "x");
  EXPECT_EQ(stopOf([&] { -1 * x; }),
            (ProgramStop{1, "Signal operator*: negative replication count -1 for Signal = x\n"}));
}

// The operator spans serial numbers, not the bits of one vector, with the right operand as bit 0.
// v holds 0 to 7 and w holds 8 and 9, so w[1] - v[6] runs from 6 to 9 across both signals. The
// result takes the left operand's name.
TEST_F(SignalTest, RangeOfSerialNumbers) {
  Signal v(8, "v");
  Signal w(2, "w");
  EXPECT_EQ(serials(v[7] - v[0]), serials(v));
  EXPECT_EQ(serials(v[0] - v[7]), std::vector<int>({7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(serials(w[1] - v[6]), std::vector<int>({6, 7, 8, 9}));
  EXPECT_EQ(serials(v[3] - v[3]), std::vector<int>({3}));
  Signal range = v[2] - v[0];
  EXPECT_STREQ(range.nameTag, "v[2]");
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 10);
}

// Each side is tested on its own, because a check of only one operand would let the other case
// through.
TEST_F(SignalTest, RangeNeedsOneBitOperands) {
  Signal v(8, "v");
  const ProgramStop notOneBit{1, "Error--operator - arguments are not length = 1.\n"};
  EXPECT_EQ(stopOf([&] { v - v[0]; }), notOneBit);
  EXPECT_EQ(stopOf([&] { v[0] - v; }), notOneBit);
}

// "b = a;" would connect nothing: it does not compile (tests/e2e/assignment.test.sh
// shows what the compiler tells a student).
static_assert(!std::is_copy_assignable<Signal>::value, "a Signal handle is never assigned");

// Equal contents at different addresses show that bits and name are copied, not shared; the
// constant flag comes along, and no signal is registered.
TEST_F(SignalTest, CopyIsIndependent) {
  Signal k(2, 2u, "k");
  Signal copy(k);
  EXPECT_EQ(serials(copy), serials(k));
  EXPECT_NE(copy.serialNumber, k.serialNumber);
  EXPECT_STREQ(copy.nameTag, "k");
  EXPECT_NE(copy.nameTag, k.nameTag);
  EXPECT_EQ(copy.constSignal, 1);
  EXPECT_EQ(phaseOne->signalList.numberOfSignals, 2);
}

TEST_F(SignalTest, PrintListsTheBitsFromTheTop) {
  Signal d(4, "d");
  std::ostringstream expected;
  // The output contains the handle's address, so the expected text is built at run time from the
  // same object. Bits are listed highest first, with a space after the last one.
  expected << "Signal.print() this=" << static_cast<const void *>(&d)
           << " nameTag=d constSignal=0 length=4, numbered:\n     3 2 1 0 \n";
  EXPECT_EQ(stderrOf([](const Signal &s) { s.print(); }, d), expected.str());
}

TEST_F(SignalTest, SignalListPrintsEveryNode) {
  Signal d(2, "d");
  Signal k(1, 1u, "k");
  testing::internal::CaptureStderr();
  phaseOne->signalList.print();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "   Signal number 0   constSignal = 0  Name: d[0]  Value: 1\n"
            "   Signal number 1   constSignal = 0  Name: d[1]  Value: 1\n"
            "   Signal number 2   constSignal = 1  Name: k[0]  Value: 4\n");
}

TEST(SaySignalValue, NamesEveryLevel) {
  // 5 and 7 match none of the five levels and must reach the fallback text. No line end is written
  // after a name.
  const std::pair<int, const char *> names[] = {
      {ZERO, "ZERO"},      {UNINITIALIZED, "UNINITIALIZED"},
      {XXX, "XXX"},        {HIZ, "HIZ"},
      {ONE, "ONE"},        {5, "NOT A SIGNAL"},
      {7, "NOT A SIGNAL"},
  };
  for (const auto &[value, name] : names) {
    testing::internal::CaptureStderr();
    saySignalValue(static_cast<SignalValue>(value));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), name);
  }
}

// Pieces of every size, some larger than a whole block, stay aligned, apart
// and intact while later pieces are taken.
TEST(BlockChain, PiecesStayAlignedApartAndIntact) {
  BlockChain chain;
  std::vector<std::pair<unsigned char *, long>> pieces;
  for (long bytes : {1L, 7L, 8L, 13L, 4096L, 65535L, 65536L, 200000L, 3L, 1L << 20, 24L}) {
    auto *piece = static_cast<unsigned char *>(chain.take(bytes));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % alignof(void *), 0u) << bytes;
    // Each piece is filled with its own number, counted from 1, so an overlap with a later piece
    // shows up as a wrong count in the final loop, once everything has been taken.
    std::fill(piece, piece + bytes, static_cast<unsigned char>(pieces.size() + 1));
    pieces.push_back({piece, bytes});
  }
  for (size_t i = 0; i < pieces.size(); i++) {
    const auto [piece, bytes] = pieces[i];
    EXPECT_EQ(std::count(piece, piece + bytes, static_cast<unsigned char>(i + 1)), bytes) << i;
  }
}

// Giving back the blocks before a piece keeps that piece and every later one
// intact (a wrongly released block would fault on reading it), and the chain
// goes on taking after a release and after giving everything back.
TEST(BlockChain, ReleasingBlocksBeforeAPieceKeepsItAndTheLaterOnes) {
  BlockChain chain;
  const long bytes = 100000; // about ten pieces to a block
  std::vector<unsigned char *> pieces;
  for (int i = 0; i < 60; i++) {
    pieces.push_back(static_cast<unsigned char *>(chain.take(bytes)));
    std::fill(pieces.back(), pieces.back() + bytes, static_cast<unsigned char>(i + 1));
  }
  // The indices must ascend, since a piece before one already kept may be gone. 0 has no earlier
  // piece to give up, 25 and 26 are neighbours, and 59 keeps only the last piece.
  for (size_t keep : {size_t{0}, size_t{25}, size_t{26}, size_t{59}}) {
    chain.releaseBlocksBefore(pieces[keep]);
    for (size_t i = keep; i < pieces.size(); i++)
      ASSERT_EQ(std::count(pieces[i], pieces[i] + bytes, static_cast<unsigned char>(i + 1)), bytes)
          << "kept from " << keep << ", piece " << i;
  }
  auto *later = static_cast<unsigned char *>(chain.take(bytes));
  std::fill(later, later + bytes, 0xee);
  // Piece 59 was filled with 60; a new piece laid over it would have left 0xee there.
  EXPECT_EQ(std::count(pieces[59], pieces[59] + bytes, 60), bytes);
  // Null gives back every block, so none of the earlier pointers may be read after this.
  chain.releaseBlocksBefore(nullptr);
  auto *fresh = static_cast<unsigned char *>(chain.take(8));
  std::fill(fresh, fresh + 8, 0x5a);
  EXPECT_EQ(std::count(fresh, fresh + 8, 0x5a), 8);
}

} // namespace
