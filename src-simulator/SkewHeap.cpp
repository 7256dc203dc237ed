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
const long firstBlockRoom = 64;
// A queue smaller than this stays in the cache wherever its nodes lie.
const int smallestCompacted = 1 << 15;
} // namespace

SkewHeap::SkewHeap()
    : root(nullptr), length(0), freeNodes(nullptr), blocks(nullptr), numberOfBlocks(0),
      nextBlockRoom(firstBlockRoom), spare{nullptr, nullptr, 0}, addsSinceCompaction(0),
      copyStack(nullptr), copyStackRoom(0) {}

SkewHeap::~SkewHeap() {
  for (int i = 0; i < numberOfBlocks; i++)
    releaseBlock(blocks[i]);
  delete[] blocks;
  releaseBlock(spare);
  delete[] copyStack;
}

SkewHeap::NodeBlock SkewHeap::makeBlock(long room) {
  TableArena *arena = new TableArena(TableArena::roomFor<Event>(room));
  return {arena, arena->take<Event>(room), room};
}

void SkewHeap::releaseBlock(const NodeBlock &block) {
  delete block.arena;
}

void SkewHeap::appendBlock(const NodeBlock &block) {
  NodeBlock *grown = new NodeBlock[numberOfBlocks + 1];
  std::copy(blocks, blocks + numberOfBlocks, grown);
  grown[numberOfBlocks++] = block;
  delete[] blocks;
  blocks = grown;
}

// Puts nodes[from] to nodes[to - 1] on the free list, to be taken lowest first.
void SkewHeap::chainFree(Event *nodes, long from, long to) {
  for (long i = to - 1; i >= from; i--) {
    new (&nodes[i]) Event();
    nodes[i].lptr = freeNodes;
    freeNodes = &nodes[i];
  }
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

// Copies the tree into consecutive nodes in preorder, right subtrees first;
// returns how many nodes it took.
long SkewHeap::copyTreeInto(Event *nodes) {
  if (!copyStack)
    growCopyStack();
  long pending = 0;
  long copied = 0;
  if (root)
    copyStack[pending++] = {root, &root};
  while (pending > 0) {
    const PendingCopy next = copyStack[--pending];
    Event *copy = new (&nodes[copied++]) Event(*next.node);
    *next.slot = copy;
    if (pending + 2 > copyStackRoom)
      growCopyStack();
    if (copy->lptr)
      copyStack[pending++] = {copy->lptr, &copy->lptr};
    if (copy->rptr)
      copyStack[pending++] = {copy->rptr, &copy->rptr};
  }
  return copied;
}

// Every walk follows right links from the root. Copied in this order, a right
// spine and the spines hanging off it lie in consecutive nodes; the tree's
// shape, and with it the order of events, is unchanged. The emptied blocks
// are released but for the largest, which the next compaction reuses without
// asking the system for fresh pages.
void SkewHeap::compact() {
  addsSinceCompaction = 0;
  const long room = 2L * length + firstBlockRoom;
  if (spare.room < room) {
    releaseBlock(spare);
    spare = makeBlock(room);
  }
  const NodeBlock target = spare;
  const long copied = copyTreeInto(target.nodes);
  int largest = 0;
  for (int i = 1; i < numberOfBlocks; i++)
    if (blocks[i].room > blocks[largest].room)
      largest = i;
  spare = blocks[largest];
  for (int i = 0; i < numberOfBlocks; i++)
    if (i != largest)
      releaseBlock(blocks[i]);
  numberOfBlocks = 0;
  appendBlock(target);
  nextBlockRoom = target.room;
  freeNodes = nullptr;
  chainFree(target.nodes, copied, target.room);
}

Event *SkewHeap::newNode() {
  if (!freeNodes) {
    const NodeBlock block = makeBlock(nextBlockRoom);
    nextBlockRoom *= 2;
    appendBlock(block);
    chainFree(block.nodes, 0, block.room);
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
