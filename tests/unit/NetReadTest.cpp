// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The netlist reader on a small valid netlist and on that netlist with one
// fault each: every fault is refused with its place and what is wrong.
#include "NetRead.h"

#include <gtest/gtest.h>
#include <string>

using namespace kirvan;

namespace {

// Three signals a[0..2], an And of a[0] and a[1] driving a[2], and a clock
// started from Zero.
const std::string valid = R"({"kirvan-netlist": 1, "program": "t", "signals": [
{"serial":2,"name":"a","width":3,"constant":false,"levels":"UUU","place":{"file":"t.cpp","line":3}}],
"components": [
{"kind":"And","place":{"file":"t.cpp","line":5},"position":"1a","positionPlace":null,"level":1,
 "label":"And","visible":true,"keys":[],"dataInputs":[2,3],"controlInputs":[],"outputs":[4],
 "integerParameters":[],"byteParameters":[],"internalVariables":[0,0,0],
 "outputOverloadable":0,"selfActivating":0},
{"kind":"Clock","place":null,"position":"1b","positionPlace":null,"level":1,
 "label":"Clock","visible":true,"keys":[],"dataInputs":[],"controlInputs":[],"outputs":[3],
 "integerParameters":[5,0,10,0],"byteParameters":[],"internalVariables":[0,0,0],
 "outputOverloadable":0,"selfActivating":1}]})";

// Each fault case below changes this same text in one place, so the text itself must first be
// shown to be accepted.
TEST(NetReadTest, TheValidNetlistIsReadAsWritten) {
  Netlist netlist;
  std::string fault;
  ASSERT_TRUE(parseNetlist(valid, netlist, fault)) << fault;
  // The size is 1, not 3 or 5: an entry stands for a whole declared signal whatever its width, and
  // the constants Zero and One have none. ASSERT ends the test before signals[0] could be read
  // from an empty vector.
  ASSERT_EQ(netlist.signals.size(), 1u);
  EXPECT_EQ(netlist.signals[0].name, "a");
  EXPECT_EQ(netlist.signals[0].width, 3);
  EXPECT_STREQ(netlist.signals[0].place.file, "t.cpp");
  ASSERT_EQ(netlist.components.size(), 2u);
  EXPECT_STREQ(netlist.components[0].kind->name, "And");
  // Pins are serial numbers, not bit positions: Zero is 0 and One is 1, so a starts at 2 and its
  // three bits are 2, 3 and 4. Pins 2 and 3 are thus a[0] and a[1].
  EXPECT_EQ(netlist.components[0].dataInputs, (std::vector<int>{2, 3}));
  EXPECT_EQ(netlist.components[0].place.line, 5);
  // A null place in the JSON is valid and leaves the file pointer null, so it has to be checked
  // before the file name is used.
  EXPECT_EQ(netlist.components[1].place.file, nullptr);
  // The last number is the serial number of a signal, here Zero; the fault case that puts 7 there
  // is refused because no such signal exists.
  EXPECT_EQ(netlist.components[1].integerParameters, (std::vector<int>{5, 0, 10, 0}));
}

// The search starts at the beginning of the text, so a piece that occurs twice is changed at its
// earlier place: the empty "keys" stands in both components and changes component 0, while a null
// "place" occurs only in the Clock and changes component 1.
struct FaultCase {
  const char *from; // a text of the valid netlist
  const char *to;   // what replaces it
  // Compared in full, path and wording alike, so a message reworded in the reader must be reworded
  // here too.
  const char *fault;
};

// The valid netlist with the first `from` replaced by `to`.
std::string mended(const FaultCase &c) {
  std::string text = valid;
  // Reports a case whose text is no longer in the valid netlist. An ASSERT cannot be used in a
  // function that returns a value, so execution goes on, and replace then throws std::out_of_range
  // for npos.
  const size_t at = text.find(c.from);
  EXPECT_NE(at, std::string::npos) << c.from;
  return text.replace(at, std::string(c.from).size(), c.to);
}

class NetReadFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(NetReadFaultTest, IsRefusedWithItsPlace) {
  Netlist netlist;
  std::string fault;
  EXPECT_FALSE(parseNetlist(mended(GetParam()), netlist, fault));
  EXPECT_EQ(fault, GetParam().fault);
}

