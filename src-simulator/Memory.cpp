// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Running out of memory. operator new is replaced only to note the size of a
// request that fails: it still throws std::bad_alloc, so that code which
// copes with a failure (nothrow new, temporary buffers) still can. A
// bad_alloc nobody catches reaches the terminate handler, which reports it
// without unwinding or allocating.
#include "Memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

#include "Ph4.h"
#include "Vcd.h"

// AddressSanitizer keeps its own allocator, whose new and delete must pair
// (g++ says it is on with a macro, clang with a feature).
#if defined(__SANITIZE_ADDRESS__)
#define KIRVAN_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIRVAN_ADDRESS_SANITIZER
#endif
#endif

namespace kirvan {

const char *memoryUse = "read the options and their files";

namespace {

size_t failedBytes = 0; // the last request that failed

// Address space held from the start and given back when a request first
// fails: throwing the failure unwinds the stack, and the unwinder needs room
// to grow the stack below the point of failure. Without it, a build that
// exhausts a limit deep in a circuit's recursion could crash instead of
// reporting.
#ifndef KIRVAN_ADDRESS_SANITIZER
const size_t reserveBytes = 1 << 20;
void *reserve = nullptr;

void releaseReserve() {
  std::free(reserve);
  reserve = nullptr;
}
#endif

std::terminate_handler previousTerminate = nullptr;

void terminateOnBadAlloc() {
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc &) {
      outOfMemory(failedBytes);
    } catch (...) {
    }
  }
  previousTerminate();
}

} // namespace

void watchMemory() {
  previousTerminate = std::set_terminate(terminateOnBadAlloc);
#ifndef KIRVAN_ADDRESS_SANITIZER
  reserve = std::malloc(reserveBytes);
#endif
}

void outOfMemory(size_t bytes) {
  flushConsole();
  char message[160];
  const int length = snprintf(message, sizeof message,
                              "Kirvan: not enough memory to %s (%zu bytes)\n", memoryUse, bytes);
  if (write(STDERR_FILENO, message, length) < 0) {
    // nothing more can be said
  }
  abandonVcd();
  _exit(1);
}

void *allocateZeroed(size_t count, size_t size) {
  void *memory = calloc(count, size);
  if (!memory)
    outOfMemory(count * size);
  return memory;
}

} // namespace kirvan

#ifndef KIRVAN_ADDRESS_SANITIZER
void *operator new(std::size_t bytes) {
  for (;;) {
    if (void *memory = std::malloc(bytes > 0 ? bytes : 1))
      return memory;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) {
      kirvan::failedBytes = bytes;
      kirvan::releaseReserve();
      throw std::bad_alloc();
    }
    handler();
  }
}
#endif
