// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Registration of the medium-scale blocks: evaluator, label, icon, the order
// of every pin group, parameters; and every length error, which is written,
// counted, and still leaves the component registered.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "iconData.h"
#include "msiPh1.h"
#include "msiRT.h"

using namespace kirvan;

namespace {

// Index 0 is bit 0 of the signal, so the list runs from the low end up; a signal of length 0 gives
// an empty list.
std::vector<int> serials(const Signal &s) {
  return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}

// The first signal named takes the lowest pins. That is the reverse of the way the evaluator tests
// join signals, where (b, a) puts a at the low end.
std::vector<int> concatenated(std::initializer_list<const Signal *> lowFirst) {
  std::vector<int> all;
  for (const Signal *s : lowFirst)
    for (int serial : serials(*s))
      all.push_back(serial);
  return all;
}

// An empty group gives an empty list without its pointer being used.
std::vector<int> pins(int n, const int *p) {
  return n > 0 ? std::vector<int>(p, p + n) : std::vector<int>();
}

// The pin groups a registration is expected to have, bit 0 first.
struct Pins {
  std::vector<int> data, control, out;
};

// One block type with what its registration must show. place both constructs the block and records
// the expected pins, because the serial numbers can only be read while its local signals exist;
// they are copied into Pins before it returns.
struct Kind {
  const char *decal;
  void (*evaluate)(int);
  std::function<void(const SD &, Pins &)> place;
};

// The table is built at the first call and shared by the tests that walk through it. The lengths
// in it fit each constructor, so a kind added here must register without any fatal diagnostic.
const std::vector<Kind> &kinds() {
  static const std::vector<Kind> all = {
      {"Adder", adder,
       [](const SD &sd, Pins &p) {
         Signal in(6, "in"), out(3, "out");
         // The input holds both operands, so its length is twice the output's: 6 bits for a width
         // of 3, the number later found as the adder's parameter.
         Adder(sd, in, out);
         p = {serials(in), {}, serials(out)};
       }},
      {"Increment", increment,
       [](const SD &sd, Pins &p) {
         Signal in(3, "in"), out(3, "out");
         Increment(sd, in, out);
         p = {serials(in), {}, serials(out)};
       }},
      {"Counter", counter,
       [](const SD &sd, Pins &p) {
         Signal in(2, "in"), out(4, "out");
         Counter(sd, in, out);
         p = {serials(in), {}, serials(out)};
       }},
      {"Gate", gate,
       [](const SD &sd, Pins &p) {
         Signal in(2, "in"), out(1, "out");
         Gate(sd, in, out);
         p = {serials(in), {}, serials(out)};
       }},
      {"Mux", mux,
       [](const SD &sd, Pins &p) {
         Signal select(2, "select"), in(8, "in"), out(2, "out");
         // Two select bits choose among four groups as wide as the output, so the data input has 4
         // * 2 = 8 bits. The select bits are the control pins.
         Mux(sd, select, in, out);
         p = {serials(in), serials(select), serials(out)};
       }},
      {"Decoder", decoder,
       [](const SD &sd, Pins &p) {
         Signal enable(1, "enable"), address(2, "address"), out(4, "out");
         Decoder(sd, enable, address, out);
         // The address goes to the data pins and only the enable to the control pins; two address
         // bits need 2^2 = 4 outputs.
         p = {serials(address), serials(enable), serials(out)};
       }},
      {"Encoder", encoder,
       [](const SD &sd, Pins &p) {
         Signal in(4, "in"), code(2, "code"), valid(1, "valid");
         Encoder(sd, in, code, valid);
         // Both results share one output group, with the code at the low end and valid above it:
         // pins 0 and 1 are the code, pin 2 is valid.
         p = {serials(in), {}, concatenated({&code, &valid})};
       }},
      {"Dff", dff,
       [](const SD &sd, Pins &p) {
         Signal in(4, "in"), q(1, "q");
         Dff(sd, in, q);
         p = {serials(in), {}, serials(q)};
       }},
      {"Jkff", jkff,
       [](const SD &sd, Pins &p) {
         Signal in(5, "in"), out(2, "out");
         Jkff(sd, in, out);
         p = {serials(in), {}, serials(out)};
       }},
      {"Register", enabledRegister,
       [](const SD &sd, Pins &p) {
         Signal enable(1, "enable"), write(1, "write"), in(3, "in"), out(3, "out");
         Register(sd, enable, write, in, out);
         // The pin order is not the argument order: write is control pin 0 and enable control pin
         // 1, although enable is passed first.
         p = {serials(in), concatenated({&write, &enable}), serials(out)};
       }},
      {"BitAddrReg", bitAddressibleRegister,
       [](const SD &sd, Pins &p) {
         Signal clear(1, "clear"), set(1, "set"), enable(1, "enable"), write(1, "write");
         Signal bitIn(1, "bitIn"), wa(2, "wa"), ra(2, "ra"), bitOut(1, "bitOut"), reg(4, "reg");
         BitAddressibleRegister(sd, clear, set, enable, write, bitIn, wa, ra, bitOut, reg);
         // Data pins 0 and 1 are the read address, 2 and 3 the write address, and 4 is bitIn.
         // Control pins 0 to 3 are write, enable, set and clear, the reverse of the arguments. The
         // outputs are the register bits, then bitOut. The evaluator relies on this order, and its
         // tests write their levels by it.
         p = {concatenated({&ra, &wa, &bitIn}), concatenated({&write, &enable, &set, &clear}),
              concatenated({&reg, &bitOut})};
       }},
      {"Stderr", _stderr,
       [](const SD &sd, Pins &p) {
         Signal in(10, "in");
         Stderr(sd, in);
         // This block has no outputs, and its strobe and enable are part of the one data input, so
         // the control group is empty too.
         p = {serials(in), {}, {}};
       }},
      {"IntOut", intOut,
       [](const SD &sd, Pins &p) {
         Signal control(2, "control"), data(5, "data");
         IntOut(sd, control, data);
         // The control signal comes first in the call but makes up the control group, not the
         // start of the data pins.
         p = {serials(data), serials(control), {}};
       }},
      {"HexOut", hexOut,
       [](const SD &sd, Pins &p) {
         Signal control(2, "control"), data(5, "data");
         HexOut(sd, control, data);
         p = {serials(data), serials(control), {}};
       }},
  };
  return all;
}

class MsiPh1Test : public testing::Test {
protected:
  std::string messages;
  // A test may call this many times without a teardown in between; messages then serves for the
  // latest build, and tests read it right after the call.
  void place(const std::function<void()> &netlist) { buildTestNetlist(netlist, &messages); }
  void TearDown() override { tearDownTestNetlist(); }
};

TEST_F(MsiPh1Test, EveryKindRegistersItsEvaluatorLabelIconAndPins) {
  for (const Kind &k : kinds()) {
    Pins expected;
    // expected is filled by reference while the netlist is being built, so it can be compared only
    // after place() has returned.
    place([&] { k.place(SD("3c"), expected); });
    EXPECT_EQ(lastFatalDiagnosticCount, 0) << k.decal << "\n" << messages;
    // This stops the test at once, because the checks below read entry 0 of the tables.
    ASSERT_EQ(phaseTwo->numberOfComponents, 1) << k.decal;
    EXPECT_EQ(phaseTwo->logicEvaluate[0], k.evaluate) << k.decal;
    EXPECT_STREQ(phaseTwo->decal[0], k.decal);
    EXPECT_STREQ(phaseTwo->rcpos[0], "3c");
    // The icon is compared by address. circleIcon has the same contents as rectIcon, so comparing
    // vertices could not tell the two apart.
    EXPECT_EQ(phaseTwo->iconArrays[0], rectIcon) << k.decal;
    EXPECT_EQ(phaseTwo->drawDynamic[0], nullptr) << k.decal;
    EXPECT_EQ(phaseTwo->xEventTriggered[0], nullptr) << k.decal;
    EXPECT_EQ(phaseTwo->heapQueueEventTriggered[0], nullptr) << k.decal;
    EXPECT_EQ(phaseTwo->secondaryEvaluate[0].s, nullptr) << k.decal;
    EXPECT_EQ(phaseTwo->outputOverloadable[0], 0) << k.decal;
    EXPECT_EQ(phaseTwo->selfActivating[0], 0) << k.decal;
    // Each pin group is compared as a list, so a wrong length, a wrong signal and a swapped order
    // all show up.
    EXPECT_EQ(pins(phaseTwo->numberOfDataInputs[0], phaseTwo->dataInputs[0]), expected.data)
        << k.decal;
    EXPECT_EQ(pins(phaseTwo->numberOfControlInputs[0], phaseTwo->controlInputs[0]),
              expected.control)
        << k.decal;
    EXPECT_EQ(pins(phaseTwo->numberOfOutputs[0], phaseTwo->outputs[0]), expected.out) << k.decal;
    EXPECT_EQ(phaseTwo->numberOfByteParameters[0], 0) << k.decal;
    EXPECT_EQ(phaseTwo->numberOfInternal32BitVariables[0], 0) << k.decal;
    EXPECT_EQ(phaseTwo->numberOfInternal16BitVariables[0], 0) << k.decal;
    EXPECT_EQ(phaseTwo->numberOfInternal8BitVariables[0], 0) << k.decal;
    // Only the adder keeps a parameter: its width.
    const bool isAdder = k.evaluate == adder;
    // The count has to be right before the parameter is read in the adder's case, hence the
    // assertion that ends the test.
    ASSERT_EQ(phaseTwo->numberOfIntegerParameters[0], isAdder ? 1 : 0) << k.decal;
    if (isAdder) {
      EXPECT_EQ(phaseTwo->integerParameters[0][0], 3);
    }
  }
}

TEST_F(MsiPh1Test, ADesignationsOwnLabelReplacesTheDefault) {
  for (const Kind &k : kinds()) {
    Pins expected;
    place([&] { k.place(SD("3c", "mine"), expected); });
    EXPECT_STREQ(phaseTwo->decal[0], "mine");
  }
}

// A netlist with lengths that do not fit. written may hold more than one line, since some
// constructors check several conditions and report each; count then gives one per line.
struct LengthError {
  std::function<void()> netlist;
  std::string written; // the lines the constructor writes
  int count;           // fatal diagnostics it counts
};

TEST_F(MsiPh1Test, LengthErrorsAreWrittenCountedAndStillRegistered) {
  // Without a label, the messages that print one show two blanks before "at", as in "Adder  at
  // 2b". Messages that name the block with parentheses, such as "Counter()", leave the label out
  // even when there is one.
  const SD at("2b");
  const SD labelled("2b", "L");
  // Several cases sit where the arithmetic alone would pass. A Mux with 31 select bits and empty
  // data and output has 0 = 0 * 2^31, and a Decoder with 32 address bits has 2^32, which is 0 when
  // cut to 32 bits and so equals its empty output. Both must still be reported.
  const std::vector<LengthError> errors = {
      {[&] { Adder(labelled, Signal(5, "i"), Signal(3, "o")); },
       "I/O length error--Adder L at 2b dataIn.length = 5 out.length = 3\n", 1},
      {[&] { Adder(at, Signal(4, "i"), Signal(3, "o")); },
       "I/O length error--Adder  at 2b dataIn.length = 4 out.length = 3\n", 1},
      {[&] { Increment(at, Signal(2, "i"), Signal(3, "o")); },
       "I/O length error--Increment() at 2b in.length = 2 out.length = 3 in.length should be at "
       "least out.length.\n",
       1},
      {[&] { Counter(labelled, Signal(1, "i"), Signal(3, "o")); },
       "I/O length error--Counter() at 2b in.length = 1 should be at least 2.\n", 1},
      {[&] { Gate(at, Signal(3, "i"), Signal(1, "o")); },
       "I/O length error--Gate() at 2b in.length = 3 out.length = 1 should be 2 & 1.\n", 1},
      {[&] { Gate(at, Signal(2, "i"), Signal(2, "o")); },
       "I/O length error--Gate() at 2b in.length = 2 out.length = 2 should be 2 & 1.\n", 1},
      {[&] { Mux(at, Signal(2, "s"), Signal(7, "i"), Signal(2, "o")); },
       "I/O length error--Mux  at 2b dataIn.length = 7 controlIn.length = 2 out.length = 2\n", 1},
      {[&] { Mux(labelled, Signal(31, "s"), Signal(0, "UnNamed"), Signal(0, "UnNamed")); },
       "I/O length error--Mux L at 2b dataIn.length = 0 controlIn.length = 31 out.length = 0\n", 1},
      {[&] { Decoder(at, Signal(1, "e"), Signal(2, "a"), Signal(3, "o")); },
       "I/O length error--Decoder  at 2b dataIn.length = 2 controlIn.length = 1 out.length = 3\n",
       1},
      {[&] { Decoder(labelled, Signal(2, "e"), Signal(1, "a"), Signal(2, "o")); },
       "I/O length error--Decoder L at 2b dataIn.length = 1 controlIn.length = 2 out.length = 2\n",
       1},
      {[&] { Decoder(at, Signal(1, "e"), Signal(32, "a"), Signal(0, "UnNamed")); },
       "I/O length error--Decoder  at 2b dataIn.length = 32 controlIn.length = 1 out.length = 0\n",
       1},
      {[&] { Encoder(at, Signal(5, "i"), Signal(2, "o"), Signal(1, "v")); },
       "I/O length error--Encoder  at 2b dataIn.length = 5 out.length = 2 valid.length = 1\n", 1},
      {[&] { Encoder(labelled, Signal(4, "i"), Signal(2, "o"), Signal(0, "UnNamed")); },
       "I/O length error--Encoder L at 2b dataIn.length = 4 out.length = 2 valid.length = 0\n", 1},
      {[&] { Dff(at, Signal(3, "i"), Signal(1, "o")); },
       "I/O length error--Dff() at 2b in.length = 3 out.length = 1 should be 4 & 1.\n", 1},
      {[&] { Jkff(labelled, Signal(5, "i"), Signal(1, "o")); },
       "I/O length error--Jkff() at 2b in.length = 5 out.length = 1 should be 5 & 2.\n", 1},
      {[&] { Register(labelled, Signal(1, "e"), Signal(1, "w"), Signal(3, "i"), Signal(2, "o")); },
       "I/O lengths mismatch for Register L at 2b dataIn.length = 3 write.length = 1 "
       "enable.length = 1 out.length = 2\n",
       1},
      {[&] { Register(at, Signal(2, "e"), Signal(1, "w"), Signal(2, "i"), Signal(2, "o")); },
       "I/O lengths mismatch for Register  at 2b dataIn.length = 2 write.length = 1 "
       "enable.length = 2 out.length = 2\n",
       1},
      {[&] {
         // One single-bit signal stands for the pins that are not under test, as only lengths
         // count here. The two-bit write is the single fault: the addresses agree, and 2^2 = 4
         // register bits fit them.
         Signal one(1, "b");
         BitAddressibleRegister(labelled, one, one, one, Signal(2, "w"), one, Signal(2, "wa"),
                                Signal(2, "ra"), one, Signal(4, "r"));
       },
       "Signal length error for AddressibleRegister L at 2b clear, set, enable, write, bitIn or "
       "bitOut more than a single bit.\n",
       1},
      {[&] {
         // The 8 register bits fit the read address of 3 bits, but the write address has only 2,
         // so agreement with one address is not enough.
         Signal one(1, "b");
         BitAddressibleRegister(at, one, one, one, one, one, Signal(2, "wa"), Signal(3, "ra"), one,
                                Signal(8, "r"));
       },
       "Signal length error for AddressibleRegister  at 2b Read/Write Address or Output lengths "
       "do not agree.\n",
       1},
      {[&] {
         // Two independent faults: bitOut is empty, and 3 register bits do not match 2^2 = 4. The
         // first must not keep the second from being reported.
         Signal one(1, "b");
         BitAddressibleRegister(at, one, one, one, one, one, Signal(2, "wa"), Signal(2, "ra"),
                                Signal(0, "UnNamed"), Signal(3, "r"));
       },
       "Signal length error for AddressibleRegister  at 2b clear, set, enable, write, bitIn or "
       "bitOut more than a single bit.\n"
       "Signal length error for AddressibleRegister  at 2b Read/Write Address or Output lengths "
       "do not agree.\n",
       2},
      {[&] { Stderr(at, Signal(8, "i")); },
       "I/O length error--Stderr() at 2b in.length = 8 should be 10.\n", 1},
      {[&] { IntOut(labelled, Signal(1, "c"), Signal(8, "d")); },
       "I/O length error--IntOut() at 2b control.length = 1 should be 2.\n", 1},
      {[&] { IntOut(at, Signal(2, "c"), Signal(65, "d")); },
       "I/O length error--IntOut() at 2b data.length = 65 should be at most 64.\n", 1},
      {[&] { IntOut(at, Signal(3, "c"), Signal(65, "d")); },
       "I/O length error--IntOut() at 2b control.length = 3 should be 2.\n"
       "I/O length error--IntOut() at 2b data.length = 65 should be at most 64.\n",
       2},
      {[&] { HexOut(at, Signal(0, "UnNamed"), Signal(80, "d")); },
       "I/O length error--HexOut() at 2b control.length = 0 should be 2.\n", 1},
  };
  for (const LengthError &e : errors) {
    place(e.netlist);
    // Only the beginning is compared, since the build may write further messages after the
    // constructor's. The location lines are removed first so that the expected text does not
    // depend on them.
    EXPECT_EQ(withoutLocationLines(messages).substr(0, e.written.size()), e.written);
    EXPECT_EQ(lastFatalDiagnosticCount, e.count) << e.written;
    // A component with wrong lengths still takes its place in the tables; the count of fatal
    // diagnostics is what marks the failure.
    EXPECT_EQ(phaseTwo->numberOfComponents, 1) << e.written;
  }
}

TEST_F(MsiPh1Test, LengthsThatFitAreAccepted) {
  const SD at("2b");
  // Lengths at or near the edge of what is allowed. An empty select or address still means 2^0 = 1
  // choice: the Mux then has one group of 2 bits, and the Encoder one input with no code bits.
  // Increment takes more input than output, and IntOut goes up to 64 bits.
  const std::vector<std::function<void()>> fitting = {
      [&] { Increment(at, Signal(4, "i"), Signal(3, "o")); },
      [&] { Counter(at, Signal(3, "i"), Signal(1, "o")); },
      [&] { Mux(at, Signal(0, "UnNamed"), Signal(2, "i"), Signal(2, "o")); },
      [&] { Encoder(at, Signal(1, "i"), Signal(0, "UnNamed"), Signal(1, "v")); },
      [&] { IntOut(at, Signal(2, "c"), Signal(64, "d")); },
      [&] {
        // With both addresses empty the register has 2^0 = 1 bit.
        Signal one(1, "b");
        BitAddressibleRegister(at, one, one, one, one, one, Signal(0, "UnNamed"),
                               Signal(0, "UnNamed"), one, Signal(1, "r"));
      },
  };
  for (const auto &netlist : fitting) {
    place(netlist);
    // The cases have no names, so the messages of the build are what identify one that fails.
    EXPECT_EQ(lastFatalDiagnosticCount, 0) << messages;
  }
}

} // namespace
