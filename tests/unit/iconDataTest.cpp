// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The icon tables, read back part by part against the symbols they draw.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "iconData.h"

using namespace kirvan;

namespace {

// One polyline: "x,y x,y ...".
typedef std::vector<std::pair<int, int>> Part;

// Reading stops at the first vertex that is not complete, so "0,0 667" gives one vertex and an
// empty text gives an empty part.
Part part(const std::string &vertices) {
  Part p;
  std::istringstream in(vertices);
  int x, y;
  char comma;
  while (in >> x >> comma >> y)
    p.push_back({x, y});
  return p;
}

// Reads a table in its format: P, the P vertex counts, then the vertices.
std::vector<Part> partsOf(const int *table) {
  const int numberOfParts = table[0];
  std::vector<Part> parts;
  // The vertices start after the part count and the P vertex counts: with two parts, at table + 3.
  // The pointer then runs on from part to part, and the counts alone decide how far it reads.
  const int *vertex = table + 1 + numberOfParts;
  for (int k = 0; k < numberOfParts; k++) {
    Part p;
    for (int v = 0; v < table[1 + k]; v++, vertex += 2)
      p.push_back({vertex[0], vertex[1]});
    parts.push_back(p);
  }
  return parts;
}

const std::string andBody = "0,0 667,0 1000,333 1000,667 667,1000 0,1000 0,0";
const std::string orBody = "0,0 750,0 1000,500 750,1000 0,1000 120,667 120,333 0,0";
const std::string norBody = "0,0 600,0 900,500 600,1000 0,1000 120,667 120,333 0,0";
// The side at x = 900 is left out because it lies on the body's own edge, which in nandIcon runs
// from 900,333 to 900,667.
const std::string openBubble = "900,425 1000,425 1000,575 900,575";
// Bodies that end in a point at 900,500 have no such edge, so the fourth side is drawn. This
// string is built from openBubble and must stay below it, as the icons table must stay below them
// all.
const std::string closedBubble = openBubble + " 900,425";
const std::string backArc = "0,0 120,333 120,667 0,1000";
const std::string complementMark = "120,500 240,500 240,1000";
const std::string box = "0,0 960,0 960,960 0,960 0,0";
// An open line from the box's corner at 960,0 round to 0,960, set off by 40; corner joins the two
// outlines.
const std::string shadow = "960,0 1000,40 1000,1000 40,1000 0,960";
const std::string corner = "960,960 1000,1000";

struct Icon {
  const char *name;
  const int *table;
  std::vector<std::string> parts;
};

const Icon icons[] = {
    {"spaceIcon", spaceIcon, {}},
    {"andIcon", andIcon, {andBody}},
    {"nandIcon", nandIcon, {"0,0 600,0 900,333 900,667 600,1000 0,1000 0,0", openBubble}},
    {"orIcon", orIcon, {orBody}},
    {"norIcon", norIcon, {norBody, closedBubble}},
    {"xorIcon", xorIcon, {"120,0 750,0 1000,500 750,1000 120,1000 240,667 240,333 120,0", backArc}},
    {"xnorIcon",
     xnorIcon,
     {"120,0 600,0 900,500 600,1000 120,1000 240,667 240,333 120,0", backArc, closedBubble}},
    {"notIcon", notIcon, {"0,0 900,500 0,1000 0,0", closedBubble}},
    {"iAndIcon",
     iAndIcon,
     {"120,1000 667,1000 1000,667 1000,333 667,0 0,0 0,500 120,500 120,1000 0,1000 0,500"}},
    {"iNandIcon",
     iNandIcon,
     {"120,900 667,900 900,667 900,333 667,0 0,0 0,500 120,500 120,900 0,900 0,500", openBubble}},
    {"CiOrIcon", CiOrIcon, {orBody, complementMark}},
    {"CiNorIcon", CiNorIcon, {norBody, closedBubble, complementMark}},
    {"tsbIcon", tsbIcon, {"0,0 1000,500 0,1000 0,0", "0,0 0,0 0,0 0,0 0,0"}},
    {"rectIcon", rectIcon, {box, shadow, corner}},
    {"circleIcon", circleIcon, {box, shadow, corner}},
};

TEST(IconDataTest, EveryTableHoldsItsSymbolPartByPart) {
  for (const Icon &icon : icons) {
    std::vector<Part> expected;
    for (const std::string &p : icon.parts)
      expected.push_back(part(p));
    // Comparing the nested vectors checks the number of parts, the vertices in each and their
    // order at once.
    EXPECT_EQ(partsOf(icon.table), expected) << icon.name;
  }
}

TEST(IconDataTest, RectAndCircleAreSeparateTablesWithEqualContents) {
  // The addresses must differ: msiPh1Test tells which icon a component has by its table's address,
  // since the contents are equal.
  EXPECT_NE(rectIcon, circleIcon);
  EXPECT_EQ(partsOf(rectIcon), partsOf(circleIcon));
}

} // namespace
