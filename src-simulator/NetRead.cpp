// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The netlist reader: every value is checked against what a build could have
// recorded before anything is registered, so that a netlist that is not valid
// stops with one message naming its place and never reaches the engine.
#include "NetRead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "KirvanError.h"
#include "Ph1.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

namespace kirvan {

namespace {

using Json = nlohmann::json;

// Turns a JSON netlist into registered signals and components in two separate stages. First
// readNetlist loads the file and parseNetlist walks the JSON, each value travelling with its
// place, into a plain Netlist; the first bad value throws a Fault that ends the walk. Then
// registerNetlist declares the signals and adds the components that refer to them. Both stages
// count signals by serial number, where 0 and 1 are Zero and One and each declaration takes as
// many numbers as its width, so the signals have to be handled before the components and in file
// order.
const int netlistVersion = 1;
// The order matters: declare() turns a letter's position in this string into the SignalValue.
const char levelLetters[] = "0UXZ1"; // by SignalValue
// Deeper JSON than a netlist ever has is refused before it is parsed.
const int deepestNesting = 16;

// Thrown to leave the nested readers at once; parseNetlist catches it and joins the two parts into
// one line.
struct Fault {
  std::string place;
  std::string what;
};

// The top level's pointer is empty; it is shown as "/".
[[noreturn]] void fault(const std::string &place, const std::string &what) {
  throw Fault{place.empty() ? "/" : place, what};
}

// A value and its JSON pointer.
struct At {
  // A reference, not a copy: root in parseChecked has to outlive each At made from it.
  const Json &value;
  std::string place;

