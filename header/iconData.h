// Component pictures: polylines in a 1000 x 1000 icon space.
// Format: number of parts P, the P vertex counts, then every part's x, y pairs.
#ifndef KIRVAN_ICONDATA_H
#define KIRVAN_ICONDATA_H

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

#endif
