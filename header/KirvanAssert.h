// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Checks of the engine's own invariants.
//
// KIRVAN_ASSERT(condition) is built in where KIRVAN_CHECKS is defined (the
// debug and sanitizer builds): a condition that does not hold ends the
// program with a line naming it and its place. Elsewhere it compiles to
// nothing and its condition is not evaluated.
#ifndef KIRVAN_KIRVANASSERT_H
#define KIRVAN_KIRVANASSERT_H

#ifdef KIRVAN_CHECKS

namespace kirvan {
[[noreturn]] void assertionFailed(const char *condition, const char *file, int line);
} // namespace kirvan

#define KIRVAN_ASSERT(condition)                                                                   \
  ((condition) ? static_cast<void>(0) : ::kirvan::assertionFailed(#condition, __FILE__, __LINE__))

#else

#define KIRVAN_ASSERT(condition) static_cast<void>(sizeof(!(condition)))

#endif

#endif
