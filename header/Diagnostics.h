// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Build-time diagnostics: where the circuit made each component, designation
// and signal, and the one way every build-time finding is reported.
//
// A finding is written as the diagnostic's own message, then one line in the
// compilers' format that editors jump to:
//   <file>:<line>: error: <kind> at <position>: <what was expected>
// (or "warning:"). The file and line are those of the circuit's call.
#ifndef KIRVAN_DIAGNOSTICS_H
#define KIRVAN_DIAGNOSTICS_H

#include <initializer_list>
#include <string>

namespace kirvan {

// A place in the circuit's source. As the defaulted trailing parameter of a
// function it holds the file and line of the function's caller.
struct SourcePlace {
  const char *file;
  int line;
  constexpr explicit SourcePlace(const char *file = __builtin_FILE(), int line = __builtin_LINE())
      : file(file), line(line) {}
};

// One piece of a message: a text, a character or a number.
class TextPiece {
public:
  TextPiece(const char *text) : chars(text ? text : ""), length(-1) {}
  TextPiece(const std::string &text) : chars(text.c_str()), length(-1) {}
  TextPiece(char c) : chars(nullptr), length(1), number(c) {}
  TextPiece(int n) : chars(nullptr), length(0), number(n) {}
  TextPiece(long n) : chars(nullptr), length(0), number(n) {}
  TextPiece(long long n) : chars(nullptr), length(0), number(n) {}
  TextPiece(unsigned long n) : chars(nullptr), length(0), number(static_cast<long long>(n)) {}
  void appendTo(std::string &text) const;

private:
  const char *chars; // the text, or null for a character or a number
  int length;        // -1 for a text, 1 for a character, 0 for a number
  long long number = 0;
};

// The pieces one after another: messages are built in one place, not by
// chains of string additions in every unit.
std::string text(std::initializer_list<TextPiece> pieces);

// A signal group's name and length, for length errors.
struct Length {
  const char *name;
  int value;
};
// " <name>.length = <n>" for every length, as the length errors list them.
std::string lengthList(std::initializer_list<Length> lengths);
// "got <name> <n>, <name> <n>" for the rule of a length error.
std::string gotLengths(std::initializer_list<Length> lengths);
// "1 bit", "<n> bits".
std::string bitCount(long long n);

// What a finding says in its location line.
struct Finding {
  SourcePlace place;
  const char *kind;     // "length error", "undriven input", ...
  std::string position; // the component's schematic position
  std::string expected; // what the circuit should have given
};

// Stops the program (KirvanError, status 1) with message and the location line.
[[noreturn]] void fatalError(const std::string &message, const Finding &finding);
// Writes message and the location line and counts a fatal diagnostic: the
// build goes on and stops before the run.
void countedError(const std::string &message, const Finding &finding);
// Writes message and the location line; the run goes on.
void warning(const std::string &message, const Finding &finding);
// After the count of fatal diagnostics: the location line of the first one,
// when it was counted through countedError (else nothing).
std::string firstCountedErrorText(int count);

// While a component function runs, the place of the circuit's call of it.
// Calls nested inside it (a vector form placing one component per bit, a
// probe placing its spacers) keep the outermost place.
class CircuitCall {
public:
  explicit CircuitCall(const SourcePlace &place);
  ~CircuitCall();
  CircuitCall(const CircuitCall &) = delete;
  CircuitCall &operator=(const CircuitCall &) = delete;
};
// The place of the running component function's call, else fallback.
SourcePlace callPlace(const SourcePlace &fallback = SourcePlace(nullptr, 0));

// Where each component (by index) and each signal (by serial number) was made.
void recordComponentPlace(int component, const SourcePlace &place);
void recordSignalPlaces(int firstSerial, int count, const SourcePlace &place);
SourcePlace componentPlace(int component);
SourcePlace signalPlace(int serial);
// "<file>:<line>"
std::string placeText(const SourcePlace &place);

} // namespace kirvan

#endif
