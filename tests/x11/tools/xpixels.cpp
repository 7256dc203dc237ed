// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Reads a window's pixels for the display tests and the screenshot.
//   xpixels pixel <window id> x y [x y ...]   prints rrggbb for every point, one per line
//   xpixels png <window id> <file>            writes the window's picture as a PNG file
//   xpixels close <window id>                 asks the window to close, as a window manager does
//   xpixels cursor <window id>                prints a checksum of the pointer's cursor image
// Needs a TrueColor visual, as Xvfb provides by default.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb; // row by row, three bytes a pixel
};

int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

uint8_t channel(unsigned long pixel, unsigned long mask) {
  unsigned long v = (pixel & mask) >> shiftOf(mask);
  unsigned long max = mask >> shiftOf(mask);
  return static_cast<uint8_t>(max ? v * 255 / max : 0);
}

Picture grab(Display *display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) {
    std::cerr << "xpixels: no window " << window << "\n";
    std::exit(2);
  }
  if (a.visual->c_class != TrueColor) {
    std::cerr << "xpixels: the window's visual is not TrueColor\n";
    std::exit(2);
  }
  XImage *image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) {
    std::cerr << "xpixels: cannot read window " << window << "\n";
    std::exit(2);
  }
  Picture p;
  p.width = a.width;
  p.height = a.height;
  p.rgb.reserve(3u * a.width * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      p.rgb.push_back(channel(pixel, a.visual->red_mask));
      p.rgb.push_back(channel(pixel, a.visual->green_mask));
      p.rgb.push_back(channel(pixel, a.visual->blue_mask));
    }
  XDestroyImage(image);
  return p;
}

// PNG: RGB, 8 bits a channel, deflate with the fixed codes.
uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::ofstream &file, const char *type, const std::vector<uint8_t> &data) {
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  std::vector<uint8_t> out;
  put32(out, data.size());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()) ^ 0xFFFFFFFFu);
  file.write(reinterpret_cast<const char *>(out.data()), out.size());
}

// Writes bits least significant first, as deflate packs them.
struct BitWriter {
  std::vector<uint8_t> &out;
  uint32_t buffer = 0;
  int count = 0;
  void bits(uint32_t value, int n) {
    buffer |= value << count;
    count += n;
    while (count >= 8) {
      out.push_back(buffer & 0xFF);
      buffer >>= 8;
      count -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void code(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i)
      bits((value >> i) & 1, 1);
  }
  void flush() {
    if (count > 0)
      out.push_back(buffer & 0xFF);
    buffer = 0;
    count = 0;
  }
};

// A symbol of the fixed literal/length code.
void symbol(BitWriter &w, int s) {
  if (s < 144)
    w.code(0x30 + s, 8);
  else if (s < 256)
    w.code(0x190 + s - 144, 9);
  else if (s < 280)
    w.code(s - 256, 7);
  else
    w.code(0xC0 + s - 280, 8);
}

const int lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int distanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void match(BitWriter &w, int length, int distance) {
  int l = 28;
  while (lengthBase[l] > length)
    --l;
  symbol(w, 257 + l);
  w.bits(length - lengthBase[l], lengthExtra[l]);
  int d = 29;
  while (distanceBase[d] > distance)
    --d;
  w.code(d, 5);
  w.bits(distance - distanceBase[d], distanceExtra[d]);
}

// One fixed-code block; repeats are sought one pixel back and one row up,
// which is where a schematic repeats itself.
std::vector<uint8_t> zlibCompressed(const std::vector<uint8_t> &raw, int rowBytes) {
  std::vector<uint8_t> z{0x78, 0x01};
  BitWriter w{z};
  w.bits(1, 1); // final block
  w.bits(1, 2); // fixed codes
  const int maxLength = 258;
  const int distances[] = {3, rowBytes};
  size_t i = 0;
  while (i < raw.size()) {
    int bestLength = 0, bestDistance = 0;
    for (int d : distances) {
      if (d > 32768 || i < static_cast<size_t>(d))
        continue;
      int n = 0;
      while (n < maxLength && i + n < raw.size() && raw[i + n] == raw[i + n - d])
        ++n;
      if (n > bestLength) {
        bestLength = n;
        bestDistance = d;
      }
    }
    if (bestLength >= 3) {
      match(w, bestLength, bestDistance);
      i += bestLength;
    } else {
      symbol(w, raw[i++]);
    }
  }
  symbol(w, 256);
  w.flush();
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  return z;
}

void writePng(const Picture &p, const char *path) {
  std::ofstream file(path, std::ios::binary);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.write(reinterpret_cast<const char *>(signature), 8);
  std::vector<uint8_t> header;
  put32(header, p.width);
  put32(header, p.height);
  header.insert(header.end(), {8, 2, 0, 0, 0}); // depth 8, RGB, deflate, no filter, no interlace
  chunk(file, "IHDR", header);
  std::vector<uint8_t> raw;
  for (int y = 0; y < p.height; ++y) {
    raw.push_back(0); // filter: none
    auto row = p.rgb.begin() + 3 * p.width * y;
    raw.insert(raw.end(), row, row + 3 * p.width);
  }
  chunk(file, "IDAT", zlibCompressed(raw, 1 + 3 * p.width));
  chunk(file, "IEND", {});
  if (!file) {
    std::cerr << "xpixels: cannot write " << path << "\n";
    std::exit(2);
  }
}

// The WM_DELETE_WINDOW message of the window manager's close.
void askToClose(Display *display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XSync(display, False);
}

// The cursor the pointer shows now, as a checksum of its image.
void printCursor(Display *display) {
  XFixesCursorImage *image = XFixesGetCursorImage(display);
  if (!image) {
    std::cerr << "xpixels: no cursor image\n";
    std::exit(2);
  }
  uint32_t sum = crc32(reinterpret_cast<const uint8_t *>(&image->width), sizeof image->width);
  for (int i = 0; i < image->width * image->height; ++i) {
    uint32_t pixel = static_cast<uint32_t>(image->pixels[i]);
    sum = crc32(reinterpret_cast<const uint8_t *>(&pixel), 4, sum);
  }
  std::printf("%08x\n", sum);
  XFree(image);
}

int usage() {
  std::cerr << "usage: xpixels pixel <window> x y [x y ...] | xpixels png <window> <file> |"
               " xpixels close <window> | xpixels cursor <window>\n";
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3)
    return usage();
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "xpixels: cannot open the display\n";
    return 2;
  }
  Window window = std::strtoul(argv[2], nullptr, 0);
  std::string command = argv[1];
  if (command == "close" && argc == 3) {
    askToClose(display, window);
  } else if (command == "cursor" && argc == 3) {
    printCursor(display);
  } else if (command == "png" && argc == 4) {
    writePng(grab(display, window), argv[3]);
  } else if (command == "pixel" && argc % 2 == 1) {
    Picture p = grab(display, window);
    for (int i = 3; i + 1 < argc; i += 2) {
      int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
        std::cout << "outside\n";
        continue;
      }
      const uint8_t *c = &p.rgb[3 * (static_cast<size_t>(y) * p.width + x)];
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02x%02x%02x", c[0], c[1], c[2]);
      std::cout << hex << "\n";
    }
  } else {
    return usage();
  }
  XCloseDisplay(display);
  return 0;
}
