// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Running out of memory: every allocation that fails, in the build or the
// run, ends the program with one message naming what it was doing and the
// size asked for, the console flushed, and status 1.
#ifndef KIRVAN_MEMORY_H
#define KIRVAN_MEMORY_H

#include <cstddef>

namespace kirvan {

// What the program is doing, as the message ends "not enough memory to ...";
// the driver sets it at each phase.
extern const char *memoryUse;

// At program start: an allocation that fails and is not caught ends the
// program through outOfMemory, even where no exception may pass.
void watchMemory();

// "Kirvan: not enough memory to <memoryUse> (<bytes> bytes)" on standard
// error, after the console; an unfinished dump is removed; status 1.
[[noreturn]] void outOfMemory(size_t bytes);

// calloc that ends the program through outOfMemory when it fails.
void *allocateZeroed(size_t count, size_t size);

} // namespace kirvan

#endif
