// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The command line: the input's lines are the words after the program name.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cmdLine.h"

using namespace kirvan;

namespace {

// The words of this input and of the one before (getopt may still point into
// those until the parser is reset).
std::vector<std::string> words, previousWords;
std::vector<char *> argv;

// Brings getopt back to the start of a word list: what is left of the word
// it was in (still alive) is read to its end, and then it is made to take one
// option from a word of its own, so that it points into no input's words.
void resetParser() {
  static char program[] = "prog", option[] = "-X", options[] = "X";
  static char *own[] = {program, option, nullptr};
  opterr = 0;
  optind = 1;
  while (getopt(1, own, options) != -1)
    optind = 1;
  getopt(2, own, options);
  opterr = 1;
  optind = 1;
}

void splitWords(const std::string &input) {
  previousWords.swap(words);
  words.assign(1, "prog");
  size_t at = 0;
  for (size_t end; (end = input.find('\n', at)) != std::string::npos; at = end + 1)
    words.push_back(input.substr(at, end - at));
  words.push_back(input.substr(at));
  argv.clear();
  for (std::string &w : words)
    argv.push_back(&w[0]);
  argv.push_back(nullptr);
}

void parse() {
  commandLine(static_cast<int>(words.size()), argv.data());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  silenceConsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  splitWords(std::string(reinterpret_cast<const char *>(data), size));
  resetParser();
  if (!stopsDuring(parse))
    FUZZ_CHECK(optind >= 1 && optind <= static_cast<int>(words.size()));
  FUZZ_CHECK(std::string(XW_geometry).size() < sizeof XW_geometry);
  FUZZ_CHECK(numberOfUserRunTimeFlags >= 0 && numberOfProfRunTimeFlags >= 0);
  keyScriptText = vcdFileName = vectorsFileName = nullptr; // they point into the words
  return 0;
}
