// The event queue.
//
// merge is the classic top-down skew-heap merge, written as a loop that fills
// the slot where the recursive form would store its result: the same trees,
// without recursion whose depth follows the right spines. A large queue is
// copied now and then into one block in the order its walks follow.
#include "SkewHeap.h"

#include <algorithm>
#include <iostream>
#include <new>

namespace {
const int firstChunkRoom = 64;
// A queue smaller than this stays in the cache wherever its nodes lie.
const int smallestCompacted = 1 << 15;
} // namespace

SkewHeap::SkewHeap()
    : root(nullptr), length(0), freeNodes(nullptr), chunks(nullptr), numberOfChunks(0),
      chunkRoom(firstChunkRoom), addsSinceCompaction(0), copyStack(nullptr), copyStackRoom(0) {}

SkewHeap::~SkewHeap() {
  releaseChunks();
  delete[] copyStack;
}

// The walk keeps the left subtrees still to copy: a few for a heap's usual
// shape, so the room grows only as a walk needs it.
void SkewHeap::growCopyStack() {
  const long grown = std::max(2 * copyStackRoom, 1024L);
  PendingCopy *bigger = new PendingCopy[grown];
  std::copy(copyStack, copyStack + copyStackRoom, bigger);
  delete[] copyStack;
  copyStack = bigger;
  copyStackRoom = grown;
}

void SkewHeap::releaseChunks() {
  for (int i = 0; i < numberOfChunks; i++)
    delete chunks[i];
  delete[] chunks;
  chunks = nullptr;
  numberOfChunks = 0;
}

// Every walk follows right links from the root. The tree is copied into one
// fresh block in preorder, right subtrees first, so that a right spine and
// the spines hanging off it lie in consecutive nodes; the tree's shape, and
// with it the order of events, is unchanged.
void SkewHeap::compact() {
  addsSinceCompaction = 0;
  const long room = 2L * length + firstChunkRoom;
  TableArena *block = new TableArena(TableArena::roomFor<Event>(room));
  Event *pool = block->take<Event>(room);
  if (!copyStack)
    growCopyStack();
  long pending = 0;
  long copied = 0;
  if (root)
    copyStack[pending++] = {root, &root};
  while (pending > 0) {
    const PendingCopy next = copyStack[--pending];
    Event *copy = new (&pool[copied++]) Event(*next.node);
    *next.slot = copy;
    if (pending + 2 > copyStackRoom)
      growCopyStack();
    if (copy->lptr)
      copyStack[pending++] = {copy->lptr, &copy->lptr};
    if (copy->rptr)
      copyStack[pending++] = {copy->rptr, &copy->rptr};
  }
  releaseChunks();
  chunks = new TableArena *[1] { block };
  numberOfChunks = 1;
  chunkRoom = 2 * room;
  freeNodes = nullptr;
  for (long i = room - 1; i >= copied; i--) {
    new (&pool[i]) Event();
    pool[i].lptr = freeNodes;
    freeNodes = &pool[i];
  }
}

Event *SkewHeap::newNode() {
  if (!freeNodes) {
    TableArena **grown = new TableArena *[numberOfChunks + 1];
    for (int i = 0; i < numberOfChunks; i++)
      grown[i] = chunks[i];
    delete[] chunks;
    chunks = grown;
    chunks[numberOfChunks] = new TableArena(TableArena::roomFor<Event>(chunkRoom));
    Event *chunk = chunks[numberOfChunks++]->take<Event>(chunkRoom);
    for (int i = 0; i < chunkRoom; i++) {
      new (&chunk[i]) Event();
      chunk[i].lptr = freeNodes;
      freeNodes = &chunk[i];
    }
    chunkRoom *= 2;
  }
  Event *node = freeNodes;
  freeNodes = node->lptr;
  // Reused nodes lie anywhere in the pool: the next one is fetched while the
  // caller goes on, not when it is taken.
  if (freeNodes)
    __builtin_prefetch(freeNodes);
  return node;
}

void SkewHeap::add(Event e) {
  if (++addsSinceCompaction > 2L * length && length >= smallestCompacted)
    compact();
  Event *node = newNode();
  *node = e;
  root = merge(root, node);
  length++;
}

void SkewHeap::removeMin() {
  Event *old = root;
  root = merge(old->rptr, old->lptr);
  old->lptr = freeNodes;
  freeNodes = old;
  length--;
}

Event *SkewHeap::merge(Event *h1, Event *h2) {
  Event *result = nullptr;
  Event **slot = &result;
  for (;;) {
    if (!h1) {
      *slot = h2;
      break;
    }
    if (!h2) {
      *slot = h1;
      break;
    }
    if (h2->time < h1->time) { // on equal times the first operand stays on top
      Event *t = h1;
      h1 = h2;
      h2 = t;
    }
    *slot = h1;
    Event *left = h1->lptr;
    if (!left) {
      h1->lptr = h2;
      break;
    }
    // The old left child moves to the right spine, which the next walks follow.
    __builtin_prefetch(left);
    // The old right subtree merges with h2 into the left; the old left moves right.
    Event *right = h1->rptr;
    h1->rptr = left;
    slot = &h1->lptr;
    h1 = right;
  }
  return result;
}

void SkewHeap::print() {
  traverse(root);
  std::cerr << "\n";
}

void SkewHeap::traverse(Event *p) {
  if (!p)
    return;
  p->printEvent();
  std::cerr << " down-left";
  traverse(p->lptr);
  std::cerr << " up";
  std::cerr << " down-right";
  traverse(p->rptr);
  std::cerr << " up";
}
