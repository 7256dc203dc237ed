// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Schematic designations: a component's nesting level, its cell address and
// an optional label. A nested designation extends its parent's address with
// "." and appends its decal to the parent's.
#include "Schmtc.h"

#include "Ph1.h"

namespace kirvan {

SD::SD(const char *pos, const char *thisDecal, const SourcePlace &where)
    : graphicLevel(1), graphicPosition(joinTexts({pos})), decal(duplicateText(thisDecal)),
      where(where) {}

SD::SD(const SD &sd, const char *pos, const char *thisDecal, const SourcePlace &where)
    : graphicLevel(sd.graphicLevel + 1), graphicPosition(joinTexts({sd.graphicPosition, ".", pos})),
      decal(sd.decal || thisDecal ? joinTexts({sd.decal, thisDecal}) : nullptr), where(where) {}

SD::SD(const SD &sd)
    : graphicLevel(sd.graphicLevel), graphicPosition(duplicateText(sd.graphicPosition)),
      decal(duplicateText(sd.decal)), where(sd.where) {}

SD::SD() : graphicLevel(0), graphicPosition(nullptr), decal(nullptr), where(nullptr, 0) {}

SD::~SD() {
  delete[] graphicPosition;
  delete[] decal;
}

SD SD::operator,(const char *thisDecal) const {
  SD labelled;
  labelled.graphicLevel = graphicLevel;
  labelled.graphicPosition = duplicateText(graphicPosition);
  labelled.decal = duplicateText(thisDecal);
  labelled.where = where;
  return labelled;
}

SD &SD::operator=(const SD &sd) {
  if (this == &sd)
    return *this;
  delete[] graphicPosition;
  delete[] decal;
  graphicLevel = sd.graphicLevel;
  graphicPosition = duplicateText(sd.graphicPosition);
  decal = duplicateText(sd.decal);
  where = sd.where;
  return *this;
}

} // namespace kirvan
