// The event queue: a skew heap whose nodes are the events themselves.
//
// The order of events with equal times is part of the simulator's behaviour:
// merge keeps the first operand on top on a tie, add merges the existing tree
// first, removeMin merges the old root's right subtree first. Nodes come from
// a free list, so queueing an event allocates nothing once the pool has grown;
// a queue of tens of thousands of events is compacted into a fresh block after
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
  Event *freeNodes;    // nodes ready for reuse, chained through lptr
  TableArena **chunks; // blocks of nodes, released with the heap
  int numberOfChunks;
  int chunkRoom;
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
  void growCopyStack();
  void releaseChunks();
  SkewHeap(const SkewHeap &) = delete;
  SkewHeap &operator=(const SkewHeap &) = delete;
};

#endif
