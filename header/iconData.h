// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Component pictures: polylines in a 1000 x 1000 icon space.
// Format: number of parts P, the P vertex counts, then every part's x, y pairs.
#ifndef KIRVAN_ICONDATA_H
#define KIRVAN_ICONDATA_H

namespace kirvan {

extern const int spaceIcon[];
extern const int andIcon[];
extern const int nandIcon[];
extern const int orIcon[];
extern const int norIcon[];
extern const int xorIcon[];
extern const int xnorIcon[];
extern const int notIcon[];
extern const int iAndIcon[];
extern const int iNandIcon[];
extern const int CiOrIcon[];
extern const int CiNorIcon[];
extern const int tsbIcon[];
extern const int rectIcon[];
extern const int circleIcon[];

} // namespace kirvan

// The names circuits use.
using kirvan::andIcon;
using kirvan::CiNorIcon;
using kirvan::CiOrIcon;
using kirvan::circleIcon;
using kirvan::iAndIcon;
using kirvan::iNandIcon;
using kirvan::nandIcon;
using kirvan::norIcon;
using kirvan::notIcon;
using kirvan::orIcon;
using kirvan::rectIcon;
using kirvan::spaceIcon;
using kirvan::tsbIcon;
using kirvan::xnorIcon;
using kirvan::xorIcon;

#endif
