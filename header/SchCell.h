// The schematic cell tree: position strings turned into grids of cells and
// rectangles in world coordinates.
#ifndef KIRVAN_SCHCELL_H
#define KIRVAN_SCHCELL_H

class SchematicCell {
public:
  char* name; // the field naming this node inside its parent; null for the root
  char min_v_label;
  char min_h_label;
  char max_v_label;
  char max_h_label;
  int nr_v_cells;
  int nr_h_cells; // 0 while the node's grid is not set
  int nr_of_subspaces;
  SchematicCell* ptr; // the children, in order of first appearance
  SchematicCell();
  ~SchematicCell();
};

struct BreakOutDesc {
  int nr;
  char** ptr;
};

BreakOutDesc breakOut(const char* s);
void breakCell(const char* s, char* r, char* c);
void firstCell(const char* s, char* f);
void updateLevelHeading(SchematicCell* node, const char* field);
void getSubCell(SchematicCell* node, const char* sa, const char* sb, SchematicCell*& child);
void enterSchematicCell(SchematicCell* root, const char* s);
void schematicSubSpace(SchematicCell* root, const char* s, int& x, int& y, int& w, int& h);

#endif
