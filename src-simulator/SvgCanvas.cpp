// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The SVG back end. Each primitive becomes one element in window pixels:
// fills on whole pixels, thin lines and outlines through pixel centres, so
// that the picture rendered at its own size lands on the same pixels as the
// window's. Text is escaped for XML; bytes above 127 are taken as Latin-1,
// as the window's font takes them.
#include "SvgCanvas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "OutputFile.h"
#include "Ph4.h"
#include "Ph5.h"
#include "SchCell.h"
#include "cmdLine.h"

namespace kirvan {

namespace {

const double pi = 3.14159265358979323846;
const int fullTurn = 360 * 64;

// x, y given to a stroke: the centre of the pixel.
double centre(int v) {
  return v + 0.5;
}

std::string escaped(const char *s) {
  std::string out;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p) {
    switch (*p) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      if (*p < 0x20) {
        out += '?';
      } else if (*p >= 0x80) {
        char reference[8];
        std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(*p));
        out += reference;
      } else {
        out += static_cast<char>(*p);
      }
    }
  }
  return out;
}

// Sets a value for the life of the object.
class Setting {
public:
  Setting(int &setting, int value) : setting(setting), saved(setting) { setting = value; }
  ~Setting() { setting = saved; }

private:
  int &setting;
  int saved;
};

// The picture of a full redraw, super probes and the time line included.
void drawWholePicture(Windex &w) {
  w.clear();
  phaseFive->drawPicture(phaseFive->interconnectFlag);
}

} // namespace

void pictureSize(const Windex &w, int &width, int &height) {
  width = w.xPixels;
  height = w.yPixels;
  if (w.display || XW_geometry[0] == '\0')
    return;
  int x, y;
  unsigned gw, gh;
  int given = XParseGeometry(XW_geometry, &x, &y, &gw, &gh);
  if ((given & WidthValue) && gw > 0 && gw <= 32767)
    width = static_cast<int>(gw);
  if ((given & HeightValue) && gh > 0 && gh <= 32767)
    height = static_cast<int>(gh);
}

// The page's colours of the levels, each with the letter drawn on it: unlike
// the window's, no two are near white, so ZERO and UNINITIALIZED part.
struct LevelLook {
  Ink ink;
  const char *fill;
  const char *letterColour;
  char letter;
};

