// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The components to evaluate in the next pass.
//
// A bit per component, and a summary bit per word of those bits that holds a
// mark: the marked components are listed in increasing order by visiting
// only the words that hold marks, so a pass never sorts and never reads the
// bits of a whole large circuit. Marking costs two stores and no branch;
// listing costs what was marked, clearing the words that hold marks.
#ifndef KIRVAN_ACTIVATIONSET_H
#define KIRVAN_ACTIVATIONSET_H

#include <algorithm>
#include <cstddef>

#include "KirvanAssert.h"
#include "TableArena.h"

namespace kirvan {

class ActivationSet {
public:
  typedef unsigned long Word;
  static constexpr int bitsPerWord = 64;
  static constexpr int wordShift = 6; // a member's word is its number >> wordShift
  static constexpr int bitMask = bitsPerWord - 1;
  // A summary bit stands for a word of bitsPerWord members, so a summary
  // word for bitsPerWord * bitsPerWord of them.
  static constexpr int summaryShift = 2 * wordShift;
  static_assert(sizeof(Word) * 8 == bitsPerWord, "a word holds bitsPerWord bits");
  // Words read together when every word is read; the table of marks is
  // padded to a whole number of them.
  static constexpr int scanStep = 4;

  // The room a set of the given size takes from an arena.
  static size_t roomFor(int size);
  // An empty set for members 0 to size - 1, in tables taken from the arena.
  ActivationSet(TableArena &arena, int size);

