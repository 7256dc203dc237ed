// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The schematic cell tree. Every position string is entered before any
// rectangle is computed, so each grid reflects all components at its level.
// Rectangles divide the node's own rectangle in single precision, as the
// drawing has always done; children are found by name through childIndex,
// which stays beside the first-appearance order of ptr.
#include "SchCell.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

#include "Diagnostics.h"

namespace kirvan {

namespace {

const int cellFieldLength = 2;  // "3c"
const int rangeFieldLength = 5; // "2b-5b"

// Stops at a point or at the terminator, so an empty string or one starting with a point gives 0.
// The caller looks at s[length] to tell whether another field follows.
int fieldLength(const char *s) {
  int n = 0;
  while (s[n] != '\0' && s[n] != '.')
    ++n;
  return n;
}

// A cell or a range whose start labels do not exceed its end labels.
bool isWellFormedField(const char *s, int length) {
  // The length is tested before s[3] and s[4] are read, which keeps those reads inside the field.
  // "2b-5b" passes because '2' <= '5' and 'b' <= 'b'; "5b-2b" fails.
  if (length == cellFieldLength)
    return true;
  return length == rangeFieldLength && s[0] <= s[3] && s[1] <= s[4];
}

// The source need not end at length, so a field can be copied out of a longer position string. The
// caller owns the copy and frees it with delete[].
char *copyOf(const char *s, int length) {
  char *copy = new char[length + 1];
  std::memcpy(copy, s, length);
  copy[length] = '\0';
  return copy;
}

// Moves the contents of one child slot to another when the child array grows.
void moveCell(SchematicCell &to, SchematicCell &from) {
  to.name = from.name;
  to.min_v_label = from.min_v_label;
  to.min_h_label = from.min_h_label;
  to.max_v_label = from.max_v_label;
  to.max_h_label = from.max_h_label;
  to.nr_v_cells = from.nr_v_cells;
  to.nr_h_cells = from.nr_h_cells;
  to.nr_of_subspaces = from.nr_of_subspaces;
  to.ptr = from.ptr;
  to.roomForSubspaces = from.roomForSubspaces;
  to.childIndex = from.childIndex;
  // The pointers now belong to the new slot. Without these resets, the delete[] of the old array
  // in appendChild would free the name, the children and the index a second time.
  from.name = nullptr;
  from.ptr = nullptr;
  from.childIndex = nullptr;
}

// Appending may move the node's existing children to a larger array, so a pointer to one of them
// holds only until the next append to the same node. enterSchematicCell keeps just the child it
// was handed and descends into it.
SchematicCell *appendChild(SchematicCell *node, const char *name) {
  if (node->nr_of_subspaces == node->roomForSubspaces) {
    // Room goes 1, 2, 4, 8, so a long run of appends moves each child only a few times on average.
    int room = node->roomForSubspaces == 0 ? 1 : 2 * node->roomForSubspaces;
    SchematicCell *grown = new SchematicCell[room];
    for (int i = 0; i < node->nr_of_subspaces; ++i)
      moveCell(grown[i], node->ptr[i]);
    delete[] node->ptr;
    node->ptr = grown;
    node->roomForSubspaces = room;
  }
  // Created with the first child, so a cell without children has no index and findChild must allow
  // for null.
  if (node->childIndex == nullptr)
    node->childIndex = new std::unordered_map<std::string, int>;
  // The index maps the name to the slot number, not to an address, so it stays right when the
  // array grows.
  SchematicCell *child = &node->ptr[node->nr_of_subspaces];
  child->name = copyOf(name, std::strlen(name));
  (*node->childIndex)[child->name] = node->nr_of_subspaces;
  ++node->nr_of_subspaces;
  return child;
}

// Matches the exact field text: "2b" and "2b-2b" are different children although they cover the
// same cell.
SchematicCell *findChild(SchematicCell *node, const std::string &name) {
  if (node->childIndex == nullptr)
    return nullptr;
  auto found = node->childIndex->find(name);
  return found == node->childIndex->end() ? nullptr : &node->ptr[found->second];
}

// A node with nr_h_cells 0 has no grid yet. Refusing it here also keeps narrowToField from
// dividing by zero. A range that lies partly outside the grid is refused as a whole.
bool gridCovers(const SchematicCell *node, const char *r, const char *c) {
  return node->nr_h_cells != 0 && r[0] >= node->min_v_label && r[1] <= node->max_v_label &&
         c[0] >= node->min_h_label && c[1] <= node->max_h_label;
}

// Narrows the rectangle to the cell or range named by field f of node's grid.
// Single precision rounds at the scale of the world, so a last cell could end
// a unit past its grid; it is cut back to the grid's edge.
void narrowToField(const SchematicCell *node, const char *r, const char *c, int &x, int &y, int &w,
                   int &h) {
  // The far edges are taken before x, y, w and h are overwritten, and in 64 bits because x + w may
  // not fit an int.
  const long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
  float fx = x, fy = y, fw = w, fh = h;
  // With columns a to d, x = 0 and w = 100, the field "2b-2c" starts one column in: x = 0 + 1 *
  // 100 / 4 = 25. Its width below is 2 * 100 / 4 = 50.
  x = static_cast<int>(fx + (static_cast<float>(c[0] - node->min_h_label) * fw) /
                                static_cast<float>(node->nr_h_cells));
  y = static_cast<int>(fy + (static_cast<float>(r[0] - node->min_v_label) * fh) /
                                static_cast<float>(node->nr_v_cells));
  // Both end labels belong to the range, hence the + 1; a single cell has c[0] == c[1] and spans
  // one column.
  w = static_cast<int>((static_cast<float>(c[1] - c[0] + 1) * fw) /
                       static_cast<float>(node->nr_h_cells));
  h = static_cast<int>((static_cast<float>(r[1] - r[0] + 1) * fh) /
                       static_cast<float>(node->nr_v_cells));
  // The start is cut back before the extent, because right - x must use the final x; that way the
  // extent limit cannot fall below zero.
  x = static_cast<int>(std::min<long long>(x, right));
  y = static_cast<int>(std::min<long long>(y, bottom));
  w = static_cast<int>(std::min<long long>(w, right - x));
  h = static_cast<int>(std::min<long long>(h, bottom - y));
}

// A run of points counts as one separator, so an empty field is passed over here just as breakOut
// drops it.
const char *skipPoints(const char *s) {
  while (*s == '.')
    ++s;
  return s;
}

} // namespace

SchematicCell::SchematicCell()
    : name(nullptr), min_v_label(0), min_h_label(0), max_v_label(0), max_h_label(0), nr_v_cells(0),
      nr_h_cells(0), nr_of_subspaces(0), ptr(nullptr), roomForSubspaces(0), childIndex(nullptr) {}

// Deleting ptr runs the destructors of the child slots, so destroying a root releases its whole
// tree.
SchematicCell::~SchematicCell() {
  delete[] name;
  delete[] ptr;
  delete childIndex;
}

// The result owns the array and each field text; hand it to releaseBreakOut when finished.
// "2b..3c" gives "2b" and "3c" with one message for the empty field between them, and an empty
// string gives nr 0 with a null ptr.
BreakOutDesc breakOut(const char *s) {
  BreakOutDesc fields{0, nullptr};
  if (*s == '\0') {
    std::cerr << "Screen_cell string has zero length.\n";
    return fields;
  }
  int room = 0;
  const char *field = s;
  while (true) {
    int length = fieldLength(field);
    if (length == 0) {
      std::cerr << "Length zero field in schematic cell designation: " << s << "\n";
    } else {
      if (fields.nr == room) {
        room = room == 0 ? 4 : 2 * room;
        char **grown = new char *[room];
        // Just the pointers move to the larger array; the field texts stay where they are, so the
        // old array alone is deleted.
        std::copy(fields.ptr, fields.ptr + fields.nr, grown);
        delete[] fields.ptr;
        fields.ptr = grown;
      }
      fields.ptr[fields.nr++] = copyOf(field, length);
    }
    // Tested before stepping on, since moving past the terminator would leave the string. After a
    // final point this finds one more field, of length zero, and then returns.
    if (field[length] == '\0')
      return fields;
    field += length + 1;
  }
}

void releaseBreakOut(BreakOutDesc &fields) {
  for (int i = 0; i < fields.nr; ++i)
    delete[] fields.ptr[i];
  delete[] fields.ptr;
  // Resetting the descriptor makes a second release harmless.
  fields = BreakOutDesc{0, nullptr};
}

// r receives the first and last row label and c the first and last column label: "2b-5c" gives r =
// 2, 5 and c = b, c. A single cell is stored as a range that starts and ends at itself, so callers
// need no separate case.
void breakCell(const char *s, char *r, char *c) {
  r[0] = s[0];
  c[0] = s[1];
  if (s[2] != '\0' && s[2] != '.') {
    r[1] = s[3];
    c[1] = s[4];
  } else {
    r[1] = r[0];
    c[1] = c[0];
  }
}

// f needs rangeFieldLength + 1 characters; a longer field is cut to that length.
void firstCell(const char *s, char *f) {
  int length = std::min(fieldLength(s), rangeFieldLength);
  std::memcpy(f, s, length);
  f[length] = '\0';
}

// Widens the node's grid just enough to cover the field. After "2b" and then "4d" the grid runs
// from row 2 to 4 and column b to d, three cells each way. Entering the same field again changes
// nothing.
void updateLevelHeading(SchematicCell *node, const char *field) {
  char r[2], c[2];
  breakCell(field, r, c);
  if (node->nr_h_cells == 0) {
    node->min_v_label = r[0];
    node->max_v_label = r[1];
    node->min_h_label = c[0];
    node->max_h_label = c[1];
    // Clearing ptr loses no children as long as a node's heading is set before its first child is
    // appended, the order enterSchematicCell and getSubCell keep.
    node->nr_of_subspaces = 0;
    node->ptr = nullptr;
  } else {
    node->min_v_label = std::min(node->min_v_label, r[0]);
    node->max_v_label = std::max(node->max_v_label, r[1]);
    node->min_h_label = std::min(node->min_h_label, c[0]);
    node->max_h_label = std::max(node->max_h_label, c[1]);
  }
  // Cells are counted by character code, so a grid with rows 9 and a has 97 - 57 + 1 = 41 rows,
  // most of them empty. warnOfMixedLabels reports such grids.
  node->nr_v_cells = node->max_v_label - node->min_v_label + 1;
  node->nr_h_cells = node->max_h_label - node->min_h_label + 1;
}

// sa names the child within node's grid, and sb is a field of the child's own grid. A caller may
// pass one variable as both node and child: node is a copy of the pointer, so setting child does
// not disturb it.
void getSubCell(SchematicCell *node, const char *sa, const char *sb, SchematicCell *&child) {
  child = findChild(node, sa);
  if (child == nullptr)
    child = appendChild(node, sa);
  updateLevelHeading(child, sb);
}

// "2b.3c.1a" enters 2b in the root's grid, 3c in the grid of child "2b", and 1a in the grid of
// that child's child "3c". The last field gets no child of its own; it is just a place in its
// parent's grid.
void enterSchematicCell(SchematicCell *root, const char *s) {
  BreakOutDesc fields = breakOut(s);
  SchematicCell *current = root;
  for (int k = 0; k < fields.nr; ++k) {
    const char *field = fields.ptr[k];
    if (!isWellFormedField(field, std::strlen(field)))
      break; // reported with its component when it was registered
    updateLevelHeading(current, field);
    const char *next = k + 1 < fields.nr ? fields.ptr[k + 1] : nullptr;
    if (next != nullptr && isWellFormedField(next, std::strlen(next)))
      getSubCell(current, field, next, current);
  }
  releaseBreakOut(fields);
}

const char *const gridRule =
    "one character per row or column: rows 1 to 9 (letters a, b, ... for more rows), columns a, "
    "b, ...";

std::string positionProblem(const char *s) {
  if (*s == '\0')
    return "the position is empty";
  for (const char *field = s;; field += fieldLength(field) + 1) {
    const int length = fieldLength(field);
    const std::string fieldText(field, length);
    if (length == 0)
      return "it has an empty field";
    if (length != cellFieldLength && length != rangeFieldLength)
      return text({"\"", fieldText, "\" is ", length, " characters long; ", gridRule});
    if (!isWellFormedField(field, length))
      return text({"\"", fieldText, "\" ends before it starts"});
    if (field[length] == '\0')
      return "";
  }
}

// On entry the rectangle is the root's; each level narrows it in place. When a field is malformed,
// outside the grid or has no child entered, the walk stops and the rectangle stays as the last
// level reached left it.
void schematicSubSpace(SchematicCell *root, const char *s, int &x, int &y, int &w, int &h) {
  SchematicCell *node = root;
  const char *rest = skipPoints(s);
  while (node != nullptr && *rest != '\0') {
    int length = fieldLength(rest);
    if (!isWellFormedField(rest, length))
      return;
    char f[rangeFieldLength + 1];
    // The terminated copy serves as the key for findChild below, so it must equal the field text
    // used when the cell was entered.
    firstCell(rest, f);
    char r[2], c[2];
    breakCell(f, r, c);
    if (!gridCovers(node, r, c))
      return;
    narrowToField(node, r, c, x, y, w, h);
    rest = skipPoints(rest + length);
    if (*rest != '\0')
      node = findChild(node, f);
  }
}

namespace {

enum LabelKind { digitLabel, letterLabel, capitalLabel, labelKinds };
const char *const kindNames[labelKinds] = {"digits", "letters", "capital letters"};

// The labels one axis of one grid uses, and who used which kind.
struct AxisLabels {
  std::bitset<256> used;
  std::vector<int> byKind[labelKinds]; // the components with labels of each kind
};

struct GridLabels {
  int parent = -1;    // the grid holding this one's cell; -1 at the top
  std::string field;  // that cell's field in the parent grid
  AxisLabels axes[2]; // rows, columns
};

// Every grid, found by its parent grid and the field that leads to it, so that
// entering a position costs its length however deep it is nested.
struct Grids {
  std::vector<GridLabels> labels{GridLabels()}; // 0 is the top level
  std::map<std::pair<int, std::string>, int> children;

