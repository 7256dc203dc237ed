// Copyright the Kirvan developers. MIT licence: see LICENSE.
// Zeroed blocks for run-time tables, in huge pages where the block is large.
#include "TableArena.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sys/mman.h>

#include "Memory.h"

namespace kirvan {

namespace {

const size_t tableAlignment = 64;        // a table starts on a cache line
const size_t hugePage = size_t{2} << 20; // the x86-64 huge page
// Smaller blocks are not worth a huge page of their own.
const size_t smallestMapped = hugePage / 4;

// An anonymous mapping, zeroed by the kernel, whose start is on a huge-page
// boundary: the slack before and after the aligned part is given back.
char *mapAligned(size_t bytes) {
  const size_t length = bytes + hugePage;
  void *raw = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    outOfMemory(bytes);
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
  if (aligned > start)
    munmap(raw, aligned - start);
  const uintptr_t end = start + length, alignedEnd = aligned + bytes;
  if (end > alignedEnd)
    munmap(reinterpret_cast<void *>(alignedEnd), end - alignedEnd);
  madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<char *>(aligned);
}

// Only whole huge pages are backed by them, so a mapped block is rounded up
// to whole huge pages: at most one page of slack per block.
size_t roundedToHugePages(size_t bytes) {
  return (bytes + hugePage - 1) / hugePage * hugePage;
}

} // namespace

size_t TableArena::alignedSize(size_t bytes) {
  return (bytes + tableAlignment - 1) / tableAlignment * tableAlignment;
}

TableArena::TableArena(size_t bytes) : block(nullptr), size(bytes), used(0), mapped(false) {
  if (bytes >= smallestMapped) {
    size = roundedToHugePages(bytes);
    block = mapAligned(size);
    mapped = true;
    return;
  }
  void *memory = nullptr;
  if (posix_memalign(&memory, tableAlignment, bytes > 0 ? bytes : tableAlignment) != 0)
    outOfMemory(bytes);
  block = static_cast<char *>(memory);
  std::fill(block, block + bytes, 0);
}

TableArena::~TableArena() {
  if (mapped)
    munmap(block, size);
  else
    free(block);
}

void *TableArena::carve(size_t bytes) {
  if (used + bytes > size) {
    std::cerr << "Kirvan: a run-time table does not fit its arena\n";
    exit(1);
  }
  void *table = block + used;
  used += bytes;
  return table;
}

} // namespace kirvan
