// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Drawing one component: icon, label, leads and tabs.
#ifndef KIRVAN_ICONDRAW_H
#define KIRVAN_ICONDRAW_H

namespace kirvan {

int TrX(int x, int xs, int ws, int scale);
int TrY(int y, int ys, int hs, int scale);
void iconDraw(int cind, const int *icon);

} // namespace kirvan

#endif