  // Marks member c; returns whether it was unmarked (a caller that ignores
  // it pays nothing for it). Without a branch: the members a change marks
  // follow no pattern the processor could predict.
  bool mark(int c) {
    KIRVAN_ASSERT(c >= 0 && c < size);
    const Word bit = Word{1} << (c & bitMask);
    Word &word = bits[c >> wordShift];
    const bool fresh = (word & bit) == 0;
    summary[c >> summaryShift] |= Word{1} << ((c >> wordShift) & bitMask);
    word |= bit;
    anyMarked = 1;
    return fresh;
  }
  // The tables that marking writes, taken by a loop that marks many lists
  // and given back when it is done: a store of a mark may alias any pointer,
  // so a loop that read them from the set would load them again after every
  // store, and it would store the flag of a mark made every time.
  struct Marking {
    Word *words;
    Word *summary;
    // Its lowest byte is nonzero once a member has been marked: byte
    // marks are gathered whole, the bit of each in that byte.
    unsigned any;
  };
  Marking startMarking() { return {bits, summary, 0}; }
  void endMarking(const Marking &m) { anyMarked |= (m.any & 0xffu) != 0; }
  // Marks each of the count members listed, as mark does; unsummarized,
  // without the summary bits, for a pass that will read every word anyway
  // (takeMarked<false>).
  template <bool summarized = true> void markEach(Marking &m, const int *members, int count) const {
    for (int k = 0; k < count; k++) {
      const unsigned c = static_cast<unsigned>(members[k]);
      KIRVAN_ASSERT(c < static_cast<unsigned>(size));
      if (summarized)
        m.summary[c >> summaryShift] |= Word{1} << (c >> wordShift & bitMask);
      m.words[c >> wordShift] |= Word{1} << (c & bitMask);
    }
    m.any |= count > 0;
  }
  // A member's byte mark: the byte of the table of marks that holds its
  // bit, and that bit, in one word (byte << 8 | bit), for members below
  // mostByteMarked. Marking by byte marks takes no shift by a member's
  // number; a byte mark without its bit (unmarking) marks nothing.
  static constexpr int mostByteMarked = 1 << 26;
  static unsigned byteMark(int c) {
    KIRVAN_ASSERT(c >= 0 && c < mostByteMarked);
    return static_cast<unsigned>(c) >> 3 << 8 | 1u << (c & 7);
  }
  static unsigned unmarking(unsigned byteMark) { return byteMark & ~0xffu; }
  // Marks what three byte marks mark, as markEach does: without a loop or
  // a test, since the lengths of short lists follow no pattern the processor
  // could predict. A list of fewer members is padded with unmarkings of its
  // first member's byte, an empty one with three of byte 0.
  template <bool summarized = true>
  void markThreeBytes(Marking &m, const unsigned *byteMarks) const {
    markByte<summarized>(m, byteMarks[0]);
    markByte<summarized>(m, byteMarks[1]);
    markByte<summarized>(m, byteMarks[2]);
    m.any |= byteMarks[0];
  }
  // Marks each of count members given by their byte marks.
  template <bool summarized = true>
  void markEachByte(Marking &m, const unsigned *byteMarks, int count) const {
    for (int k = 0; k < count; k++)
      markByte<summarized>(m, byteMarks[k]);
    m.any |= count > 0;
  }
  bool isMarked(int c) const { return bits[c >> wordShift] >> (c & bitMask) & 1; }
  // Marks every member (the start of a run and a restart).
  void markAll();
  bool isEmpty() const { return !all && !anyMarked; }
  bool allMarked() const { return all; }
  // Calls visit(c) for every marked member c in increasing order and
  // returns how many there were. visit marks nothing.
  template <typename Visit> int visitMarked(Visit visit) const {
    int count = 0;
    for (int v = 0; v < numberOfSummaryWords; v++)
      for (Word words = summary[v]; words; words &= words - 1) {
        const int w = v * bitsPerWord + __builtin_ctzl(words);
        KIRVAN_ASSERT(w < numberOfWords && bits[w] != 0);
        for (Word b = bits[w]; b; b &= b - 1, count++)
          visit(w * bitsPerWord + __builtin_ctzl(b));
      }
    return count;
  }
  // The same, unmarking as it goes: a pass then has no marks left to
  // clear. A member marked while visiting is unmarked by the end, as clear
  // would, whether it was visited or not. Summarized, it reads the words
  // that the summary names; otherwise every word, a few at a time, which
  // costs less when a pass has marked many, and finds the marks made
  // without summary bits too.
  template <bool summarized = true, typename Visit>
  __attribute__((always_inline)) int takeMarked(Visit visit) {
    anyMarked = all = false; // markAll set every bit and summary bit
    int count = 0;
    // The tables are held here: visit may call anything, after which the
    // set's fields would be read again.
    Word *const marks = bits;
    Word *const summaries = summary;
    const int words = numberOfWords, summaryWords = numberOfSummaryWords;
    auto takeWord = [&](int w) __attribute__((always_inline)) {
      Word b = marks[w];
      marks[w] = 0;
      for (; b; b &= b - 1, count++)
        visit(w * bitsPerWord + __builtin_ctzl(b));
    };
    if (summarized) {
      for (int v = 0; v < summaryWords; v++) {
        Word named = summaries[v];
        summaries[v] = 0;
        for (; named; named &= named - 1)
          takeWord(v * bitsPerWord + __builtin_ctzl(named));
      }
    } else {
      static_assert(scanStep == 4, "the test below reads scanStep words");
      for (int w = 0; w < words; w += scanStep)
        if (marks[w] | marks[w + 1] | marks[w + 2] | marks[w + 3])
          for (int k = w; k < w + scanStep; k++)
            takeWord(k);
      std::fill(summaries, summaries + summaryWords, Word{0});
    }
    if (anyMarked)
      clear();
    return count;
  }
  // How many words of marks there are: what takeMarked<false> reads.
  int wordCount() const { return numberOfWords; }
  // Lists the marked members in increasing order and returns how many
  // there are; members() holds them until the set is cleared.
  int list();
  const int *members() const { return listed; }
  int listedCount() const { return numberListed; }
  // Unmarks every member: a store per word that held a mark, or for the
  // whole set after markAll; nothing at all for an empty set, the common
  // case after takeMarked.
  void clear() {
    numberListed = 0;
    if (!isEmpty())
      clearMarks();
  }

private:
  int size;
  int numberOfWords;
  int numberOfSummaryWords;
  Word *bits;
  Word *summary;
  int *listed;
  int numberListed;
  // A member marked one by one since the set was cleared. An int, not a
  // bool: a store through a character type may alias any table pointer, so
  // marking would make the caller load every pointer again.
  int anyMarked;
  bool all; // markAll since the set was cleared
  bool noneMarked() const;
  template <bool summarized>
  __attribute__((always_inline)) void markByte(Marking &m, unsigned byteMark) const {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "member c's byte holds bit c & 7");
    KIRVAN_ASSERT(byteMark >> 8 < static_cast<unsigned>(numberOfWords) * sizeof(Word));
    const unsigned char bit = static_cast<unsigned char>(byteMark);
    reinterpret_cast<unsigned char *>(m.words)[byteMark >> 8] |= bit;
    // A byte's word is its number >> 3; an unmarking leaves its summary bit.
    if (summarized)
      m.summary[byteMark >> (8 + 3 + wordShift)] |= Word{bit != 0}
                                                    << (byteMark >> (8 + 3) & bitMask);
  }
  void clearMarks();
  ActivationSet(const ActivationSet &) = delete;
  ActivationSet &operator=(const ActivationSet &) = delete;
};

} // namespace kirvan

#endif