  // Callers run requireObject first, so that a value of the wrong type is reported as such and not
  // as a missing field.
  At field(const char *name) const {
    const std::string where = place + "/" + name;
    const auto found = value.find(name);
    if (found == value.end())
      fault(place, text({"the field \"", name, "\" is missing"}));
    return {*found, where};
  }
  // The index is not checked here; callers first make sure that the value is an array and that i
  // is below its size.
  At element(size_t i) const { return {value[i], text({place, "/", static_cast<long long>(i)})}; }
};

// nlohmann calls integers and fractions alike "number", which would make a message such as
// "expected an integer, got number" useless.
const char *typeName(const Json &value) {
  return value.is_number_integer() ? "an integer"
         : value.is_number()       ? "a fraction"
                                   : value.type_name();
}

[[noreturn]] void wrongType(const At &at, const char *wanted) {
  fault(at.place, text({"expected ", wanted, ", got ", typeName(at.value)}));
}

void requireObject(const At &at) {
  if (!at.value.is_object())
    wrongType(at, "an object");
}

const Json &arrayOf(const At &at) {
  if (!at.value.is_array())
    wrongType(at, "an array");
  return at.value;
}

long long integerOf(const At &at, long long least, long long most) {
  if (!at.value.is_number_integer())
    wrongType(at, "an integer");
  // JSON's integers past the long long range read as unsigned.
  const bool fits =
      !at.value.is_number_unsigned() ||
      at.value.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX);
  // Converting 9223372036854775808 would wrap to a negative number that a wide range might accept,
  // so it is never converted: n stays 0, fits alone causes the fault, and the message prints the
  // JSON value instead of n.
  const long long n = fits ? at.value.get<long long>() : 0;
  if (!fits || n < least || n > most)
    fault(at.place, text({at.value.dump(), " is out of range (", least, " to ", most, ")"}));
  return n;
}

int intOf(const At &at, long long least = INT_MIN, long long most = INT_MAX) {
  return static_cast<int>(integerOf(at, least, most));
}

bool boolOf(const At &at) {
  if (!at.value.is_boolean())
    wrongType(at, "true or false");
  return at.value.get<bool>();
}

// A text is a string, or the array of its bytes when it is not UTF-8. Texts
// become C strings: a NUL would cut them short.
std::string textOf(const At &at) {
  std::string s;
  if (at.value.is_array()) {
    // The lower bound of 1 refuses a NUL in the array form, as the search below does in the string
    // form.
    for (size_t i = 0; i < at.value.size(); i++)
      s += static_cast<char>(intOf(at.element(i), 1, 255));
    return s;
  }
  if (!at.value.is_string())
    wrongType(at, "a string");
  s = at.value.get<std::string>();
  if (s.find('\0') != std::string::npos)
    fault(at.place, "the text holds a NUL character");
  return s;
}

// File names live as long as the process, one copy of each: places are
// compared by their file's address.
const char *keptFileName(const std::string &name) {
  // A set's nodes do not move when others are added, so pointers handed out earlier stay valid,
  // and inserting a known name returns the copy already there.
  static std::set<std::string> names;
  return names.insert(name).first->c_str();
}

SourcePlace placeOf(const At &at) {
  if (at.value.is_null())
    return SourcePlace(nullptr, 0);
  requireObject(at);
  const std::string file = textOf(at.field("file"));
  return SourcePlace(keptFileName(file), intOf(at.field("line"), 0));
}

// Bit i of a declaration's levels: one level for every bit, or ONE and ZERO
// after a 32-bit mask (a constant declared with a set mask).
bool declarable(const NetlistSignal &s) {
  if (s.levels.find_first_not_of(s.levels[0]) == std::string::npos)
    return true;
  if (!s.constant || s.levels.find_first_not_of("01") != std::string::npos)
    return false;
  // Bit 32 must repeat bit 0, bit 33 bit 1, and so on, because declare() rebuilds the mask from
  // the first 32 levels alone.
  for (size_t i = 32; i < s.levels.size(); i++)
    if (s.levels[i] != s.levels[i % 32])
      return false;
  return true;
}

NetlistSignal declarationOf(const At &at, int serial) {
  requireObject(at);
  NetlistSignal s;
  s.serial = intOf(at.field("serial"));
  if (s.serial != serial)
    fault(at.place + "/serial",
          text({"serial number ", s.serial, " where the next one is ", serial}));
  const At name = at.field("name");
  // A null name and an empty string are different: only null makes declare() pass no name at all.
  s.anonymous = name.value.is_null();
  s.name = s.anonymous ? "" : textOf(name);
  // The upper bound keeps serial plus width within an int, so the running count in parseChecked
  // cannot overflow.
  s.width = intOf(at.field("width"), 1, INT_MAX - serial);
  s.constant = boolOf(at.field("constant"));
  const At levels = at.field("levels");
  s.levels = textOf(levels);
  if (s.levels.size() != static_cast<size_t>(s.width))
    fault(levels.place, text({"has ", static_cast<long long>(s.levels.size()),
                              " levels for a width of ", s.width}));
  if (s.levels.find_first_not_of(levelLetters) != std::string::npos)
    fault(levels.place, "levels are letters of \"0UXZ1\"");
  if (!declarable(s))
    fault(levels.place, "no declaration gives its bits these levels");
  s.place = placeOf(at.field("place"));
  return s;
}

int signalOf(const At &at, int signals) {
  // Taking the full range here lets a number such as -1 get the message about a signal that does
  // not exist instead of the general one about ranges.
  const long long s = integerOf(at, LLONG_MIN, LLONG_MAX);
  if (s < 0 || s >= signals)
    fault(at.place, text({"signal ", s, " does not exist (the netlist has ", signals, ")"}));
  return static_cast<int>(s);
}

std::vector<int> pinsOf(const At &at, int signals) {
  std::vector<int> pins;
  const Json &list = arrayOf(at);
  for (size_t i = 0; i < list.size(); i++)
    pins.push_back(signalOf(at.element(i), signals));
  return pins;
}

std::vector<int> integersOf(const At &at) {
  std::vector<int> values;
  const Json &list = arrayOf(at);
  for (size_t i = 0; i < list.size(); i++)
    values.push_back(intOf(at.element(i)));
  return values;
}

std::vector<NetlistKey> keysOf(const At &at, int signals) {
  std::vector<NetlistKey> keys;
  const Json &list = arrayOf(at);
  for (size_t i = 0; i < list.size(); i++) {
    const At key = at.element(i);
    requireObject(key);
    const char character = static_cast<char>(intOf(key.field("character"), 0, 255));
    keys.push_back({character, signalOf(key.field("signal"), signals)});
  }
  return keys;
}

// A designation nested n deep has n parts; ProbeH adds a part of its own.
int levelOf(const At &at, const std::string &position) {
  // For the position "2.1" one dot gives two parts, so levels 0 to 2 pass; an empty position still
  // counts as one part.
  const long long parts = 1 + std::count(position.begin(), position.end(), '.');
  return intOf(at, 0, parts);
}

void checkShape(const At &at, const NetlistComponent &c, int signals) {
  const ComponentShape shape{
      static_cast<int>(c.dataInputs.size()), static_cast<int>(c.controlInputs.size()),
      static_cast<int>(c.outputs.size()), static_cast<int>(c.integerParameters.size()),
      c.integerParameters.data()};
  if (!shapeFits(*c.kind, shape))
    fault(at.place, text({"kind ", c.kind->name, " never has ", shape.dataInputs, " data inputs, ",
                          shape.controlInputs, " control inputs, ", shape.outputs, " outputs and ",
                          shape.numberOfIntegerParameters, " integer parameters"}));
  // Some kinds keep a signal number among their integer parameters, at index p; a negative p means
  // there is none. integersOf accepts any int, so this number needs the same test that signalOf
  // gives the pins.
  const int p = c.kind->signalParameter;
  if (p >= 0 && (c.integerParameters[p] < 0 || c.integerParameters[p] >= signals))
    fault(text({at.place, "/integerParameters/", p}),
          text({"signal ", c.integerParameters[p], " does not exist (the netlist has ", signals,
                ")"}));
}

NetlistComponent componentOf(const At &at, int signals) {
  requireObject(at);
  NetlistComponent c;
  // The kind is looked up first because the key test and checkShape depend on it; likewise the
  // position comes before the level, whose limit is counted from it.
  const At kind = at.field("kind");
  c.kind = kindNamed(textOf(kind).c_str());
  if (!c.kind)
    fault(kind.place, text({"unknown component kind \"", textOf(kind), "\""}));
  c.place = placeOf(at.field("place"));
  c.position = textOf(at.field("position"));
  c.positionPlace = placeOf(at.field("positionPlace"));
  c.level = levelOf(at.field("level"), c.position);
  c.label = textOf(at.field("label"));
  c.visible = boolOf(at.field("visible"));
  const At keys = at.field("keys");
  c.keys = keysOf(keys, signals);
  if (!c.keys.empty() && !c.kind->xEventTriggered)
    fault(keys.place, text({"kind ", c.kind->name, " takes no key"}));
  c.dataInputs = pinsOf(at.field("dataInputs"), signals);
  c.controlInputs = pinsOf(at.field("controlInputs"), signals);
  c.outputs = pinsOf(at.field("outputs"), signals);
  c.integerParameters = integersOf(at.field("integerParameters"));
  const At bytes = at.field("byteParameters");
  for (size_t i = 0; i < arrayOf(bytes).size(); i++)
    c.byteParameters.push_back(static_cast<unsigned char>(intOf(bytes.element(i), 0, 255)));
  // The order of the three counts is fixed: registerComponent takes them by index as 32-, 16- and
  // 8-bit.
  const At internal = at.field("internalVariables");
  if (arrayOf(internal).size() != 3)
    fault(internal.place, "expected the three counts of 32-, 16- and 8-bit variables");
  for (int i = 0; i < 3; i++)
    c.internalVariables[i] = intOf(internal.element(i), 0);
  c.outputOverloadable = intOf(at.field("outputOverloadable"));
  c.selfActivating = intOf(at.field("selfActivating"));
  // Last, because it compares the sizes of lists that must all be filled by now.
  checkShape(at, c, signals);
  return c;
}

// The deepest nesting of arrays and objects outside strings.
int nestingOf(const std::string &text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); i++) {
    const char ch = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string. Brackets in strings do
      // not count: {"a":[1,"]"]} gives 2. Unbalanced brackets are left for the parser to report.
      if (ch == '\\')
        i++;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (ch == ']' || ch == '}') {
      depth--;
    }
  }
  return deepest;
}

