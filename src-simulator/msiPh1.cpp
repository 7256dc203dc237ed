// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Medium-scale blocks: the functions a circuit calls to place adders,
// incrementers, counters, clock gates, multiplexers, decoders, encoders,
// flip-flops, registers and console output blocks.
//
// Each function checks the lengths its evaluator relies on and registers one
// component. A length error is written as one line, counted as a fatal
// diagnostic, and the component is registered all the same, so that one build
// reports every error; the program then stops before it simulates.
#include "msiPh1.h"

#include <initializer_list>
#include <string>

#include "Diagnostics.h"
#include "addStCmp.h"

namespace kirvan {

namespace {

// "<head><decal> at <position>", then " <name>.length = <n>" for every length,
// then the tail; the location line states the rule.
void lengthError(const char *head, const char *decal, const SD &sd,
                 std::initializer_list<Length> lengths, const std::string &rule,
                 const char *tail = "") {
  // Block functions create their CircuitCall before they check lengths, and the location line here
  // is taken from callPlace(). The call returns to the block, which goes on to register its
  // component.
  countedError(text({head, decal, " at ", sd.graphicPosition, lengthList(lengths), tail}),
               {callPlace(), "length error", sd.graphicPosition, rule});
}

// width times 2^k as a count of bits, or a note when it does not fit.
std::string powerOfTwo(int k, long long width = 1) {
  // Used for message text alone. Width 4 and k 3 give "32", while k 31 gives "too many". The
  // bounds also keep the shift defined, and a width that fits an int times 2^30 stays within long
  // long.
  return k >= 0 && k <= 30 ? std::to_string(width << k) : "too many";
}

// The designation's own label, empty when it has none.
const char *ownDecal(const SD &sd) {
  // Gives the error line a real string to print when the designation carries no label.
  return sd.decal ? sd.decal : "";
}

// Whether count is width groups of 2^k; 2^k must fit an int.
bool isWidthTimesPowerOfTwo(int count, int width, int k) {
  // The range test must come before the shift, since shifting by a negative or too large amount is
  // undefined.
  const int largestExponent = 30;
  if (k < 0 || k > largestExponent)
    return false;
  // Width 4 and k 2 accept a count of 16. The product is formed in long long because in 32 bits
  // width 4 and k 30 would wrap to 0 and match an empty handle.
  return (static_cast<long long>(width) << k) == count;
}

// Passed for a pin group the block does not have; it ends in the node as count 0 with a null
// array.
Signal noSignals() {
  return Signal(0, "UnNamed");
}

} // namespace

// Registers an adder whose dataIn holds both operands in one handle. It fills the registration
// itself, because addComponentOfKind has no way to pass the integer parameter that carries the
// width.
void Adder(const SD &sd, const Signals &dataIn, const Signals &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // For a 4-bit out, dataIn must be 8 bits. The long long factor keeps the doubling from
  // overflowing int.
  if (dataIn.length != 2LL * out.length)
    lengthError("I/O length error--Adder ", ownDecal(sd), sd,
                {{"dataIn", dataIn.length}, {"out", out.length}},
                text({"Adder: dataIn must be twice as long as out (out ", bitCount(out.length),
                      ", so dataIn ", 2LL * out.length, "; got ", dataIn.length, ")"}));
  const int width = out.length;
  // The row is looked up on the first call and the reference kept for later ones. Should kindRow
  // throw, the static stays uninitialised and the next call looks again.
  static const ComponentKind &row = kindRow("Adder");
  ComponentRegistration sum = registrationOf(row);
  sum.decal = "Adder";
  sum.dataIn = &dataIn;
  sum.out = &out;
  sum.numberOfIntegerParameters = 1;
  // Points at a local, which is fine because addComponent copies the value before this function
  // returns. The count of 1 above must match what is pointed at.
  sum.integerParameters = &width;
  addComponent(sum, sd);
}

void Increment(const SD &sd, const Signals &in, const Signals &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // A longer in is accepted: 8 bits in with 4 out passes and all 8 are registered, while 3 in with
  // 4 out is an error.
  if (in.length < out.length)
    lengthError("I/O length error--Increment()", "", sd, {{"in", in.length}, {"out", out.length}},
                text({"Increment: in must be at least as long as out (out ", bitCount(out.length),
                      ", so in at least ", out.length, "; got ", in.length, ")"}),
                " in.length should be at least out.length.");
  static const ComponentKind &row = kindRow("Increment");
  addComponentOfKind(row, "Increment", sd, in, noSignals(), out);
}

void Counter(const SD &sd, const Signals &in, const Signals &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // The length of out is free and is not compared with in.
  if (in.length < 2)
    lengthError("I/O length error--Counter()", "", sd, {{"in", in.length}},
                text({"Counter: in must have at least 2 bits (got ", in.length, ")"}),
                " should be at least 2.");
  static const ComponentKind &row = kindRow("Counter");
  addComponentOfKind(row, "Counter", sd, in, noSignals(), out);
}

void Gate(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // Either wrong length triggers the one message, which shows both, so a call with two mistakes is
  // reported once.
  if (in.length != 2 || out.length != 1)
    lengthError("I/O length error--Gate()", "", sd, {{"in", in.length}, {"out", out.length}},
                text({"Gate: in must be 2 bits and out 1 (",
                      gotLengths({{"in", in.length}, {"out", out.length}}), ")"}),
                " should be 2 & 1.");
  static const ComponentKind &row = kindRow("Gate");
  addComponentOfKind(row, "Gate", sd, in, noSignals(), out);
}

void Mux(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
         const SourcePlace &where) {
  const CircuitCall call(where);
  // With 2 control bits and a 4-bit out, dataIn must be 16 bits. No control bits at all means 2^0,
  // one word, so dataIn as long as out passes. More than 30 control bits are refused whatever
  // dataIn is.
  if (!isWidthTimesPowerOfTwo(dataIn.length, out.length, controlIn.length))
    lengthError(
        "I/O length error--Mux ", ownDecal(sd), sd,
        {{"dataIn", dataIn.length}, {"controlIn", controlIn.length}, {"out", out.length}},
        text({"Mux: dataIn must hold 2^controlIn words as long as out (out ", bitCount(out.length),
              ", controlIn ", bitCount(controlIn.length), ", so dataIn ",
              powerOfTwo(controlIn.length, out.length), "; got ", dataIn.length, ")"}));
  static const ComponentKind &row = kindRow("Mux");
  // Data comes before control here, the reverse of this function's own parameters. A swap would
  // still compile, as both are signal handles.
  addComponentOfKind(row, "Mux", sd, dataIn, controlIn, out);
}

void Decoder(const SD &sd, const Signals &controlIn, const Signals &dataIn, const Signals &out,
             const SourcePlace &where) {
  const CircuitCall call(where);
  // The power of two is on the output side: 3 bits of dataIn need 8 of out. The width of 1 makes
  // the helper a plain test for 2^k.
  if (!isWidthTimesPowerOfTwo(out.length, 1, dataIn.length) || controlIn.length != 1)
    lengthError("I/O length error--Decoder ", ownDecal(sd), sd,
                {{"dataIn", dataIn.length}, {"controlIn", controlIn.length}, {"out", out.length}},
                text({"Decoder: out must have 2^dataIn bits and controlIn 1 (dataIn ",
                      bitCount(dataIn.length), ", so out ", powerOfTwo(dataIn.length), "; ",
                      gotLengths({{"out", out.length}, {"controlIn", controlIn.length}}), ")"}));
  static const ComponentKind &row = kindRow("Decoder");
  addComponentOfKind(row, "Decoder", sd, dataIn, controlIn, out);
}

void Encoder(const SD &sd, const Signals &dataIn, const Signals &out, const Signal &valid,
             const SourcePlace &where) {
  const CircuitCall call(where);
  // The mirror of the Decoder test: 3 bits of out need 8 of dataIn. valid is left out of the power
  // and checked by itself.
  if (!isWidthTimesPowerOfTwo(dataIn.length, 1, out.length) || valid.length != 1)
    lengthError("I/O length error--Encoder ", ownDecal(sd), sd,
                {{"dataIn", dataIn.length}, {"out", out.length}, {"valid", valid.length}},
                text({"Encoder: dataIn must have 2^out bits and valid 1 (out ",
                      bitCount(out.length), ", so dataIn ", powerOfTwo(out.length), "; ",
                      gotLengths({{"dataIn", dataIn.length}, {"valid", valid.length}}), ")"}));
  static const ComponentKind &row = kindRow("Encoder");
  // The inner parentheses are needed: they join valid and out into one output handle, where a bare
  // comma would separate two arguments. Keep valid first, as the order of the handles sets the
  // order of the output pins.
  addComponentOfKind(row, "Encoder", sd, dataIn, noSignals(), (valid, out));
}

void Dff(const SD &sd, const Signals &in, const Signal &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // Only the lengths can be checked. Four signals joined in the wrong order, say clock before
  // reset, are registered without a message.
  if (in.length != 4 || out.length != 1)
    lengthError("I/O length error--Dff()", "", sd, {{"in", in.length}, {"out", out.length}},
                text({"Dff: in must be 4 bits (reset, clock, data, set from bit 0) and out 1 (",
                      gotLengths({{"in", in.length}, {"out", out.length}}), ")"}),
                " should be 4 & 1.");
  static const ComponentKind &row = kindRow("Dff");
  addComponentOfKind(row, "Dff", sd, in, noSignals(), out);
}

void Jkff(const SD &sd, const Signals &in, const Signals &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // As with Dff, the order of the pins is the caller's duty. It differs from Dff's: the clock is
  // the third signal here, not the second, and out starts with not-Q.
  if (in.length != 5 || out.length != 2)
    lengthError("I/O length error--Jkff()", "", sd, {{"in", in.length}, {"out", out.length}},
                text({"Jkff: in must be 5 bits (reset, K, clock, J, set from bit 0) and out 2 "
                      "(not-Q, Q) (",
                      gotLengths({{"in", in.length}, {"out", out.length}}), ")"}),
                " should be 5 & 2.");
  static const ComponentKind &row = kindRow("Jkff");
  addComponentOfKind(row, "Jkff", sd, in, noSignals(), out);
}

void Register(const SD &sd, const Signal &enable, const Signal &write, const Signals &dataIn,
              const Signals &out, const SourcePlace &where) {
  const CircuitCall call(where);
  // The width is free as long as both sides agree; enable and write are tested apart from it
  // because they are separate handles.
  if (dataIn.length != out.length || write.length != 1 || enable.length != 1)
    lengthError(
        "I/O lengths mismatch for Register ", ownDecal(sd), sd,
        {{"dataIn", dataIn.length},
         {"write", write.length},
         {"enable", enable.length},
         {"out", out.length}},
        text({"Register: dataIn and out must be equally long, enable and write 1 bit each (",
              gotLengths({{"dataIn", dataIn.length},
                          {"out", out.length},
                          {"enable", enable.length},
                          {"write", write.length}}),
              ")"}));
  static const ComponentKind &row = kindRow("Register");
  // enable and write become one two-signal control group, in the order of the parameters. The
  // error text lists them in other places, so take the order from this line.
  addComponentOfKind(row, "Register", sd, dataIn, (enable, write), out);
}

// Has two independent length rules. One call can break both, and then gives two messages and is
// counted twice, but still registers one component.
void BitAddressibleRegister(const SD &sd, const Signal &clear, const Signal &set,
                            const Signal &enable, const Signal &write, const Signal &bitIn,
                            const Signals &writeAddress, const Signals &readAddress,
                            const Signal &bitOut, const Signals &registerOut,
                            const SourcePlace &where) {
  const CircuitCall call(where);
  // The six tests are gathered in one flag so that a single message can list all six lengths.
  const bool singleBits = clear.length == 1 && set.length == 1 && enable.length == 1 &&
                          write.length == 1 && bitIn.length == 1 && bitOut.length == 1;
  if (!singleBits)
    lengthError(
        "Signal length error for AddressibleRegister ", ownDecal(sd), sd, {},
        text({"BitAddressibleRegister: clear, set, enable, write, bitIn and bitOut must be 1 "
              "bit each (",
              gotLengths({{"clear", clear.length},
                          {"set", set.length},
                          {"enable", enable.length},
                          {"write", write.length},
                          {"bitIn", bitIn.length},
                          {"bitOut", bitOut.length}}),
              ")"}),
        " clear, set, enable, write, bitIn or bitOut more than a single bit.");
  // With a 3-bit readAddress, writeAddress must have 3 bits and registerOut 8. The power is taken
  // from readAddress, so when the addresses differ the message works out registerOut from that
  // one.
  if (readAddress.length != writeAddress.length ||
      !isWidthTimesPowerOfTwo(registerOut.length, 1, readAddress.length))
    lengthError(
        "Signal length error for AddressibleRegister ", ownDecal(sd), sd, {},
        text({"BitAddressibleRegister: readAddress and writeAddress must be equally long and "
              "registerOut 2^readAddress bits (readAddress ",
              bitCount(readAddress.length), ", so registerOut ", powerOfTwo(readAddress.length),
              "; ",
              gotLengths(
                  {{"writeAddress", writeAddress.length}, {"registerOut", registerOut.length}}),
              ")"}),
        " Read/Write Address or Output lengths do not agree.");
  // The lookup uses the kind's full name, whereas the default label below is shortened. Changing
  // the label is harmless to the lookup; changing this text is not.
  static const ComponentKind &row = kindRow("BitAddressibleRegister");
  // The nine handles become three groups. With 3-bit addresses that makes 7 data inputs, 4 control
  // inputs and 9 outputs. The order inside the parentheses fixes the pin order the evaluator works
  // with.
  addComponentOfKind(row, "BitAddrReg", sd, (bitIn, writeAddress, readAddress),
                     (clear, set, enable, write), (bitOut, registerOut));
}

void Stderr(const SD &sd, const Signals &in, const SourcePlace &where) {
  const CircuitCall call(where);
  // The 10 bits are 8 of character code plus strobe and enable.
  if (in.length != 10)
    lengthError(
        "I/O length error--Stderr()", "", sd, {{"in", in.length}},
        text({"Stderr: in must be 10 bits, a character code in 0 to 7, strobe 8, enable 9 (got ",
              in.length, ")"}),
        " should be 10.");
  static const ComponentKind &row = kindRow("Stderr");
  // Strobe and enable travel inside in, so the control group is empty, unlike IntOut and HexOut,
  // which register theirs as control inputs.
  addComponentOfKind(row, "Stderr", sd, in, noSignals(), noSignals());
}

void IntOut(const SD &sd, const Signals &control, const Signals &data, const SourcePlace &where) {
  const CircuitCall call(where);
  // Tested apart from the data length below, so a call wrong in both gets two messages. Data of
  // length 0 passes both tests.
  if (control.length != 2)
    lengthError(
        "I/O length error--IntOut()", "", sd, {{"control", control.length}},
        text({"IntOut: control must be 2 bits, strobe and enable (got ", control.length, ")"}),
        " should be 2.");
  // Wider words have no unsigned value to print.
  if (data.length > 64)
    lengthError("I/O length error--IntOut()", "", sd, {{"data", data.length}},
                text({"IntOut: data may have at most 64 bits (got ", data.length, ")"}),
                " should be at most 64.");
  static const ComponentKind &row = kindRow("IntOut");
  // The data word goes in as data inputs and control as control inputs, the reverse of this
  // function's parameter order. There are no outputs, as the block's effect is on the console.
  addComponentOfKind(row, "IntOut", sd, data, control, noSignals());
}

void HexOut(const SD &sd, const Signals &control, const Signals &data, const SourcePlace &where) {
  const CircuitCall call(where);
  // control is the one length checked: data may have more than 64 bits here, where IntOut refuses
  // it.
  if (control.length != 2)
    lengthError(
        "I/O length error--HexOut()", "", sd, {{"control", control.length}},
        text({"HexOut: control must be 2 bits, strobe and enable (got ", control.length, ")"}),
        " should be 2.");
  static const ComponentKind &row = kindRow("HexOut");
  // Data first, then control, as in IntOut; swapping them would compile and register the wrong
  // groups.
  addComponentOfKind(row, "HexOut", sd, data, control, noSignals());
}

} // namespace kirvan
