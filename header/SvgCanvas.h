// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The SVG back end of the drawing: the same primitives, in the same window
// pixels, written as SVG elements. `-s FILE.svg` draws the schematic on it
// at the end of the run, with or without a display.
#ifndef KIRVAN_SVGCANVAS_H
#define KIRVAN_SVGCANVAS_H

#include <string>

#include "Canvas.h"

namespace kirvan {

class Windex;
struct LevelLook;

class SvgCanvas : public Canvas {
public:
  // A picture of width x height pixels; text in a monospace font of the
  // given extent.
  SvgCanvas(int width, int height, int fontAscent, int fontDescent, int fontWidth);
  void fill(Ink ink, int x, int y, int w, int h) override;
  void line(int x0, int y0, int x1, int y1, bool bold) override;
  void outline(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, int angle1, int angle2, bool filled) override;
  void polygon(const PixelPoint *points, int n) override;
  void text(int x, int y, const char *s) override;
  void levelLetter(Ink level, int x, int y, int w, int h) override;
  // The whole document.
  std::string document() const;
  // Levels in the web page's colours, each fill with its letter (0 1 X Z U)
  // where it is large enough; otherwise the window's colours.
  bool lettered = false;

private:
  int width, height;
  int fontAscent, fontDescent, fontWidth;
  std::string body;
  void element(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void letteredFill(const LevelLook &look, int x, int y, int w, int h);
  void letter(const LevelLook &look, double cx, double cy, int size); // ends the group
};

// The size the picture is drawn at: the window's; without a display the
// default window size, or the size -g asks for.
void pictureSize(const Windex &w, int &width, int &height);

// The schematic as it stands (the window's view, level of detail and
// settings) at pictureSize, as an SVG document, one element per line. The
// schematic must be tiled.
std::string schematicSvg(bool letteredLevels);

// Draws the schematic as it stands (the window's view, size, level of detail
// and settings; without a display the default window size or that of -g) and
// writes it to the file. Returns 0, or 1 after a one-line message on
// standard error when the file cannot be written.
int writeSchematicSvg(const char *fileName);

} // namespace kirvan

#endif