// nlohmann's "[json.exception.parse_error.101] parse error at line 1, column
// 2: ..." as "line 1, column 2: ..."
Fault syntaxFault(const Json::parse_error &error) {
  const std::string message = error.what();
  const std::string lead = "parse error at ";
  const size_t at = message.find(lead);
  std::string rest = at == std::string::npos ? message : message.substr(at + lead.size());
  const size_t colon = rest.find(": ");
  if (colon == std::string::npos)
    return {text({"byte ", static_cast<long long>(error.byte)}), "not JSON: " + rest};
  return {rest.substr(0, colon), "not JSON: " + rest.substr(colon + 2)};
}

void parseChecked(const std::string &text, Netlist &netlist) {
  if (nestingOf(text) > deepestNesting)
    fault("/", kirvan::text({"nested deeper than a netlist is (", deepestNesting, " levels)"}));
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error &error) {
    // parse_error derives from Json::exception, so its handler must come before the general one.
    throw syntaxFault(error);
  } catch (const Json::exception &error) { // a number too large for a double
    const std::string message = error.what();
    // Cuts off the bracketed identifier that nlohmann puts before its messages.
    fault("/", "not JSON: " + message.substr(message.find("] ") + 2));
  }
  const At top{root, ""};
  requireObject(top);
  const At version = top.field("kirvan-netlist");
  if (intOf(version, LLONG_MIN, LLONG_MAX) != netlistVersion)
    fault(version.place,
          kirvan::text({"version ", version.value.dump(),
                        " is not one this program reads (it reads ", netlistVersion, ")"}));
  netlist.program = textOf(top.field("program"));
  const At signals = top.field("signals");
  // The serial number the next declaration must have: a first signal of width 8 takes 2 to 9 and
  // moves it to 10. After the loop it is the number of signals including Zero and One, the
  // exclusive limit for each signal number in a component, so components cannot be read earlier.
  int next = 2; // after Zero and One
  for (size_t i = 0; i < arrayOf(signals).size(); i++) {
    netlist.signals.push_back(declarationOf(signals.element(i), next));
    next += netlist.signals.back().width;
  }
  const At components = top.field("components");
  for (size_t i = 0; i < arrayOf(components).size(); i++)
    netlist.components.push_back(componentOf(components.element(i), next));
}

} // namespace

