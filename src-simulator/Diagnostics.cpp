// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Build-time diagnostics: the places of components and signals, and the
// writing and counting of findings.
#include "Diagnostics.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "KirvanError.h"
#include "Ph1.h"

namespace kirvan {

namespace {

constexpr SourcePlace unknownPlace(nullptr, 0);

// Places are kept as runs: a run gives the place of every index from its
// first up to the next run's first. The distinct places are kept once, so a
// netlist built in loops costs a few bytes per run, not a place per index.
struct PlaceRun {
  int first;
  int place; // index into the distinct places
};

struct PlaceRuns {
  std::vector<PlaceRun> runs;
  int end = 0; // one past the last index recorded
};

// Zero and One are declared before main, perhaps before this unit's own
// globals are made: the tables come into being at their first use.
std::vector<SourcePlace> &distinctPlaces() {
  static std::vector<SourcePlace> places;
  return places;
}

PlaceRuns &componentPlaces() {
  static PlaceRuns runs;
  return runs;
}

PlaceRuns &signalPlaces() {
  static PlaceRuns runs;
  return runs;
}

bool samePlace(const SourcePlace &a, const SourcePlace &b) {
  return a.line == b.line && a.file == b.file;
}

struct PlaceHash {
  size_t operator()(const SourcePlace &place) const {
    return std::hash<const void *>()(place.file) ^ (static_cast<size_t>(place.line) * 0x9e3779b9u);
  }
};

struct PlaceEqual {
  bool operator()(const SourcePlace &a, const SourcePlace &b) const { return samePlace(a, b); }
};

// The number of place among the distinct places, entered when new.
int placeNumber(const SourcePlace &place) {
  static std::unordered_map<SourcePlace, int, PlaceHash, PlaceEqual> numbers;
  std::vector<SourcePlace> &places = distinctPlaces();
  const auto found = numbers.emplace(place, static_cast<int>(places.size()));
  if (found.second)
    places.push_back(place);
  return found.first->second;
}

int callDepth = 0;
SourcePlace outermostCall = unknownPlace;

bool haveFirstCounted = false;
Finding firstCounted{unknownPlace, "", "", ""};

// A netlist built anew (as tests do) numbers from 0 again: its runs replace
// those from the same index on.
void record(PlaceRuns &places, int first, int count, const SourcePlace &place) {
  if (first < 0 || count <= 0)
    return;
  std::vector<PlaceRun> &runs = places.runs;
  while (!runs.empty() && runs.back().first >= first)
    runs.pop_back();
  if (first > places.end || runs.empty() || !samePlace(distinctPlaces()[runs.back().place], place))
    runs.push_back({first, placeNumber(place)});
  places.end = first + count;
}

SourcePlace lookUp(const PlaceRuns &places, int i) {
  if (i < 0 || i >= places.end || places.runs.empty() || i < places.runs.front().first)
    return unknownPlace;
  const auto after =
      std::upper_bound(places.runs.begin(), places.runs.end(), i,
                       [](int index, const PlaceRun &run) { return index < run.first; });
  return distinctPlaces()[(after - 1)->place];
}

// The message and its location line, each ended.
std::string findingText(const std::string &message, const char *severity, const Finding &finding) {
  return (message.empty() ? "" : message + "\n") + placeText(finding.place) + ": " + severity +
         ": " + finding.kind + " at " + finding.position + ": " + finding.expected + "\n";
}

void write(const std::string &message, const char *severity, const Finding &finding) {
  std::cerr << findingText(message, severity, finding);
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
  fail(findingText(message, "error", finding));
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

std::string firstCountedErrorText(int count) {
  if (!haveFirstCounted)
    return "";
  const std::string which =
      count == 1 ? std::string("the only error") : text({"the first of ", count, " errors"});
  return findingText(
      "", "error",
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
