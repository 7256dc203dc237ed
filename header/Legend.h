// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The key legend: the interactive keys and the colours of the levels.
#ifndef KIRVAN_LEGEND_H
#define KIRVAN_LEGEND_H

namespace kirvan {

// Writes the legend on standard output.
void printKeyLegend();

} // namespace kirvan

#endif