// Where two checks could apply, the expected text fixes which one speaks: a key on signal 9 is
// refused for its signal, and a key on the existing signal 2 gets as far as the rule that And
// takes no key. 18446744073709551615 must be refused as out of range, not wrapped to -1, which has
// a message of its own. Columns count from 1: the second comma after the version is character 22
// of its line. Zero, One and the three bits of a make 5 signals, so 5 is the first serial number
// past the end.
const FaultCase faultCases[] = {
    // not a netlist at all
    {R"("kirvan-netlist": 1,)", R"("kirvan-netlist": 1,,)",
     "line 1, column 22: not JSON: syntax error while parsing object key - unexpected ','; "
     "expected string literal"},
    {R"("selfActivating":1}]})", R"("selfActivating":1}])",
     "line 11, column 45: not JSON: syntax error while parsing object - unexpected end of input; "
     "expected '}'"},
    {R"({"kirvan-netlist": 1,)", R"([[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]], "x": {)",
     "/: nested deeper than a netlist is (16 levels)"},
    {R"("line":3)", R"("line":3e999)", "/: not JSON: number overflow parsing '3e999'"},
    // the version
    {R"("kirvan-netlist": 1)", R"("kirvan-netlist": 2)",
     "/kirvan-netlist: version 2 is not one this program reads (it reads 1)"},
    {R"("kirvan-netlist": 1)", R"("kirvan": 1)", "/: the field \"kirvan-netlist\" is missing"},
    {R"("kirvan-netlist": 1)", R"("kirvan-netlist": "1")",
     "/kirvan-netlist: expected an integer, got string"},
    // signals
    {R"("serial":2)", R"("serial":3)",
     "/signals/0/serial: serial number 3 where the next one is 2"},
    {R"("width":3)", R"("width":0)", "/signals/0/width: 0 is out of range (1 to 2147483645)"},
    {R"("width":3)", R"("width":2.5)", "/signals/0/width: expected an integer, got a fraction"},
    {R"("levels":"UUU")", R"("levels":"UU")", "/signals/0/levels: has 2 levels for a width of 3"},
    {R"("levels":"UUU")", R"("levels":"UUQ")",
     "/signals/0/levels: levels are letters of \"0UXZ1\""},
    {R"("levels":"UUU")", R"("levels":"U1U")",
     "/signals/0/levels: no declaration gives its bits these levels"},
    {R"("name":"a")", R"("name":"a\u0000b")", "/signals/0/name: the text holds a NUL character"},
    {R"("name":"a")", R"("name":[97,0])", "/signals/0/name/1: 0 is out of range (1 to 255)"},
    {R"("line":3)", R"("line":-3)", "/signals/0/place/line: -3 is out of range (0 to 2147483647)"},
    {R"("constant":false)", R"("constant":0)",
     "/signals/0/constant: expected true or false, got an integer"},
    // components
    {R"("kind":"And")", R"("kind":"Majority")",
     "/components/0/kind: unknown component kind \"Majority\""},
    {R"("dataInputs":[2,3])", R"("dataInputs":[2,5])",
     "/components/0/dataInputs/1: signal 5 does not exist (the netlist has 5)"},
    {R"("dataInputs":[2,3])", R"("dataInputs":[2,-1])",
     "/components/0/dataInputs/1: signal -1 does not exist (the netlist has 5)"},
    {R"("dataInputs":[2,3])", R"("dataInputs":[2,18446744073709551615])",
     "/components/0/dataInputs/1: 18446744073709551615 is out of range (-9223372036854775808 to "
     "9223372036854775807)"},
    {R"("dataInputs":[2,3])", R"("dataInputs":{})",
     "/components/0/dataInputs: expected an array, got object"},
    {R"("outputs":[4])", R"("outputs":[4,2])",
     "/components/0: kind And never has 2 data inputs, 0 control inputs, 2 outputs and 0 integer "
     "parameters"},
    {R"("integerParameters":[5,0,10,0])", R"("integerParameters":[5,0,10,7])",
     "/components/1/integerParameters/3: signal 7 does not exist (the netlist has 5)"},
    {R"("integerParameters":[5,0,10,0])", R"("integerParameters":[5,0,10])",
     "/components/1: kind Clock never has 0 data inputs, 0 control inputs, 1 outputs and 3 integer "
     "parameters"},
    {R"("byteParameters":[])", R"("byteParameters":[256])",
     "/components/0/byteParameters/0: 256 is out of range (0 to 255)"},
    {R"("internalVariables":[0,0,0])", R"("internalVariables":[0,0])",
     "/components/0/internalVariables: expected the three counts of 32-, 16- and 8-bit variables"},
    {R"("level":1)", R"("level":2)", "/components/0/level: 2 is out of range (0 to 1)"},
    {R"("keys":[])", R"("keys":[{"character":300,"signal":2}])",
     "/components/0/keys/0/character: 300 is out of range (0 to 255)"},
    {R"("keys":[])", R"("keys":[{"character":97,"signal":2}])",
     "/components/0/keys: kind And takes no key"},
    {R"("keys":[])", R"("keys":[{"character":97,"signal":9}])",
     "/components/0/keys/0/signal: signal 9 does not exist (the netlist has 5)"},
    {R"("visible":true,)", "", "/components/0: the field \"visible\" is missing"},
    {R"("place":null)", R"("place":{"file":7,"line":1})",
     "/components/1/place/file: expected a string, got an integer"},
};

// Cases are numbered by row from 0, so a failure named IsRefusedWithItsPlace/0 belongs to the
// first row, and a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Faults, NetReadFaultTest, testing::ValuesIn(faultCases));

} // namespace
