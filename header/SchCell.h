// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The schematic cell tree: position strings turned into grids of cells and
// rectangles in world coordinates.
//
// A position string is a path of fields joined by "."; a field is a cell "3c"
// (row, column) or a range "2b-5b". Each node's grid spans exactly the labels
// that occur at its place, and every row and column of it gets an equal share
// of the node's rectangle. Fields outside that grammar end the path where they
// stand; they are reported when the component is registered.
#ifndef KIRVAN_SCHCELL_H
#define KIRVAN_SCHCELL_H

#include <string>
#include <unordered_map>

namespace kirvan {

class SchematicCell {
public:
  char *name; // the field naming this node inside its parent; null for the root
  char min_v_label;
  char min_h_label;
  char max_v_label;
  char max_h_label;
  int nr_v_cells;
  int nr_h_cells; // 0 while the node's grid is not set
  int nr_of_subspaces;
  SchematicCell *ptr;                               // the children, in order of first appearance
  int roomForSubspaces;                             // entries allocated in ptr
  std::unordered_map<std::string, int> *childIndex; // child name to its place in ptr
  SchematicCell();
  ~SchematicCell(); // releases the whole subtree
  SchematicCell(const SchematicCell &) = delete;
  SchematicCell &operator=(const SchematicCell &) = delete;
};

struct BreakOutDesc {
  int nr;
  char **ptr;
};

// Splits at "." into the non-empty fields; empty ones are reported. The
// caller owns the result and releases it with releaseBreakOut.
BreakOutDesc breakOut(const char *s);
void releaseBreakOut(BreakOutDesc &fields);
void breakCell(const char *s, char *r, char *c);
void firstCell(const char *s, char *f); // f has room for 5 characters and the end mark
void updateLevelHeading(SchematicCell *node, const char *field);
void getSubCell(SchematicCell *node, const char *sa, const char *sb, SchematicCell *&child);
void enterSchematicCell(SchematicCell *root, const char *s);
// What makes s name no cell, or empty when it is well formed.
std::string positionProblem(const char *s);
// The rule of the grid, for the warnings about positions.
extern const char *const gridRule;
// Warns of every grid axis whose labels mix digits, letters and capital
// letters and so span many empty rows or columns, naming the components that widened it.
void warnOfMixedLabels(int numberOfComponents, char *const *positions, char *const *decals);
void schematicSubSpace(SchematicCell *root, const char *s, int &x, int &y, int &w, int &h);

} // namespace kirvan

#endif
