// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Schematic designations: where a component sits on the schematic.
#ifndef KIRVAN_SCHMTC_H
#define KIRVAN_SCHMTC_H

#include "Diagnostics.h"

namespace kirvan {

class SD {
public:
  int graphicLevel;      // nesting depth: 1 at the top level
  char *graphicPosition; // owned: cell address, nested addresses joined with "."
  char *decal;           // owned or null: a label replacing the kind's default label
  SourcePlace where;     // where the circuit wrote the position

  SD(const char *pos, const char *thisDecal = nullptr, const SourcePlace &where = SourcePlace());
  SD(const SD &sd, const char *pos, const char *thisDecal = nullptr,
     const SourcePlace &where = SourcePlace());
  SD(const SD &sd);
  SD();
  ~SD();
  SD operator,(const char *thisDecal) const;
  SD &operator=(const SD &sd);
};

} // namespace kirvan

// The names circuits use.
using kirvan::SD;

#endif
