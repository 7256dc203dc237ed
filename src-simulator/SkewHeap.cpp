// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue.
//
// merge is the classic top-down skew-heap merge, written as a loop that fills
// the slot where the recursive form would store its result: the same trees,
// without recursion whose depth follows the right spines. A large queue is
// copied now and then into one block in the order its walks follow.
#include "SkewHeap.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "KirvanError.h"

namespace kirvan {

namespace {
const long firstBlockRoom = 64;
// Node numbers are 32 bits wide.
const long mostNodes = 1L << 32;
// A queue smaller than this stays in the cache wherever its nodes lie.
const int smallestCompacted = 1 << 15;

long cappedRoom(long wanted) {
  return std::min(wanted, mostNodes);
}
} // namespace

SkewHeap::SkewHeap()
    : root(none), length(0), freeNodes(none),
      block(makeBlock(firstBlockRoom)), spare{nullptr, nullptr, nullptr, 0}, addsSinceCompaction(0),
      additions(0), copyStack(nullptr), copyStackRoom(0) {
  chainFree(1, block.room);
}

SkewHeap::~SkewHeap() {
  releaseBlock(block);
  releaseBlock(spare);
  delete[] copyStack;
}

SkewHeap::NodeBlock SkewHeap::makeBlock(long room) {
  TableArena *arena =
      new TableArena(TableArena::roomFor<Node>(room) + TableArena::roomFor<Change>(room));
  Node *nodes = arena->take<Node>(room);
  return {arena, nodes, arena->take<Change>(room), room};
}

void SkewHeap::releaseBlock(const NodeBlock &b) {
  delete b.arena;
}

// Puts nodes from to to - 1 on the free list, to be taken lowest first.
void SkewHeap::chainFree(long from, long to) {
  for (long i = to - 1; i >= from; i--) {
    block.nodes[i].left = freeNodes;
    freeNodes = static_cast<NodeNumber>(i);
  }
}

// The nodes keep their numbers in a block twice the size.
void SkewHeap::grow() {
  if (block.room >= mostNodes) {
    fail("Kirvan: the event queue cannot hold more than " + std::to_string(mostNodes - 1) +
         " events\n");
  }
  const NodeBlock bigger = makeBlock(cappedRoom(2 * block.room));
  std::copy(block.nodes, block.nodes + block.room, bigger.nodes);
  std::copy(block.changes, block.changes + block.room, bigger.changes);
  const long oldRoom = block.room;
  releaseBlock(block);
  block = bigger;
  chainFree(oldRoom, block.room);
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

// Copies the tree into the target's nodes from 1 on, in preorder, right
// subtrees first; returns the first node it left unused.
long SkewHeap::copyTreeInto(const NodeBlock &target) {
  if (!copyStack)
    growCopyStack();
  long pending = 0;
  long next = 1;
  if (root != none)
    copyStack[pending++] = {root, &root};
  while (pending > 0) {
    const PendingCopy copy = copyStack[--pending];
    const NodeNumber to = static_cast<NodeNumber>(next++);
    target.nodes[to] = block.nodes[copy.node];
    target.changes[to] = block.changes[copy.node];
    *copy.slot = to;
    if (pending + 2 > copyStackRoom)
      growCopyStack();
    Node &node = target.nodes[to];
    if (node.left != none)
      copyStack[pending++] = {node.left, &node.left};
    if (node.right != none)
      copyStack[pending++] = {node.right, &node.right};
  }
  return next;
}

// Every walk follows right links from the root. Copied in this order, a right
// spine and the spines hanging off it lie in consecutive nodes; the tree's
// shape, and with it the order of events, is unchanged. The emptied block is
// kept, so that the next compaction needs no fresh pages from the system.
void SkewHeap::compact() {
  addsSinceCompaction = 0;
  const long room = cappedRoom(2L * length + firstBlockRoom);
  if (spare.room < room) {
    releaseBlock(spare);
    spare = makeBlock(room);
  }
  const long used = copyTreeInto(spare);
  std::swap(block, spare);
  freeNodes = none;
  chainFree(used, block.room);
}

SkewHeap::NodeNumber SkewHeap::newNode() {
  if (freeNodes == none)
    grow();
  const NodeNumber node = freeNodes;
  KIRVAN_ASSERT(node < block.room);
  freeNodes = block.nodes[node].left;
  // Reused nodes lie anywhere in the table: the next one is fetched while
  // the caller goes on, not when it is taken.
  __builtin_prefetch(&block.nodes[freeNodes]);
  return node;
}

void SkewHeap::add(Event e) {
  if (++addsSinceCompaction > 2L * length && length >= smallestCompacted)
    compact();
  const NodeNumber node = newNode();
  block.nodes[node] = {e.time, none, none};
  block.changes[node] = {additions++, e.eventType, e.signalSerialNumber, e.sigValue};
  root = merge(root, node);
  length++;
}

void SkewHeap::removeMin() {
  const NodeNumber old = root;
  KIRVAN_ASSERT(old != none && old < block.room);
  Node &top = block.nodes[old];
  root = merge(top.right, top.left);
  top.left = freeNodes;
  freeNodes = old;
  length--;
}

// What a removed node changes stays in its table until an addition reuses
// the node, so the changes are read after all the removals, their loads
// started as each node leaves the tree.
void SkewHeap::removeAllAt(unsigned long time, std::vector<Event> &out) {
  taken.clear();
  while (root != none && block.nodes[root].time == time) {
    __builtin_prefetch(&block.changes[root]);
    taken.push_back(root);
    removeMin();
  }
  const Change *changes = block.changes;
  std::sort(taken.begin(), taken.end(),
            [changes](NodeNumber a, NodeNumber b) { return changes[a].added < changes[b].added; });
  out.clear();
  for (NodeNumber n : taken)
    out.push_back(eventAt(n));
}

SkewHeap::NodeNumber SkewHeap::merge(NodeNumber h1, NodeNumber h2) {
  Node *const nodes = block.nodes;
  NodeNumber result = none;
  NodeNumber *slot = &result;
  for (;;) {
    if (h1 == none) {
      *slot = h2;
      break;
    }
    if (h2 == none) {
      *slot = h1;
      break;
    }
    KIRVAN_ASSERT(h1 < block.room && h2 < block.room);
    if (nodes[h2].time < nodes[h1].time) // on equal times the first operand stays on top
      std::swap(h1, h2);
    *slot = h1;
    Node &top = nodes[h1];
    const NodeNumber left = top.left;
    if (left == none) {
      top.left = h2;
      break;
    }
    // The old left child moves to the right spine, which the next walks follow.
    __builtin_prefetch(&nodes[left]);
    // The old right subtree merges with h2 into the left; the old left moves right.
    const NodeNumber right = top.right;
    top.right = left;
    slot = &top.left;
    h1 = right;
  }
  return result;
}

void SkewHeap::print() {
  dump(root);
  std::cerr << "\n";
}

// The same dump as traverse, of the queue's own nodes.
void SkewHeap::dump(NodeNumber n) {
  if (n == none)
    return;
  eventAt(n).printEvent();
  std::cerr << " down-left";
  dump(block.nodes[n].left);
  std::cerr << " up";
  std::cerr << " down-right";
  dump(block.nodes[n].right);
  std::cerr << " up";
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

} // namespace kirvan