namespace {

const LevelLook levelLooks[] = {{Ink::ZERO, "#2b59c3", "#ffffff", '0'},
                                {Ink::UNINITIALIZED, "#8e44ad", "#ffffff", 'U'},
                                {Ink::XXX, "#d62728", "#ffffff", 'X'},
                                {Ink::HIZ, "#f2c12e", "#000000", 'Z'},
                                {Ink::ONE, "#2ca02c", "#ffffff", '1'}};

const LevelLook *levelLook(Ink ink) {
  for (const LevelLook &look : levelLooks)
    if (look.ink == ink)
      return &look;
  return nullptr;
}

// A letter smaller than this many pixels is left out.
const int smallestLetter = 6;
const int largestLetter = 14;

// The letter's size in a box, or 0 when the box is too small for one.
int letterSize(int w, int h) {
  const int size = std::min({h - 2, w * 3 / 2, largestLetter});
  return size < smallestLetter ? 0 : size;
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height, int fontAscent, int fontDescent, int fontWidth)
    : width(width), height(height), fontAscent(fontAscent), fontDescent(fontDescent),
      fontWidth(fontWidth) {}

void SvgCanvas::element(const char *format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (n > 0)
    body.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

void SvgCanvas::fill(Ink ink, int x, int y, int w, int h) {
  if (const LevelLook *look = lettered ? levelLook(ink) : nullptr) {
    letteredFill(*look, x, y, w, h);
    return;
  }
  element("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y, w, h,
          inkColour(ink));
}

// One element, so that every line of the document stays one element.
void SvgCanvas::letteredFill(const LevelLook &look, int x, int y, int w, int h) {
  const int size = letterSize(w, h);
  if (size == 0) {
    element("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y, w, h,
            look.fill);
    return;
  }
  element("<g><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", x, y, w, h,
          look.fill);
  letter(look, x + w / 2.0, y + h / 2.0, size);
}

void SvgCanvas::letter(const LevelLook &look, double cx, double cy, int size) {
  element("<text x=\"%g\" y=\"%g\" fill=\"%s\" font-size=\"%d\" text-anchor=\"middle\" "
          "dominant-baseline=\"central\">%c</text></g>\n",
          cx, cy, look.letterColour, size, look.letter);
}

// A badge of the level's colour with its letter, in the middle of the box.
void SvgCanvas::levelLetter(Ink level, int x, int y, int w, int h) {
  const LevelLook *look = lettered ? levelLook(level) : nullptr;
  const int size = look ? letterSize(w, h) : 0;
  if (size == 0)
    return;
  const int badgeWidth = size, badgeHeight = size + 2;
  const int bx = x + (w - badgeWidth) / 2, by = y + (h - badgeHeight) / 2;
  element("<g><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", bx, by, badgeWidth,
          badgeHeight, look->fill);
  letter(*look, bx + badgeWidth / 2.0, by + badgeHeight / 2.0, size);
}

// A thin line covers both end pixels, as the window's does; a bold one is two
// pixels wide about the line and ends square at its ends.
void SvgCanvas::line(int x0, int y0, int x1, int y1, bool bold) {
  if (bold)
    element("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" stroke-width=\"2\"/>\n",
            x0, y0, x1, y1, inkColour(Ink::foreground));
  else
    element("<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"%s\" "
            "stroke-linecap=\"square\"/>\n",
            centre(x0), centre(y0), centre(x1), centre(y1), inkColour(Ink::foreground));
}

void SvgCanvas::outline(int x, int y, int w, int h) {
  element("<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"%s\"/>\n",
          centre(x), centre(y), w, h, inkColour(Ink::foreground));
}

void SvgCanvas::arc(int x, int y, int w, int h, int angle1, int angle2, bool filled) {
  double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  const char *paint = filled ? inkColour(Ink::ZERO) : "none";
  const char *stroke = filled ? "none" : inkColour(Ink::foreground);
  if (std::abs(angle2) >= fullTurn) {
    element("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" stroke=\"%s\"/>\n", cx,
            cy, rx, ry, paint, stroke);
    return;
  }
  double a = angle1 / 64.0 * pi / 180, b = (angle1 + angle2) / 64.0 * pi / 180;
  double sx = cx + rx * std::cos(a), sy = cy - ry * std::sin(a);
  double ex = cx + rx * std::cos(b), ey = cy - ry * std::sin(b);
  int large = std::abs(angle2) > fullTurn / 2 ? 1 : 0;
  int sweep = angle2 > 0 ? 0 : 1; // counter-clockwise on screen is a negative sweep
  if (filled)
    element("<path d=\"M%g,%g L%g,%g A%g,%g 0 %d %d %g,%g Z\" fill=\"%s\"/>\n", cx, cy, sx, sy, rx,
            ry, large, sweep, ex, ey, paint);
  else
    element("<path d=\"M%g,%g A%g,%g 0 %d %d %g,%g\" fill=\"none\" stroke=\"%s\"/>\n", sx, sy, rx,
            ry, large, sweep, ex, ey, stroke);
}

void SvgCanvas::polygon(const PixelPoint *points, int n) {
  body += "<polygon points=\"";
  for (int i = 0; i < n; ++i)
    body +=
        std::to_string(points[i].x) + "," + std::to_string(points[i].y) + (i + 1 < n ? " " : "");
  body += "\" fill=\"";
  body += inkColour(Ink::ZERO);
  body += "\"/>\n";
}

// Drawn with its background box, as the window draws text.
void SvgCanvas::text(int x, int y, const char *s) {
  int length = static_cast<int>(std::strlen(s));
  fill(Ink::background, x, y - fontAscent, length * fontWidth, fontAscent + fontDescent);
  body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" fill=\"" +
          inkColour(Ink::foreground) + "\" textLength=\"" + std::to_string(length * fontWidth) +
          "\">" + escaped(s) + "</text>\n";
}

std::string SvgCanvas::document() const {
  char head[400];
  std::snprintf(head, sizeof head,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\" font-family=\"monospace\" "
                "font-size=\"%d\" xml:space=\"preserve\">\n",
                width, height, width, height, fontAscent + fontDescent);
  return head + body + "</svg>\n";
}

std::string schematicSvg(bool letteredLevels) {
  Windex &w = *phaseFive->windexPointer;
  int width, height;
  pictureSize(w, width, height);
  SvgCanvas svg(width, height, w.fontAscent, w.fontDescent, w.fontWidth);
  svg.lettered = letteredLevels;
  // Probes draw their panes here even where a run without a display has
  // them trace to the console.
  Setting panesDrawn(useXDisplay, 1);
  w.drawOn(&svg, width, height);
  drawWholePicture(w);
  w.drawOn(nullptr, 0, 0);
  return svg.document();
}

int writeSchematicSvg(const char *fileName) {
  if (!phaseFive->tiledFlag) {
    SchematicCell root;
    phaseFive->componentTiling(&root);
  }
  if (replaceWithText(fileName, schematicSvg(false)))
    return 0;
  std::cerr << "-s " << fileName << ": cannot write the schematic: " << std::strerror(errno)
            << "\n";
  return 1;
}

} // namespace kirvan
