// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Evaluators of the medium-scale blocks: every row of their state machines and
// truth rules, driven from a given state with exact input levels, and the
// console output they write.
//
// Levels are written as text, highest index first: 0 ZERO, 1 ONE, X XXX,
// Z HIZ, U UNINITIALIZED. Every signal starts each row at UNINITIALIZED, both
// present and scheduled, so an output still scheduled U was left alone (a
// request for UNINITIALIZED from there changes nothing, as in a real run).
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Schmtc.h"
#include "TestNetlist.h"
#include "msiPh1.h"
#include "msiRT.h"

using namespace kirvan;

namespace {

// Any character other than 0, 1, X and Z reads as UNINITIALIZED, so a mistyped level in a table is
// not reported but acts as U.
SignalValue levelFromChar(char ch) {
  switch (ch) {
  case '0':
    return ZERO;
  case '1':
    return ONE;
  case 'X':
    return XXX;
  case 'Z':
    return HIZ;
  default:
    return UNINITIALIZED;
  }
}

char charFromLevel(SignalValue v) {
  // The level's number is the index, so the string has to follow the enumeration: ZERO 0,
  // UNINITIALIZED 1, XXX 2, HIZ 3 and ONE 4. A change in those numbers would garble the texts
  // compared below.
  return "0UXZ1"[v];
}

// Sets the present levels of n pins from text, highest index first; an empty
// text leaves them as they are.
void setPins(int n, const int *pins, const std::string &text) {
  if (text.empty())
    return;
  // A text of the wrong length fails the test but only leaves this function; the caller goes on
  // with the pins as they were.
  ASSERT_EQ(static_cast<int>(text.size()), n) << text;
  // The text is mirrored because pin 0 is its last character: with n = 4, "0100" sets pins[2] to
  // ONE.
  for (int i = 0; i < n; i++)
    phaseThree->currentSignals[pins[i]] = levelFromChar(text[n - 1 - i]);
}

// The levels scheduled for n pins, highest index first.
std::string scheduledText(int n, const int *pins) {
  std::string text;
  for (int i = n - 1; i >= 0; i--)
    text += charFromLevel(phaseThree->scheduledSignals[pins[i]]);
  return text;
}

// Runs the evaluator once on component 0 and returns what it wrote. The first flush sends text
// still waiting to the old stream, so it is not taken for the evaluator's; the second brings the
// evaluator's own text into the capture.
std::string captureStderr(void (*evaluate)(int)) {
  fflush(stderr);
  testing::internal::CaptureStderr();
  evaluate(0);
  fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

// One step of a block: its state before, its input and output levels, the
// state after, the levels then scheduled on its outputs, and what it writes.
struct Row {
  // Texts are held as plain pointers, so strings that a row points into must live until
  // checkRows() returns. Temporaries inside the call itself do.
  int state;
  const char *data;
  const char *control;
  // Matters for the blocks that read their own outputs back, such as the counter, the JK flip-flop
  // and the bit-addressable register; an empty text leaves the outputs UNINITIALIZED.
  const char *outputsNow;
  int next;
  const char *scheduled;
  // A row that leaves this out still checks something: the evaluator must then write nothing.
  const char *written = "";
};

std::ostream &operator<<(std::ostream &os, const Row &r) {
  return os << "row: state " << r.state << " data " << r.data << " control " << r.control
            << " outputs " << r.outputsNow;
}

void evaluatedAsInAPass(int c) {
  phaseFour->evaluate(c);
}

// Runs each row on component 0 of the current netlist, from a fresh start.
void checkRows(void (*evaluate)(int), const std::vector<Row> &rows) {
  for (const Row &r : rows) {
    // Initializing comes first, so that the state and levels set below are not lost and nothing is
    // carried over from the row before.
    phaseFour->runInitialize();
    phaseTwo->state[0] = r.state;
    setPins(phaseTwo->numberOfDataInputs[0], phaseTwo->dataInputs[0], r.data);
    setPins(phaseTwo->numberOfControlInputs[0], phaseTwo->controlInputs[0], r.control);
    setPins(phaseTwo->numberOfOutputs[0], phaseTwo->outputs[0], r.outputsNow);
    const std::string written = captureStderr(evaluate);
    EXPECT_EQ(phaseTwo->state[0], r.next) << r;
    // The evaluator is called directly and not by the simulation loop, so its effect is read from
    // the scheduled levels, not from the present ones.
    EXPECT_EQ(scheduledText(phaseTwo->numberOfOutputs[0], phaseTwo->outputs[0]), r.scheduled) << r;
    EXPECT_EQ(written, r.written) << r;
  }
}

// Pure blocks: input levels and the levels they schedule.
struct Case {
  const char *data;
  const char *control;
  const char *scheduled;
};

// Each case becomes a row that goes from state 0 to state 0, so a pure block that touched its
// state would fail here as well.
void checkCases(void (*evaluate)(int), const std::vector<Case> &cases) {
  std::vector<Row> rows;
  for (const Case &k : cases)
    rows.push_back({0, k.data, k.control, "", 0, k.scheduled});
  checkRows(evaluate, rows);
}

// The serial numbers of the signals in the order their requests were queued,
// seen through the time-warp report: every output is made to look as if an
// XXX were queued for it far ahead, so that each ZERO or ONE request lands
// before it and is reported.
std::vector<int> schedulingOrder(void (*evaluate)(int)) {
  // The present state and inputs are taken as they are, so the caller sets them first. Only the
  // schedule of the outputs is changed, which means another measurement on the same netlist needs
  // runInitialize() before it.
  for (int i = 0; i < phaseTwo->numberOfOutputs[0]; i++) {
    const int s = phaseTwo->outputs[0][i];
    phaseThree->scheduledSignals[s] = XXX;
    phaseThree->scheduledTimes[s] = 1000;
  }
  const std::string report = captureStderr(evaluate);
  std::vector<int> order;
  const std::string mark = "sigNr = ";
  // Each report names its signal after the mark, and std::stoi stops at the first character that
  // is not a digit. Reports come in the order of the requests, so the list does too.
  for (size_t at = report.find(mark); at != std::string::npos; at = report.find(mark, at + 1))
    order.push_back(std::stoi(report.substr(at + mark.size())));
  return order;
}

// Turns output indices into serial numbers, so an expected order can be written as {2, 0, 1},
// whatever numbers the build gave out.
std::vector<int> outputSerials(std::initializer_list<int> indices) {
  std::vector<int> serials;
  for (int i : indices)
    serials.push_back(phaseTwo->outputs[0][i]);
  return serials;
}

// Builds the netlist; the build's own messages (counts, undriven inputs) are
// not under test here.
void build(const std::function<void()> &netlist) {
  std::string buildMessages;
  buildTestNetlist(netlist, &buildMessages);
}

class MsiRTTest : public testing::Test {
protected:
  void TearDown() override { tearDownTestNetlist(); }
};

TEST_F(MsiRTTest, AdderAddsModuloTheWidthAndSpreadsUndefinedBits) {
  // A carry is settled as soon as two of a stage's three inputs agree. In "000100X1" b is 0001 and
  // a is 00X1: stage 0 gives ZERO with carry ONE, stage 1 has X, ZERO and ONE and gives X with
  // carry X, and stage 2 adds that X to two ZEROs, giving X but carry ZERO. Stage 3 is therefore
  // ZERO, and the sum is "0XX0".
  build([] {
    Signal a(4, "a"), b(4, "b"), sum(4, "sum");
    // The inner parentheses make the comma join the two signals into one with a at the low end;
    // without them Adder would receive four arguments.
    Adder(SD("1a"), (b, a), sum);
  });
  // data: b then a (a at indices 0 to 3).
  checkCases(adder, {
                        {"10001001", "", "0001"}, // 9 + 8 wraps to 1
                        {"00110101", "", "1000"}, // 5 + 3
                        {"11111111", "", "1110"}, // 15 + 15
                        {"00000000", "", "0000"},
                        // a bit 1 XXX, both other inputs of that stage ONE: carry ONE
                        {"001100X1", "", "01X0"},
                        // a bit 1 XXX, both other inputs ZERO: carry ZERO
                        {"000000X0", "", "00X0"},
                        // a bit 1 XXX, b ZERO and carry ONE: carry XXX
                        {"000100X1", "", "0XX0"},
                        {"0000000Z", "", "000X"},
                        {"0000000U", "", "000X"},
                    });
}

TEST_F(MsiRTTest, IncrementCarriesThroughUndefinedBits) {
  build([] {
    Signal in(4, "in"), out(4, "out");
    Increment(SD("1a"), in, out);
  });
  // A ZERO bit reached by the carry becomes ONE and ends it, and the bits above are copied, HIZ
  // and UNINITIALIZED included. An undefined bit reached by the carry becomes XXX and passes the
  // carry on: "0X11" clears its two low bits, gives X at bit 2 and turns bit 3 to ONE, hence
  // "1X00".
  checkCases(increment, {
                            {"0111", "", "1000"},
                            {"1111", "", "0000"},
                            {"0X11", "", "1X00"},
                            {"0Z10", "", "0Z11"}, // above the cleared carry: unchanged
                            {"U0X0", "", "U0X1"},
                            {"Z111", "", "X000"},
                        });
}

TEST_F(MsiRTTest, IncrementIgnoresInputBitsAboveTheOutput) {
  build([] {
    Signal in(3, "in"), out(2, "out");
    Increment(SD("1a"), in, out);
  });
  // Bit 2 is outside the output. An X there changes nothing, and "101" counts as 01, which becomes
  // 10.
  checkCases(increment, {{"X11", "", "00"}, {"101", "", "10"}});
}

// Clear acts at ZERO and the count moves when the clock falls. State 0 waits for a clear; state 1
// waits for clear to go to ONE with the clock at ZERO; state 2 waits for the clock to rise and
// state 3 for it to fall. From state 3, "10" adds one to the present outputs: 011 becomes 100, and
// 111 wraps to 000.
TEST_F(MsiRTTest, CounterStateMachine) {
  build([] {
    Signal in(2, "in"), out(3, "out");
    Counter(SD("1a"), in, out);
  });
  // Expected when the carry reaches an output that is neither ZERO nor ONE. For "Z11" the two low
  // bits are already scheduled ZERO when bit 2 is met; that bit is left alone and the counter
  // falls back to state 0, where it needs a clear.
  const char *inTransition = "Counter clocked when the count is in transition\n";
  // data: clear, clock.
  checkRows(counter,
            {
                {0, "01", "", "011", 1, "000"},
                {0, "10", "", "011", 0, "UUU"},
                {0, "X0", "", "011", 0, "UUU"},
                {1, "10", "", "011", 2, "UUU"},
                {1, "00", "", "011", 1, "UUU"},
                {1, "X0", "", "011", 1, "UUU"},
                {2, "01", "", "011", 1, "000"},
                {2, "11", "", "011", 3, "UUU"},
                {2, "1X", "", "011", 2, "UUU"},
                {2, "10", "", "011", 2, "UUU"},
                {3, "00", "", "011", 1, "000"},
                {3, "10", "", "011", 2, "100"},
                {3, "10", "", "111", 2, "000"},
                {3, "10", "", "X01", 2, "U10"},
                {3, "X0", "", "000", 2, "UU1"}, // clear XXX does not stop a count {3, "10", "",
                                                // "0X1", 0, "UU0", inTransition},
                {3, "10", "", "U00", 2, "UU1"},
                {3, "10", "", "Z11", 0, "U00", inTransition},
                {3, "1X", "", "011", 3, "UUU"},
                {3, "11", "", "011", 3, "UUU"},
            });
}

// Enable is sampled only as the clock rises, so the output never changes in the middle of a clock
// pulse. State 2 has the clock low; a rise leads to state 4 with output ONE if enable is ONE, and
// otherwise to state 3. In state 3 a late enable is ignored until the clock falls, and in state 4
// a dropped enable does not cut the pulse short.
TEST_F(MsiRTTest, GateStateMachine) {
  build([] {
    Signal in(2, "in"), out(1, "out");
    Gate(SD("1a"), in, out);
  });
  // data: enable, clock. The first call chooses UNINITIALIZED, which changes
  // nothing; arming goes on in the same call.
  checkRows(gate,
            {
                {0, "X0", "", "", 1, "U"}, {0, "00", "", "", 2, "0"}, {0, "11", "", "", 4, "1"},
                {0, "01", "", "", 3, "0"}, {1, "U0", "", "", 1, "U"}, {1, "10", "", "", 2, "0"},
                {1, "11", "", "", 4, "1"}, {1, "0X", "", "", 2, "0"}, {2, "11", "", "", 4, "1"},
                {2, "01", "", "", 3, "U"}, {2, "X1", "", "", 3, "U"}, {2, "1X", "", "", 2, "U"},
                {2, "10", "", "", 2, "U"}, {3, "10", "", "", 2, "U"}, {3, "1X", "", "", 3, "U"},
                {3, "11", "", "", 3, "U"}, {4, "00", "", "", 2, "0"}, {4, "0X", "", "", 4, "U"},
                {4, "01", "", "", 4, "U"},
            });
}

TEST_F(MsiRTTest, MuxSelectsOneBitOfFour) {
  build([] {
    Signal select(2, "select"), in(4, "in"), out(1, "out");
    Mux(SD("1a"), select, in, out);
  });
  // The selected level is passed on as it is, so HIZ comes out as HIZ. An undefined select bit
  // gives XXX even for "1111", where all the choices agree.
  checkCases(mux, {
                      {"0Z10", "00", "0"},
                      {"0Z10", "01", "1"},
                      {"0Z10", "10", "Z"},
                      {"0Z10", "11", "0"},
                      {"0X10", "10", "X"},
                      {"1111", "1X", "X"},
                      {"1111", "U0", "X"},
                  });
}

TEST_F(MsiRTTest, MuxSelectsAGroupOfTwoBits) {
  build([] {
    Signal select(1, "select"), in(4, "in"), out(2, "out");
    Mux(SD("1a"), select, in, out);
  });
  // Select value s picks inputs 2s and 2s + 1, so "1X01" gives "01" for select 0 and "1X" for
  // select 1. An undefined select makes both output bits XXX.
  checkCases(mux, {{"1X01", "0", "01"}, {"1X01", "1", "1X"}, {"1X01", "Z", "XX"}});
}

TEST_F(MsiRTTest, DecoderRaisesTheAddressedOutput) {
  build([] {
    Signal enable(1, "enable"), address(2, "address"), out(4, "out");
    Decoder(SD("1a"), enable, address, out);
  });
  // Enable is looked at before the address: at ZERO the outputs are ZERO even for address "XX".
  // Undefined, it makes all outputs XXX even for a good address. Address "10" is 2 and raises
  // output 2, written "0100".
  checkCases(decoder, {
                          {"XX", "0", "0000"},
                          {"10", "0", "0000"},
                          {"10", "X", "XXXX"},
                          {"10", "U", "XXXX"},
                          {"10", "1", "0100"},
                          {"00", "1", "0001"},
                          {"11", "1", "1000"},
                          {"1Z", "1", "XXXX"},
                      });
}

TEST_F(MsiRTTest, EncoderGivesTheHighestOne) {
  build([] {
    Signal in(4, "in"), code(2, "code"), valid(1, "valid");
    Encoder(SD("1a"), in, code, valid);
  });
  // outputs: valid, code.
  checkCases(encoder, {
                          {"0101", "", "110"},
                          {"0000", "", "000"},
                          {"1000", "", "111"},
                          {"0001", "", "100"},
                          {"0011", "", "101"},
                          {"010Z", "", "XXX"},
                          {"1X00", "", "XXX"},
                          {"U000", "", "XXX"},
                      });
}

// Output 2 is valid, and 0 and 1 are the code. With a winner valid is requested first, without one
// last. The order matters to anyone who changes the evaluator, because the order of the requests
// is the order in which they are queued.
TEST_F(MsiRTTest, EncoderSchedulesValidFirstWhenItFindsAWinner) {
  build([] {
    Signal in(4, "in"), code(2, "code"), valid(1, "valid");
    Encoder(SD("1a"), in, code, valid);
  });
  setPins(4, phaseTwo->dataInputs[0], "0101");
  EXPECT_EQ(schedulingOrder(encoder), outputSerials({2, 0, 1}));
  // Removes the XXX entries that schedulingOrder() planted on the outputs, and resets the inputs
  // before the second measurement.
  phaseFour->runInitialize();
  setPins(4, phaseTwo->dataInputs[0], "0000");
  EXPECT_EQ(schedulingOrder(encoder), outputSerials({0, 1, 2}));
}

TEST_F(MsiRTTest, DffStateMachine) {
  build([] {
    Signal in(4, "in"), q(1, "q");
    Dff(SD("1a"), in, q);
  });
  // data: S, D, C, R. By its callback and as the run loop evaluates it, in
  // place.
  const std::vector<Row> rows = {
      {0, "0001", "", "", 1, "X"}, // inputs not read
      {1, "0000", "", "", 2, "U"}, {1, "0010", "", "", 1, "U"}, {1, "00X0", "", "", 1, "U"},
      {2, "0110", "", "", 1, "1"}, {2, "0010", "", "", 1, "0"}, {2, "0X10", "", "", 1, "X"},
      {2, "0Z10", "", "", 1, "Z"}, {2, "0100", "", "", 2, "U"}, {2, "01X0", "", "", 2, "U"},
      {1, "1000", "", "", 1, "1"}, {2, "1010", "", "", 1, "1"}, {2, "0011", "", "", 1, "0"},
      {1, "0101", "", "", 1, "0"}, {2, "1111", "", "", 2, "U"}, {2, "X110", "", "", 2, "U"},
      {1, "000X", "", "", 1, "U"},
  };
  checkRows(dff, rows);
  checkRows(evaluatedAsInAPass, rows);
}

TEST_F(MsiRTTest, JkffStateMachine) {
  build([] {
    Signal in(5, "in"), out(2, "out");
    Jkff(SD("1a"), in, out);
  });
  // data: S, J, C, K, R; outputs: Q, not-Q.
  checkRows(jkff, {
                      {0, "00001", "", "", 1, "XX"}, // inputs not read
                      {1, "00000", "", "", 2, "UU"},   {1, "00100", "", "", 1, "UU"},
                      {2, "00110", "", "01", 3, "UU"}, {2, "01100", "", "01", 4, "UU"},
                      {2, "01110", "", "01", 4, "UU"}, // toggle from Q ZERO
                      {2, "01110", "", "10", 3, "UU"}, // toggle from Q ONE
                      {2, "01110", "", "XX", 5, "UU"}, {2, "00100", "", "01", 1, "UU"},
                      {2, "0X100", "", "01", 5, "UU"}, {2, "011U0", "", "01", 5, "UU"},
                      {2, "01000", "", "01", 2, "UU"}, {2, "01X00", "", "01", 2, "UU"},
                      {3, "00000", "", "10", 2, "01"}, {4, "00000", "", "01", 2, "10"},
                      {5, "00000", "", "01", 2, "XX"}, {3, "00100", "", "10", 3, "UU"},
                      {4, "00X00", "", "01", 4, "UU"}, {1, "10000", "", "", 1, "10"},
                      {3, "10100", "", "", 1, "10"},   {5, "10000", "", "", 1, "10"},
                      {2, "00001", "", "", 1, "01"},   {4, "00101", "", "", 1, "01"},
                      {4, "10001", "", "", 4, "UU"},   {3, "0000X", "", "", 3, "UU"},
                      {2, "X0000", "", "", 2, "UU"},
                  });
}

TEST_F(MsiRTTest, JkffSchedulesNotQBeforeQ) {
  build([] {
    Signal in(5, "in"), out(2, "out");
    Jkff(SD("1a"), in, out);
  });
  // State 4 with the clock at ZERO schedules Q ONE and not-Q ZERO. Both are defined levels, as
  // schedulingOrder() needs, and output 0, which is not-Q, must come first.
  phaseTwo->state[0] = 4;
  setPins(5, phaseTwo->dataInputs[0], "00000");
  EXPECT_EQ(schedulingOrder(jkff), outputSerials({0, 1}));
}

TEST_F(MsiRTTest, RegisterStateMachine) {
  build([] {
    Signal enable(1, "enable"), write(1, "write"), in(2, "in"), out(2, "out");
    Register(SD("1a"), enable, write, in, out);
  });
  // control: enable, write.
  checkRows(enabledRegister, {
                                 {0, "10", "11", "", 2, "UU"},
                                 {0, "10", "U1", "", 1, "UU"},
                                 {1, "10", "00", "", 2, "UU"},
                                 {1, "10", "11", "", 2, "UU"},
                                 {1, "10", "X0", "", 1, "UU"},
                                 {2, "10", "11", "", 4, "10"},
                                 {2, "X1", "11", "", 4, "X1"},
                                 {2, "Z0", "11", "", 4, "Z0"},
                                 {2, "10", "01", "", 3, "UU"},
                                 {2, "10", "X1", "", 3, "UU"},
                                 {2, "10", "1X", "", 2, "UU"},
                                 {2, "10", "10", "", 2, "UU"},
                                 {3, "10", "10", "", 2, "UU"},
                                 {3, "10", "1X", "", 3, "UU"},
                                 {3, "10", "11", "", 3, "UU"},
                                 {4, "10", "10", "", 2, "UU"},
                                 {4, "01", "11", "", 4, "UU"},
                                 {4, "10", "1X", "", 4, "UU"},
                             });
}

TEST_F(MsiRTTest, BitAddressibleRegisterStateMachine) {
  build([] {
    Signal clear(1, "clear"), set(1, "set"), enable(1, "enable"), write(1, "write");
    Signal bitIn(1, "bitIn"), writeAddress(2, "wa"), readAddress(2, "ra");
    Signal bitOut(1, "bitOut"), registerOut(4, "reg");
    BitAddressibleRegister(SD("1a"), clear, set, enable, write, bitIn, writeAddress, readAddress,
                           bitOut, registerOut);
  });
  // data: bitIn, write address, read address; control: clear, set, enable,
  // write; outputs: bitOut, register bits 3 to 0.
  checkRows(
      bitAddressibleRegister,
      {
          {0, "10001", "0000", "U0110", 1, "XXXXX"}, {0, "100X1", "0000", "U0110", 1, "XXXXX"},
          {1, "10001", "1000", "U0110", 2, "00000"}, {1, "10001", "0100", "U0110", 2, "11111"},
          {1, "10001", "1100", "U0110", 1, "1UUUU"}, {1, "10001", "0000", "U0110", 3, "1UUUU"},
          {1, "10000", "0001", "U0110", 1, "0UUUU"}, {2, "10001", "0000", "U0110", 3, "1UUUU"},
          {2, "10001", "1000", "U0110", 2, "1UUUU"}, {2, "10001", "0001", "U0110", 2, "1UUUU"},
          {3, "10001", "1000", "U0110", 2, "00000"}, {3, "10001", "0100", "U0110", 2, "11111"},
          {3, "11010", "0011", "U0000", 4, "1U1UU"}, {3, "11001", "0011", "U0000", 4, "0U1UU"},
          {3, "X1111", "0011", "U0000", 4, "XXUUU"}, {3, "1X101", "0011", "U0010", 4, "1UUUU"},
          {3, "11001", "0001", "U0010", 4, "1UUUU"}, {3, "11001", "00X1", "U0010", 4, "1UUUU"},
          {3, "11001", "000X", "U0010", 3, "1UUUU"}, {3, "10000", "0000", "U0110", 3, "0UUUU"},
          {3, "1001X", "0000", "U0110", 3, "XUUUU"}, {3, "1001X", "1000", "U0110", 2, "X0000"},
          {4, "10001", "1000", "U0110", 3, "1UUUU"}, {4, "10001", "1001", "U0110", 4, "00000"},
          {4, "10001", "0101", "U0110", 4, "11111"}, {4, "10001", "000X", "U0110", 4, "1UUUU"},
          {4, "10001", "1101", "U0110", 4, "1UUUU"},
      });
}

// A console block with the levels of its pins that make it print.
struct ConsoleBlock {
  void (*evaluate)(int);
  const char *data;    // the word, then (Stderr) strobe and enable
  // Empty for Stderr, whose strobe and enable are among its data pins.
  const char *control; // enable, strobe
};

TEST_F(MsiRTTest, StderrWritesCharacters) {
  build([] {
    Signal in(10, "in");
    Stderr(SD("1a"), in);
  });
  // The text names state 4 because the block has already moved there when it finds the undefined
  // bit; the strobe is used up even though no character is written.
  const std::string report = "\nERROR -- Stderr component trying to output uninitialized bits \n"
                             " or bits in transition. state = 4\n";
  // data: enable, strobe, code bits 7 to 0.
  checkRows(_stderr, {
                         {2, "1101000001", "", "", 4, "", "A"},
                         {2, "1100001010", "", "", 4, "", "\n"},
                         {2, "1100001001", "", "", 4, "", "^I"},
                         {2, "1100000000", "", "", 4, "", "^@"},
                         {2, "1100011111", "", "", 4, "", "^_"},
                         {2, "1100100000", "", "", 4, "", " "},
                         {2, "1101111111", "", "", 4, "", "\x7f"},
                         {2, "1110000000", "", "", 4, "", "|^@"},
                         {2, "1110000010", "", "", 4, "", "|^B"},
                         {2, "1110011111", "", "", 4, "", "|^_"},
                         {2, "1110100000", "", "", 4, "", "| "},
                         {2, "1111000001", "", "", 4, "", "|A"},
                         {2, "1111111111", "", "", 4, "", "|\x7f"},
                         {2, "110100X001", "", "", 4, "", report.c_str()},
                         {2, "0101000001", "", "", 3, ""},
                         {0, "1101000001", "", "", 2, ""},
                         {4, "1101000001", "", "", 4, ""},
                         {3, "1001000001", "", "", 2, ""},
                     });
}

TEST_F(MsiRTTest, IntOutWritesTheUnsignedValue) {
  build([] {
    Signal control(2, "control"), data(8, "data");
    IntOut(SD("1a"), control, data);
  });
  const std::string report = "\nERROR -- IntOut component trying to output uninitialized bits \n"
                             " or bits in transition. state = 4\n";
  // control: enable, strobe.
  checkRows(intOut, {
                        {2, "11001000", "11", "", 4, "", "200\n"},
                        {2, "00000000", "11", "", 4, "", "0\n"},
                        {2, "11111111", "11", "", 4, "", "255\n"},
                        {2, "1100X000", "11", "", 4, "", report.c_str()},
                        {2, "11001000", "01", "", 3, ""},
                        {1, "11001000", "11", "", 2, ""},
                        {4, "11001000", "11", "", 4, ""},
                    });
}

TEST_F(MsiRTTest, IntOutReadsWordsOfUpTo64Bits) {
  // The widths 31, 32 and 33 lie around the edge of a 32-bit word, 64 is the largest that IntOut
  // accepts, and an empty data signal must read as 0.
  const struct {
    int bits;
    const char *written;
  } words[] = {{31, "2147483647\n"},
               {32, "4294967295\n"},
               {33, "8589934591\n"},
               {64, "18446744073709551615\n"},
               {0, "0\n"}};
  for (const auto &w : words) {
    build([&] {
      Signal control(2, "control"), data(w.bits, "data");
      IntOut(SD("1a"), control, data);
    });
    // The temporary string of ONEs lives until the end of this full expression, so its pointer
    // holds for the whole of checkRows(). For width 0 the text is empty, which sets no pins and
    // suits a block that has none.
    checkRows(intOut, {{2, std::string(w.bits, '1').c_str(), "11", "", 4, "", w.written}});
  }
  build([] {
    Signal control(2, "control"), data(40, "data");
    IntOut(SD("1a"), control, data);
  });
  // Only bit 32 is set, and the value is 2^32 = 4294967296. Arithmetic in 32 bits would lose it,
  // which a word of ONEs shows less directly.
  const std::string bit32 = "00000001" + std::string(32, '0');
  checkRows(intOut, {{2, bit32.c_str(), "11", "", 4, "", "4294967296\n"}});
}

TEST_F(MsiRTTest, HexOutWritesDigitsFromTheTop) {
  build([] {
    Signal control(2, "control"), data(10, "data");
    HexOut(SD("1a"), control, data);
  });
  const std::string report = "\nERROR -- HexOut component trying to output uninitialized bits \n"
                             " or bits in transition. state = 4\n";
  // control: enable, strobe.
  checkRows(hexOut, {
                        {2, "1010100101", "11", "", 4, "", "2a5"},
                        {2, "0000000000", "11", "", 4, "", "000"},
                        {2, "1111111111", "11", "", 4, "", "3ff"},
                        {2, "0Z10100101", "11", "", 4, "", (report + "a5").c_str()},
                        {2, "1010X00101", "11", "", 4, "", ("2" + report + "5").c_str()},
                        {2, "1010100101", "01", "", 3, ""},
                    });
}

TEST_F(MsiRTTest, HexOutOnWholeNibblesAndAnUndefinedUpperNibble) {
  build([] {
    Signal control(2, "control"), data(8, "data");
    HexOut(SD("1a"), control, data);
  });
  const std::string report = "\nERROR -- HexOut component trying to output uninitialized bits \n"
                             " or bits in transition. state = 4\n";
  // With 8 bits there is no short digit at the top, so this covers the case where the undefined
  // bit falls in a full group of four.
  checkRows(hexOut, {
                        {2, "11000101", "11", "", 4, "", "c5"},
                        {2, "0Z000101", "11", "", 4, "", (report + "5").c_str()},
                    });
}

TEST_F(MsiRTTest, HexOutLeavesTheStreamInDecimal) {
  build([] {
    Signal control(2, "control"), data(8, "data");
    HexOut(SD("1a"), control, data);
  });
  // Returns what the block writes, followed by 255 as the stream then prints it: "255" if it was
  // left in decimal, "ff" if not.
  auto afterwards = [](int state, const char *control) {
    phaseFour->runInitialize();
    phaseTwo->state[0] = state;
    setPins(8, phaseTwo->dataInputs[0], "11111111");
    setPins(2, phaseTwo->controlInputs[0], control);
    // The stream is put into hexadecimal beforehand, so decimal afterwards can only come from the
    // block. In state 3 it prints no digits at all and must still switch the stream back.
    std::cerr << std::hex;
    fflush(stderr);
    testing::internal::CaptureStderr();
    hexOut(0);
    std::cerr << 255;
    fflush(stderr);
    return testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(afterwards(2, "11"), "ff255");
  EXPECT_EQ(afterwards(3, "11"), "255");
}

TEST_F(MsiRTTest, EachConsoleBlockPrintsOncePerEnabledRisingStrobe) {
  const ConsoleBlock blocks[] = {
      {_stderr, "1101000001", ""},
      {intOut, "01000001", "11"},
      {hexOut, "01000001", "11"},
  };
  // All three get the code 01000001, which is 65: the letter A, the decimal number and the
  // hexadecimal digits 41.
  const char *expected[] = {"A", "65\n", "41"};
  for (int b = 0; b < 3; b++) {
    build([&] {
      Signal control(2, "control"), data(8, "data"), in(10, "in");
      if (b == 0)
        Stderr(SD("1a"), in);
      else if (b == 1)
        IntOut(SD("1a"), control, data);
      else
        HexOut(SD("1a"), control, data);
    });
    const ConsoleBlock &k = blocks[b];
    const int nData = phaseTwo->numberOfDataInputs[0];
    std::string data = k.data;
    std::string control = k.control;
    // The strobe's pin: data input 8 for Stderr, control input 0 otherwise.
    auto strobe = [&](char level) {
      if (b == 0)
        data[nData - 1 - 8] = level;
      else
        control[1] = level;
    };
    // Called once before the loop, not for each step as in checkRows(), because the state has to
    // carry over from one strobe level to the next.
    phaseFour->runInitialize();
    std::string written;
    // The repeated ONEs show that a strobe held high does not print again, and each ZERO arms the
    // block for the next rise.
    for (char level : {'1', '1', '0', '1', '1', '0', '1'}) {
      strobe(level);
      setPins(nData, phaseTwo->dataInputs[0], data);
      setPins(phaseTwo->numberOfControlInputs[0], phaseTwo->controlInputs[0], control);
      written += captureStderr(k.evaluate);
    }
    // The first call only arms the machine; the strobe already ONE then counts
    // as rising at the second call. The fourth and seventh calls see it rise.
    EXPECT_EQ(written, std::string(expected[b]) + expected[b] + expected[b]) << b;
  }
}

} // namespace
