// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Schematic designations: nesting joins the positions with "." and the decals
// directly; every designation owns its texts.
#include <gtest/gtest.h>
#include <string>

#include "Schmtc.h"

using namespace kirvan;

namespace {

// Turns a null text into a visible word, since building a std::string from a null pointer is
// undefined. An empty decal and a null one therefore compare as different.
std::string textOf(const char *text) {
  return text ? text : "(null)";
}

TEST(SD, TopLevel) {
  SD sd("2b-5b");
  EXPECT_EQ(sd.graphicLevel, 1);
  EXPECT_STREQ(sd.graphicPosition, "2b-5b");
  EXPECT_EQ(sd.decal, nullptr);
  const char *label = "lbl";
  SD labelled("1a", label);
  EXPECT_STREQ(labelled.decal, "lbl");
  // Compares the addresses, not the characters: the designation must hold its own copy of the
  // label, not the caller's pointer.
  EXPECT_NE(labelled.decal, label);
}

TEST(SD, NestingAddsALevelAndJoinsThePositions) {
  SD top("2b-5b");
  SD inner(top, "aa");
  SD innermost(inner, "ab");
  EXPECT_EQ(inner.graphicLevel, 2);
  EXPECT_STREQ(inner.graphicPosition, "2b-5b.aa");
  EXPECT_EQ(innermost.graphicLevel, 3);
  EXPECT_STREQ(innermost.graphicPosition, "2b-5b.aa.ab");
  EXPECT_EQ(innermost.decal, nullptr);
}

struct DecalCase {
  const char *outer;
  const char *inner;
  const char *nested;
};

TEST(SD, NestedDecalIsTheOuterFollowedByTheInner) {
  const DecalCase cases[] = {
      {"x", "y", "xy"},
      {"x", nullptr, "x"},
      {nullptr, "y", "y"},
      {nullptr, nullptr, nullptr},
  };
  for (const DecalCase &c : cases) {
    SD outer("1a", c.outer);
    SD nested(outer, "1b", c.inner);
    EXPECT_EQ(textOf(nested.decal), textOf(c.nested)) << textOf(c.outer) << textOf(c.inner);
    // With both decals null the two pointers are equal, so the address check applies only where a
    // text exists.
    if (nested.decal) {
      EXPECT_NE(nested.decal, outer.decal);
    }
  }
}

TEST(SD, CopyOwnsItsTexts) {
  // The outer temporary is destroyed at the end of this declaration, so the joined position and
  // the inherited decal must already belong to the new object.
  SD original(SD("3c", "d"), "4d");
  SD copy(original);
  EXPECT_EQ(copy.graphicLevel, 2);
  EXPECT_STREQ(copy.graphicPosition, "3c.4d");
  EXPECT_NE(copy.graphicPosition, original.graphicPosition);
  EXPECT_STREQ(copy.decal, "d");
  EXPECT_NE(copy.decal, original.decal);
  SD plain("1a");
  SD plainCopy(plain);
  EXPECT_EQ(plainCopy.decal, nullptr);
}

TEST(SD, CommaGivesALabelOfItsOwn) {
  SD nested(SD("1a", "outer"), "2b");
  // The parentheses make this the overloaded comma operator. Without them the comma would separate
  // two declarators and the line would not compile.
  SD labelled = (nested, "mine");
  EXPECT_EQ(labelled.graphicLevel, 2);
  EXPECT_STREQ(labelled.graphicPosition, "1a.2b");
  EXPECT_NE(labelled.graphicPosition, nested.graphicPosition);
  EXPECT_STREQ(labelled.decal, "mine");
  EXPECT_STREQ(nested.decal, "outer");
}

TEST(SD, EmptyDesignation) {
  SD empty;
  EXPECT_EQ(empty.graphicLevel, 0);
  EXPECT_EQ(empty.graphicPosition, nullptr);
  EXPECT_EQ(empty.decal, nullptr);
}

TEST(SD, AssignmentCopies) {
  SD target("1a", "old");
  SD source(SD("5e"), "6f", "new");
  target = source;
  EXPECT_EQ(target.graphicLevel, 2);
  EXPECT_STREQ(target.graphicPosition, "5e.6f");
  EXPECT_NE(target.graphicPosition, source.graphicPosition);
  EXPECT_STREQ(target.decal, "new");
  SD &alias = target;
  // Self-assignment through a reference: an assignment that released its texts before copying them
  // would lose both here.
  target = alias;
  EXPECT_STREQ(target.graphicPosition, "5e.6f");
  EXPECT_STREQ(target.decal, "new");
}

} // namespace