// Empties netlist first. On false, netlist may hold whatever was read before the fault and should
// not be registered; faultText is written only then. Exceptions other than Fault pass through.
bool parseNetlist(const std::string &text, Netlist &netlist, std::string &faultText) {
  netlist = Netlist();
  try {
    parseChecked(text, netlist);
    return true;
  } catch (const Fault &f) {
    faultText = f.place + ": " + f.what;
    return false;
  }
}

namespace {

// The whole file; false, with errno set, when it cannot be read.
bool readFile(const char *fileName, std::string &contents) {
  const int fd = open(fileName, O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0)
    return false;
  bool good = fstat(fd, &status) == 0;
  // A directory can be opened for reading, so it is turned away here with the errno that the
  // caller's message needs.
  if (good && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    good = false;
  }
  char chunk[1 << 16];
  // Reads until end of file without relying on the reported size. A read interrupted by a signal
  // matches neither branch and is tried again; any other error ends the loop. The data is
  // appended, so contents should start empty.
  for (ssize_t n; good && (n = read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno != EINTR)
      good = false;
    else if (n > 0)
      contents.append(chunk, n);
  }
  // close may change errno, which readNetlist turns into the message.
  const int error = errno;
  close(fd);
  errno = error;
  return good;
}

} // namespace

// Returns only with a filled netlist, since fail throws. The newline belongs to the message
// because endOnError prints it as it stands.
void readNetlist(const char *fileName, Netlist &netlist) {
  std::string contents, faultText;
  if (!readFile(fileName, contents))
    faultText = strerror(errno);
  else if (parseNetlist(contents, netlist, faultText))
    return;
  fail(std::string(fileName) + ": " + faultText + "\n");
}

