// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Build-time diagnostics: the places of components and signals, and the
// writing and counting of findings.
#include "Diagnostics.h"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "Ph1.h"

namespace kirvan {

namespace {

constexpr SourcePlace unknownPlace(nullptr, 0);

// Zero and One are declared before main, perhaps before this unit's own
// globals are made: the tables come into being at their first use.
std::vector<SourcePlace> &componentPlaces() {
  static std::vector<SourcePlace> places;
  return places;
}

std::vector<SourcePlace> &signalPlaces() {
  static std::vector<SourcePlace> places;
  return places;
}

int callDepth = 0;
SourcePlace outermostCall = unknownPlace;

bool haveFirstCounted = false;
Finding firstCounted{unknownPlace, "", "", ""};

void record(std::vector<SourcePlace> &places, int first, int count, const SourcePlace &place) {
  if (first < 0 || count <= 0)
    return;
  if (places.size() < static_cast<size_t>(first) + count)
    places.resize(static_cast<size_t>(first) + count, unknownPlace);
  for (int i = 0; i < count; i++)
    places[first + i] = place;
}

SourcePlace lookUp(const std::vector<SourcePlace> &places, int i) {
  return i >= 0 && static_cast<size_t>(i) < places.size() ? places[i] : unknownPlace;
}

void write(const std::string &message, const char *severity, const Finding &finding) {
  if (!message.empty())
    std::cerr << message << "\n";
  std::cerr << placeText(finding.place) << ": " << severity << ": " << finding.kind << " at "
            << finding.position << ": " << finding.expected << "\n";
}

} // namespace

void TextPiece::appendTo(std::string &text) const {
  if (chars)
    text += chars;
  else if (length == 1)
    text += static_cast<char>(number);
  else
    text += std::to_string(number);
}

std::string text(std::initializer_list<TextPiece> pieces) {
  std::string joined;
  for (const TextPiece &piece : pieces)
    piece.appendTo(joined);
  return joined;
}

std::string lengthList(std::initializer_list<Length> lengths) {
  std::string list;
  for (const Length &l : lengths)
    list += text({" ", l.name, ".length = ", l.value});
  return list;
}

std::string gotLengths(std::initializer_list<Length> lengths) {
  std::string list = "got";
  const char *separator = " ";
  for (const Length &l : lengths) {
    list += text({separator, l.name, " ", l.value});
    separator = ", ";
  }
  return list;
}

std::string bitCount(long long n) {
  return text({n, n == 1 ? " bit" : " bits"});
}

void fatalError(const std::string &message, const Finding &finding) {
  write(message, "error", finding);
  std::exit(1);
}

void countedError(const std::string &message, const Finding &finding) {
  write(message, "error", finding);
  if (!haveFirstCounted) {
    haveFirstCounted = true;
    firstCounted = finding;
  }
  phaseOne->fatalDiagnosticCount++;
}

void warning(const std::string &message, const Finding &finding) {
  write(message, "warning", finding);
}

void reportFirstCountedError(int count) {
  if (!haveFirstCounted)
    return;
  const std::string which =
      count == 1 ? std::string("the only error") : text({"the first of ", count, " errors"});
  write("", "error",
        {firstCounted.place, "build stopped", firstCounted.position,
         text({which, "; the circuit runs once ", (count == 1 ? "it is" : "all are"), " fixed"})});
}

CircuitCall::CircuitCall(const SourcePlace &place) {
  if (callDepth++ == 0)
    outermostCall = place;
}

CircuitCall::~CircuitCall() {
  if (--callDepth == 0)
    outermostCall = unknownPlace;
}

SourcePlace callPlace(const SourcePlace &fallback) {
  return callDepth > 0 ? outermostCall : fallback;
}

void recordComponentPlace(int component, const SourcePlace &place) {
  record(componentPlaces(), component, 1, place);
}

void recordSignalPlaces(int firstSerial, int count, const SourcePlace &place) {
  record(signalPlaces(), firstSerial, count, place);
}

SourcePlace componentPlace(int component) {
  return lookUp(componentPlaces(), component);
}

SourcePlace signalPlace(int serial) {
  return lookUp(signalPlaces(), serial);
}

std::string placeText(const SourcePlace &place) {
  if (!place.file)
    return "<unknown>:0";
  return text({place.file, ":", place.line});
}

} // namespace kirvan