  int child(int parent, const char *field, int length) {
    const auto [it, added] =
        children.try_emplace({parent, std::string(field, length)}, static_cast<int>(labels.size()));
    if (added)
      labels.push_back({parent, it->first.second, {}});
    return it->second;
  }

  // The address of the cell holding the grid, empty at the top; only grids
  // that are warned of need one, so none is kept.
  std::string nameOf(int grid) const {
    std::string name;
    for (; labels[grid].parent >= 0; grid = labels[grid].parent)
      name = labels[grid].field + (name.empty() ? "" : ".") + name;
    return name;
  }
};

// The kind of a label, or -1 for any other character.
int labelKind(char label) {
  const unsigned char u = static_cast<unsigned char>(label);
  return std::isdigit(u)   ? digitLabel
         : std::islower(u) ? letterLabel
         : std::isupper(u) ? capitalLabel
                           : -1;
}

// Of the kinds an axis uses, the one that widened the grid and the one most
// components use; false when the axis uses one kind only. Capital letters are
// never the rule of a grid, so they are the odd kind whenever they mix;
// otherwise it is the kind fewest components use (on a tie, the one used
// later).
bool oddAndUsualKinds(const AxisLabels &axis, int &odd, int &usual) {
  odd = usual = -1;
  for (int kind = 0; kind < labelKinds; kind++) {
    const std::vector<int> &users = axis.byKind[kind];
    if (users.empty())
      continue;
    if (odd < 0 || kind == capitalLabel || users.size() < axis.byKind[odd].size() ||
        (users.size() == axis.byKind[odd].size() && users[0] > axis.byKind[odd][0]))
      odd = kind;
  }
  for (int kind = 0; kind < labelKinds; kind++)
    if (kind != odd && !axis.byKind[kind].empty() &&
        (usual < 0 || axis.byKind[kind].size() > axis.byKind[usual].size()))
      usual = kind;
  return usual >= 0;
}

// Digits and letters were the grid's first mix-up and keep their hint; a
// capital letter gets the grid's rule.
std::string mixHint(int odd, int usual) {
  if (odd == capitalLabel || usual == capitalLabel)
    return gridRule;
  return "a position is row then column, as in \"2b\" (row 2, column b)";
}

void noteLabels(AxisLabels &axis, char start, char end, int c) {
  // label is an int so that the loop can end even when end is 255.
  for (int label = static_cast<unsigned char>(start); label <= static_cast<unsigned char>(end);
       label++)
    axis.used.set(label);
  for (char label : {start, end}) {
    const int kind = labelKind(label);
    // A range such as "2b-5b" has two digit row labels but lists its component once. Comparing
    // with the last entry is enough because components arrive in order.
    if (kind >= 0 && (axis.byKind[kind].empty() || axis.byKind[kind].back() != c))
      axis.byKind[kind].push_back(c);
  }
}

// Enters every field of position s of component c into the grid it lies in.
void noteFields(Grids &grids, const char *s, int c) {
  int grid = 0;
  for (const char *field = s;; field += fieldLength(field) + 1) {
    const int length = fieldLength(field);
    char r[2], col[2];
    breakCell(std::string(field, length).c_str(), r, col);
    GridLabels &labels = grids.labels[grid];
    noteLabels(labels.axes[0], r[0], r[1], c);
    noteLabels(labels.axes[1], col[0], col[1], c);
    if (field[length] == '\0')
      return;
    grid = grids.child(grid, field, length);
  }
}

bool isMixed(const AxisLabels &axis) {
  int odd, usual;
  return oddAndUsualKinds(axis, odd, usual);
}

// Unused labels between the first and the last that make a grid wide.
const int manyEmptyCells = 10;

void warnOfAxis(const std::string &grid, const char *axisName, const AxisLabels &axis,
                char *const *positions, char *const *decals) {
  int odd, usual;
  if (!oddAndUsualKinds(axis, odd, usual))
    return;
  int first = 0, last = 255;
  while (!axis.used[first])
    first++;
  while (!axis.used[last])
    last--;
  const int span = last - first + 1;
  const int empty = span - static_cast<int>(axis.used.count());
  if (empty < manyEmptyCells)
    return;
  const std::vector<int> &widening = axis.byKind[odd];
  std::string message = text(
      {"Warning -- schematic grid ",
       (grid.empty() ? std::string("at the top level") : "inside " + grid), " mixes ",
       kindNames[std::min(odd, usual)], " and ", kindNames[std::max(odd, usual)], " as ", axisName,
       " labels: it spans ", span, " ", axisName, "s, ", empty, " of them empty; widened by"});
  const size_t named = std::min<size_t>(widening.size(), 5);
  for (size_t i = 0; i < named; i++)
    message += text({i ? ", " : " ", "cmp = ", widening[i], " ", decals[widening[i]], " at ",
                     positions[widening[i]]});
  if (widening.size() > named)
    message += text({" and ", widening.size() - named, " more"});
  const int c = widening[0];
  warning(message,
          {componentPlace(c), "mixed labels", positions[c],
           text({decals[c], " uses ", kindNames[odd], " as ", axisName,
                 " labels where the others use ", kindNames[usual], "; ", mixHint(odd, usual)})});
}

} // namespace

void warnOfMixedLabels(int numberOfComponents, char *const *positions, char *const *decals) {
  Grids grids;
  const char *previous = nullptr;
  for (int c = 0; c < numberOfComponents; c++) {
    const char *s = positions[c];
    if (previous && std::strcmp(previous, s) == 0)
      continue; // the same place again adds no label
    previous = s;
    if (positionProblem(s).empty())
      noteFields(grids, s, c);
  }
  // Warnings come in the order of the grids' names.
  std::vector<std::pair<std::string, int>> mixed; // name, grid
  for (size_t g = 0; g < grids.labels.size(); g++)
    if (isMixed(grids.labels[g].axes[0]) || isMixed(grids.labels[g].axes[1]))
      mixed.emplace_back(grids.nameOf(static_cast<int>(g)), static_cast<int>(g));
  std::sort(mixed.begin(), mixed.end());
  for (const auto &[name, g] : mixed) {
    warnOfAxis(name, "row", grids.labels[g].axes[0], positions, decals);
    warnOfAxis(name, "column", grids.labels[g].axes[1], positions, decals);
  }
}

} // namespace kirvan
