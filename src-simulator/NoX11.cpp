// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The geometry of -g in a library built without libX11, read by the same
// grammar: an optional "=", an optional width, an optional "x" (or "X") and
// height, an optional x offset and then y offset, each with its sign.
// Numbers are decimal; nothing may follow.
#include "NoX11.h"

#include <climits>

namespace {

// Decimal digits at `at`; false when there are none or they pass INT_MAX.
bool readNumber(const char *&at, long &value) {
  if (*at < '0' || *at > '9')
    return false;
  value = 0;
  for (; *at >= '0' && *at <= '9'; at++) {
    value = value * 10 + (*at - '0');
    if (value > INT_MAX)
      return false;
  }
  return true;
}

// A signed offset; `negative` says the sign was "-".
bool readOffset(const char *&at, long &value, bool &negative) {
  if (*at != '+' && *at != '-')
    return false;
  negative = *at == '-';
  at++;
  if (!readNumber(at, value))
    return false;
  if (negative)
    value = -value;
  return true;
}

} // namespace

int XParseGeometry(const char *text, int *x, int *y, unsigned *width, unsigned *height) {
  const char *at = text;
  if (*at == '=')
    at++;
  if (*at == '\0')
    return NoValue;
  int given = NoValue;
  long w = 0, h = 0, xo = 0, yo = 0;
  if (*at >= '0' && *at <= '9') {
    if (!readNumber(at, w))
      return NoValue;
    given |= WidthValue;
  }
  if (*at == 'x' || *at == 'X') {
    at++;
    if (!readNumber(at, h))
      return NoValue;
    given |= HeightValue;
  }
  bool negative = false;
  if (*at == '+' || *at == '-') {
    if (!readOffset(at, xo, negative))
      return NoValue;
    given |= XValue | (negative ? XNegative : 0);
  }
  if (*at == '+' || *at == '-') {
    if (!readOffset(at, yo, negative))
      return NoValue;
    given |= YValue | (negative ? YNegative : 0);
  }
  if (*at != '\0')
    return NoValue;
  if (given & WidthValue)
    *width = static_cast<unsigned>(w);
  if (given & HeightValue)
    *height = static_cast<unsigned>(h);
  if (given & XValue)
    *x = static_cast<int>(xo);
  if (given & YValue)
    *y = static_cast<int>(yo);
  return given;
}
