// The event queue: a skew heap whose nodes are the events themselves.
//
// The order of events with equal times is part of the simulator's behaviour:
// merge keeps the first operand on top on a tie, add merges the existing tree
// first, removeMin merges the old root's right subtree first. Nodes come from
// a free list, so queueing an event allocates nothing once the pool has grown;
// a queue of tens of thousands of events is compacted into a spare block after
// every twice its length of additions, which costs a copy of each node.
#ifndef KIRVAN_SKEWHEAP_H
#define KIRVAN_SKEWHEAP_H

#include "Event.h"
#include "TableArena.h"

class SkewHeap {
public:
  SkewHeap();
  ~SkewHeap();
  void add(Event e);
  Event min() const { return *root; } // precondition: not empty
  const Event &peekMin() const { return *root; }
  void removeMin(); // precondition: not empty
  int isEmpty() const { return root == nullptr; }
  int getLength() const { return length; }
  void print();
  void traverse(Event *p);

private:
  Event *root;
  int length;
  Event *freeNodes; // nodes ready for reuse, chained through lptr
  struct NodeBlock {
    TableArena *arena;
    Event *nodes;
    long room;
  };
  NodeBlock *blocks; // where the nodes live; released with the heap
  int numberOfBlocks;
  long nextBlockRoom;
  NodeBlock spare; // a block that a compaction emptied, kept for the next one
  long addsSinceCompaction;
  struct PendingCopy {
    const Event *node;
    Event **slot;
  };
  PendingCopy *copyStack; // the subtrees a compaction has still to copy
  long copyStackRoom;
  Event *merge(Event *h1, Event *h2);
  Event *newNode();
  void compact();
  long copyTreeInto(Event *nodes);
  void growCopyStack();
  void appendBlock(const NodeBlock &block);
  void chainFree(Event *nodes, long from, long to);
  static NodeBlock makeBlock(long room);
  static void releaseBlock(const NodeBlock &block);
  SkewHeap(const SkewHeap &) = delete;
  SkewHeap &operator=(const SkewHeap &) = delete;
};

#endif