namespace {

// A handle on the pins, built from runs of consecutive serial numbers of the
// handle on every signal (bit s is signal s).
Signal pinHandle(const Signal &every, const std::vector<int> &pins, size_t from, size_t to) {
  if (from == to)
    return Signal(0, "UnNamed");
  // Pins 5, 6, 7 become the single range sub(7, 5), highest bit first. One pin always counts as
  // consecutive, which ends the recursion below.
  bool consecutive = true;
  for (size_t i = from + 1; i < to && consecutive; i++)
    consecutive = pins[i] == pins[i - 1] + 1;
  if (consecutive)
    return every.sub(pins[to - 1], pins[from]);
  // Signal's comma joins two handles with the high part on the left, so the upper half comes first
  // and pins[from] ends up as the lowest bit. Pins 5, 6, 9 split into 5 and 6, 9, and the latter
  // into 6 and 9, giving ((9, 6), 5). Halving keeps the recursion shallow for long lists.
  const size_t middle = from + (to - from) / 2;
  return (pinHandle(every, pins, middle, to), pinHandle(every, pins, from, middle));
}

Signal pinHandle(const Signal &every, const std::vector<int> &pins) {
  return pinHandle(every, pins, 0, pins.size());
}

Signal declare(const NetlistSignal &s) {
  const char *name = s.anonymous ? nullptr : s.name.c_str();
  // Relies on declarationOf having admitted only these letters; for any other, strchr would return
  // null.
  const SignalValue first =
      static_cast<SignalValue>(std::strchr(levelLetters, s.levels[0]) - levelLetters);
  if (s.levels.find_first_not_of(s.levels[0]) == std::string::npos)
    return Signal(s.width, first, s.constant, name, s.place);
  // Only constants of mixed ZERO and ONE get here. Levels "0110" set bits 1 and 2, a mask of 6;
  // past 32 bits the pattern repeats, as declarable requires.
  unsigned int mask = 0;
  for (size_t i = 0; i < 32 && i < s.levels.size(); i++)
    if (s.levels[i] == '1')
      mask |= 1u << i;
  return Signal(s.width, mask, name, s.place);
}

void registerComponent(const Signal &every, const NetlistComponent &c) {
  for (const NetlistKey &key : c.keys)
    phaseOne->switchList.add(key.signal, key.character);
  SD sd(c.position.c_str(), nullptr, c.positionPlace);
  sd.graphicLevel = c.level;
  // visibleFlag is shared state, so it is set for this component alone and put back after
  // addComponent.
  const int wasVisible = visibleFlag;
  visibleFlag = c.visible;
  const Signal dataIn = pinHandle(every, c.dataInputs);
  const Signal controlIn = pinHandle(every, c.controlInputs);
  const Signal out = pinHandle(every, c.outputs);
  ComponentRegistration r = registrationOf(*c.kind);
  r.outputOverloadable = c.outputOverloadable;
  r.selfActivating = c.selfActivating;
  // From here r is given pointers into c and to the three local handles, so these must stay alive
  // until addComponent returns; that is why the handles are named variables.
  r.decal = c.label.c_str();
  r.dataIn = &dataIn;
  r.controlIn = &controlIn;
  r.out = &out;
  r.numberOfIntegerParameters = static_cast<int>(c.integerParameters.size());
  r.integerParameters = c.integerParameters.data();
  r.numberOfByteParameters = static_cast<int>(c.byteParameters.size());
  r.byteParameters = c.byteParameters.data();
  r.internal32BitVariables = c.internalVariables[0];
  r.internal16BitVariables = c.internalVariables[1];
  r.internal8BitVariables = c.internalVariables[2];
  addComponent(r, sd, c.place);
  visibleFlag = wasVisible;
}

} // namespace

void registerNetlist(const Netlist &netlist) {
  // The last declaration's handle; then one over every signal, from its
  // last bit down to Zero.
  std::unique_ptr<Signal> declared;
  // The order of declaration must be the netlist's own, since components name signals by the
  // serial numbers that follow from it.
  for (const NetlistSignal &s : netlist.signals)
    declared.reset(new Signal(declare(s)));
  // With one declared signal of width 8 this spans serial numbers 9 down to 0, so that an index
  // into it equals a serial number, as pinHandle needs. With none declared, One and Zero are still
  // there for pins to use.
  const Signal every = declared ? (*declared)[declared->length - 1] - Zero : One - Zero;
  for (const NetlistComponent &c : netlist.components)
    registerComponent(every, c);
}

} // namespace kirvan
