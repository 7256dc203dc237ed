// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The components to evaluate in the next pass: listing and clearing.
#include "ActivationSet.h"

#include <algorithm>

namespace kirvan {

namespace {

int wordsFor(int bits) {
  return bits > 0 ? (bits + ActivationSet::bitsPerWord - 1) / ActivationSet::bitsPerWord : 1;
}

// Sets the lowest count bits of a table of words and clears the others.
void setLowBits(ActivationSet::Word *words, int numberOfWords, int count) {
  const int w = ActivationSet::bitsPerWord;
  for (int i = 0; i < numberOfWords; i++) {
    const int inWord = std::min(std::max(count - w * i, 0), w);
    words[i] = inWord == w ? ~ActivationSet::Word{0} : (ActivationSet::Word{1} << inWord) - 1;
  }
}

// The table of marks, padded with words that stay unmarked.
int paddedWords(int words) {
  return (words + ActivationSet::scanStep - 1) / ActivationSet::scanStep * ActivationSet::scanStep;
}

} // namespace

size_t ActivationSet::roomFor(int size) {
  const int words = wordsFor(size);
  return TableArena::roomFor<Word>(paddedWords(words)) +
         TableArena::roomFor<Word>(wordsFor(words)) + TableArena::roomFor<int>(std::max(size, 0));
}

ActivationSet::ActivationSet(TableArena &arena, int size)
    : size(std::max(size, 0)), numberOfWords(wordsFor(size)),
      numberOfSummaryWords(wordsFor(numberOfWords)),
      bits(arena.take<Word>(paddedWords(numberOfWords))),
      summary(arena.take<Word>(numberOfSummaryWords)), listed(arena.take<int>(this->size)),
      numberListed(0), anyMarked(0), all(false) {}

void ActivationSet::markAll() {
  setLowBits(bits, numberOfWords, size);
  setLowBits(summary, numberOfSummaryWords, size > 0 ? numberOfWords : 0);
  all = true;
  anyMarked = 0;
}

int ActivationSet::list() {
  numberListed = 0;
  visitMarked([this](int c) { listed[numberListed++] = c; });
  KIRVAN_ASSERT(all ? numberListed == size : (numberListed > 0) == (anyMarked != 0));
  return numberListed;
}

void ActivationSet::clearMarks() {
  if (all) {
    std::fill(bits, bits + numberOfWords, Word{0});
    std::fill(summary, summary + numberOfSummaryWords, Word{0});
  } else {
    // The summary tells which words hold marks: a word is cleared once,
    // however many of its members were marked.
    for (int v = 0; v < numberOfSummaryWords; v++) {
      for (Word words = summary[v]; words; words &= words - 1)
        bits[v * bitsPerWord + __builtin_ctzl(words)] = 0;
      summary[v] = 0;
    }
  }
  KIRVAN_ASSERT(noneMarked());
  anyMarked = 0;
  all = false;
}

bool ActivationSet::noneMarked() const {
  return std::all_of(bits, bits + numberOfWords, [](Word w) { return w == 0; }) &&
         std::all_of(summary, summary + numberOfSummaryWords, [](Word w) { return w == 0; });
}

} // namespace kirvan
