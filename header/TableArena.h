// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Memory for the large run-time tables of a circuit.
//
// The tables of one phase are carved from one zeroed block. A block of a few
// megabytes or more is mapped on its own and offered to the kernel for huge
// pages, so that random accesses across a big circuit's tables cost a cache
// miss but rarely an address-translation miss on top of it.
#ifndef KIRVAN_TABLEARENA_H
#define KIRVAN_TABLEARENA_H

#include <cstddef>

namespace kirvan {

class TableArena {
public:
  // Room for tables of the given total size, as summed with roomFor.
  explicit TableArena(size_t bytes);
  ~TableArena();

  // The size a table of n elements of type T takes from an arena.
  template <typename T> static size_t roomFor(long n) {
    return alignedSize(static_cast<size_t>(n > 0 ? n : 0) * sizeof(T));
  }
  // A zeroed table of n elements of type T, valid as long as the arena.
  template <typename T> T *take(long n) { return static_cast<T *>(carve(roomFor<T>(n))); }

private:
  char *block;
  size_t size;
  size_t used;
  bool mapped;
  static size_t alignedSize(size_t bytes);
  void *carve(size_t bytes);
  TableArena(const TableArena &) = delete;
  TableArena &operator=(const TableArena &) = delete;
};

} // namespace kirvan

#endif
