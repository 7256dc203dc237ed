// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The schematic cell tree: grids sized to the labels in use, rectangles along
// a position string, and the treatment of strings outside the grammar.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "SchCell.h"

using namespace kirvan;

namespace {

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &os, const Rect &r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

const int full = 16777215;

Rect rectOf(SchematicCell &root, const char *s) {
  Rect r{0, 0, full, full};
  schematicSubSpace(&root, s, r.x, r.y, r.w, r.h);
  return r;
}

// Enters every string, returning what went to standard error.
std::string enterAll(SchematicCell &root, const std::vector<const char *> &strings) {
  testing::internal::CaptureStderr();
  for (const char *s : strings)
    enterSchematicCell(&root, s);
  return testing::internal::GetCapturedStderr();
}

struct Expected {
  const char *position;
  Rect rect;
};

TEST(SchCell, WorkedExampleGivesEveryRowAndColumnItsShare) {
  SchematicCell root;
  EXPECT_EQ(enterAll(root, {"1a", "3a", "7a", "2b-5b", "1c", "3c"}), "");
  EXPECT_EQ(root.nr_v_cells, 7);
  EXPECT_EQ(root.nr_h_cells, 3);
  EXPECT_EQ(root.min_v_label, '1');
  EXPECT_EQ(root.max_v_label, '7');
  EXPECT_EQ(root.min_h_label, 'a');
  EXPECT_EQ(root.max_h_label, 'c');
  EXPECT_EQ(root.nr_of_subspaces, 0); // single fields create no child
  const Expected table[] = {
      {"1a", {0, 0, 5592405, 2396745}},        {"3a", {0, 4793490, 5592405, 2396745}},
      {"7a", {0, 14380470, 5592405, 2396745}}, {"2b-5b", {5592405, 2396745, 5592405, 9586980}},
      {"1c", {11184810, 0, 5592405, 2396745}}, {"3c", {11184810, 4793490, 5592405, 2396745}},
  };
  for (const Expected &e : table)
    EXPECT_EQ(rectOf(root, e.position), e.rect) << e.position;
}

// The child "2b-5b" has rows a to c and columns a to c; its rectangle is
// (5592405, 2396745, 5592405, 9586980), cut into thirds both ways.
TEST(SchCell, NestedFieldDividesTheCellOfItsParent) {
  SchematicCell root;
  EXPECT_EQ(enterAll(root, {"1a", "7c", "2b-5b.aa", "2b-5b.bc-cc"}), "");
  ASSERT_EQ(root.nr_of_subspaces, 1);
  EXPECT_STREQ(root.ptr[0].name, "2b-5b");
  EXPECT_EQ(root.ptr[0].nr_v_cells, 3);
  EXPECT_EQ(root.ptr[0].nr_h_cells, 3);
  const Expected table[] = {
      {"2b-5b", {5592405, 2396745, 5592405, 9586980}},
      {"2b-5b.aa", {5592405, 2396745, 1864135, 3195660}},
      {"2b-5b.bc-cc", {9320675, 5592405, 1864135, 6391320}},
  };
  for (const Expected &e : table)
    EXPECT_EQ(rectOf(root, e.position), e.rect) << e.position;
}

TEST(SchCell, CellAndOverlappingRangeAreDifferentChildren) {
  SchematicCell root;
  enterAll(root, {"2b.aa", "2b-5b.ab", "2b.bb"});
  ASSERT_EQ(root.nr_of_subspaces, 2);
  EXPECT_STREQ(root.ptr[0].name, "2b");
  EXPECT_STREQ(root.ptr[1].name, "2b-5b");
  // "2b" has rows a to b and column b's grid only; "2b-5b" one row, one column.
  EXPECT_EQ(root.ptr[0].nr_v_cells, 2);
  EXPECT_EQ(root.ptr[0].nr_h_cells, 2);
  EXPECT_EQ(root.ptr[1].nr_v_cells, 1);
  EXPECT_EQ(root.ptr[1].nr_h_cells, 1);
  // Root rows 2 to 5, column b: "2b" is (0, 0, full, full / 4 = 4194303).
  EXPECT_EQ(rectOf(root, "2b.bb"), (Rect{8388607, 2097151, 8388607, 2097151}));
  EXPECT_EQ(rectOf(root, "2b-5b.ab"), (Rect{0, 0, full, full}));
}

TEST(SchCell, ChildrenKeepTheOrderOfFirstAppearance) {
  SchematicCell root;
  std::vector<std::string> names;
  std::vector<const char *> strings;
  for (char row = 'a'; row <= 'z'; ++row)
    for (char col : {'a', 'b', 'c'})
      names.push_back(std::string{row, col});
  for (auto &n : names)
    n += ".aa";
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    strings.push_back(it->c_str());
  strings.push_back("za.bb"); // already present: widens, adds no child
  enterAll(root, strings);
  ASSERT_EQ(root.nr_of_subspaces, 78);
  for (int i = 0; i < 78; ++i)
    EXPECT_EQ(std::string(root.ptr[i].name) + ".aa", *(names.rbegin() + i));
  EXPECT_STREQ(root.ptr[0].name, "zc");
  EXPECT_EQ(root.ptr[2].nr_h_cells, 2); // "za" gained column b
}

TEST(SchCell, ALaterFieldWithoutAChildStopsAtTheLastCellFound) {
  SchematicCell root;
  enterAll(root, {"1a", "2b"});
  EXPECT_EQ(rectOf(root, "1a.bb"), rectOf(root, "1a"));
  EXPECT_EQ(rectOf(root, "2b.cc.dd"), (Rect{8388607, 8388607, 8388607, 8388607}));
}

// Rounding in single precision would end "1f-1j.1d-1m" one unit past the
// range it lies in; a cell never leaves the cell that holds it.
TEST(SchCell, ALastCellEndsAtTheEdgeOfItsParent) {
  SchematicCell root;
  enterAll(root, {"1a", "1k", "1f-1j.1a", "1f-1j.1m", "1f-1j.1d-1m"});
  const Rect parent = rectOf(root, "1f-1j"), child = rectOf(root, "1f-1j.1d-1m");
  EXPECT_EQ(parent, (Rect{7626006, 0, 7626006, full}));
  EXPECT_EQ(child, (Rect{9385854, 0, 5866158, full}));
}

struct Message {
  const char *position;
  const char *stderrText;
  const char *sameRectAs; // null: the full space
};

// Every field that is not a well-formed cell or range ends the path where it
// stands (it was reported with its component at registration); empty fields
// are reported and skipped.
TEST(SchCell, StringsOutsideTheGrammarAreReportedAndSafe) {
  const Message table[] = {
      {"", "Screen_cell string has zero length.\n", nullptr},
      {"1a.", "Length zero field in schematic cell designation: 1a.\n", "1a"},
      {".1a", "Length zero field in schematic cell designation: .1a\n", "1a"},
      {"1a..aa", "Length zero field in schematic cell designation: 1a..aa\n", "1a.aa"},
      {"1ab", "", nullptr},
      {"1a.b", "", "1a"},
      {"1a.abcdefghijkl.aa", "", "1a"},
      {"5b-2b", "", nullptr},
      {"1a.ab-aa.cc", "", "1a"},
      {"1a.bb-ba", "", "1a"},
  };
  for (const Message &m : table) {
    SchematicCell root;
    std::string good = enterAll(root, {"1a.aa", "3c.bb"});
    EXPECT_EQ(good, "");
    EXPECT_EQ(enterAll(root, {m.position}), m.stderrText) << m.position;
    // Bad fields widen no grid.
    EXPECT_EQ(root.nr_v_cells, 3) << m.position;
    EXPECT_EQ(root.nr_h_cells, 3) << m.position;
    Rect expected = m.sameRectAs ? rectOf(root, m.sameRectAs) : Rect{0, 0, full, full};
    EXPECT_EQ(rectOf(root, m.position), expected) << m.position;
  }
}

TEST(SchCell, PositionProblemsSayWhatNamesNoCell) {
  const struct {
    const char *position;
    const char *problem;
  } table[] = {
      {"3c", ""},
      {"2b-5b.aa.ab-ac", ""},
      {"", "the position is empty"},
      {"1a..aa", "it has an empty field"},
      {"1a.", "it has an empty field"},
      {"1zz", "\"1zz\" is 3 characters long; one character per row or column: rows 1 to 9 "
              "(letters a, b, ... for more rows), columns a, b, ..."},
      {"10a", "\"10a\" is 3 characters long; one character per row or column: rows 1 to 9 "
              "(letters a, b, ... for more rows), columns a, b, ..."},
      {"1a.abcdefghijkl", "\"abcdefghijkl\" is 12 characters long; one character per row or "
                          "column: rows 1 to 9 (letters a, b, ... for more rows), columns a, b, "
                          "..."},
      {"5b-2b", "\"5b-2b\" ends before it starts"},
      {"1a.bb-ba", "\"bb-ba\" ends before it starts"},
  };
  for (const auto &row : table)
    EXPECT_EQ(positionProblem(row.position), row.problem) << row.position;
}

TEST(SchCell, BreakOutKeepsTheNonEmptyFields) {
  testing::internal::CaptureStderr();
  BreakOutDesc d = breakOut("..2b-5b..aa.");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(d.nr, 2);
  EXPECT_STREQ(d.ptr[0], "2b-5b");
  EXPECT_STREQ(d.ptr[1], "aa");
  std::string line = "Length zero field in schematic cell designation: ..2b-5b..aa.\n";
  EXPECT_EQ(err, line + line + line + line);
  releaseBreakOut(d);
}

TEST(SchCell, BreakCellAndFirstCell) {
  char r[2], c[2];
  breakCell("3c", r, c);
  EXPECT_EQ(std::string(r, 2), "33");
  EXPECT_EQ(std::string(c, 2), "cc");
  breakCell("2b-5d", r, c);
  EXPECT_EQ(std::string(r, 2), "25");
  EXPECT_EQ(std::string(c, 2), "bd");
  char f[6];
  firstCell("2b-5b.aa", f);
  EXPECT_STREQ(f, "2b-5b");
  firstCell("1a", f);
  EXPECT_STREQ(f, "1a");
  firstCell("abcdefgh.aa", f); // never more than the field's room
  EXPECT_STREQ(f, "abcde");
}

// Grids nested in cells are named by the cell's address and warned of in the
// order of those names, whatever the order of their components.
TEST(SchCell, MixedLabelsOfNestedGridsAreWarnedOfByGridName) {
  std::vector<std::string> positions = {"3c", "3c.2b.1a", "3c.2b.a1", "1b", "1b.1a", "1b.a1"};
  std::vector<std::string> decals = {"M", "x", "y", "N", "p", "q"};
  std::vector<char *> positionPointers, decalPointers;
  for (size_t c = 0; c < positions.size(); c++) {
    positionPointers.push_back(positions[c].data());
    decalPointers.push_back(decals[c].data());
  }
  testing::internal::CaptureStderr();
  warnOfMixedLabels(static_cast<int>(positions.size()), positionPointers.data(),
                    decalPointers.data());
  std::string warnings;
  std::istringstream lines(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Warning -- ", 0) == 0)
      warnings += line + "\n";
  const std::string mixed = " mixes digits and letters as ";
  const std::string span = "s, 47 of them empty; widened by cmp = ";
  EXPECT_EQ(warnings, "Warning -- schematic grid inside 1b" + mixed +
                          "row labels: it spans 49 row" + span +
                          "5 q at 1b.a1\n"
                          "Warning -- schematic grid inside 1b" +
                          mixed + "column labels: it spans 49 column" + span +
                          "5 q at 1b.a1\n"
                          "Warning -- schematic grid inside 3c.2b" +
                          mixed + "row labels: it spans 49 row" + span +
                          "2 y at 3c.2b.a1\n"
                          "Warning -- schematic grid inside 3c.2b" +
                          mixed + "column labels: it spans 49 column" + span + "2 y at 3c.2b.a1\n");
}

} // namespace
