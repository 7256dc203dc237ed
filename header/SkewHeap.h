// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The event queue: a skew heap of events.
//
// The pop order of events with equal times follows the merge rule: merge
// keeps the first operand on top on a tie, add merges the existing tree
// first, removeMin merges the old root's right subtree first. The run loop
// takes a time's events with removeAllAt, in the order they were added.
//
// A queued event is kept as a node of sixteen bytes, its time and its two
// links as numbers in the node table, four to a cache line; what it changes
// lies in a parallel table that only a removal reads. The walks of a large
// queue then touch a fraction of the memory that whole events would take.
// Nodes are reused through a free list, so queueing an event allocates
// nothing once the tables have grown; a queue of tens of thousands of events
// is compacted into a spare block after every twice its length of additions,
// which costs a copy of each node.
#ifndef KIRVAN_SKEWHEAP_H
#define KIRVAN_SKEWHEAP_H

#include "Event.h"
#include "KirvanAssert.h"
#include "TableArena.h"

#include <vector>

namespace kirvan {

class SkewHeap {
public:
  SkewHeap();
  ~SkewHeap();
  void add(Event e);
  Event min() const { return eventAt(root); } // precondition: not empty; the copy's links are null
  unsigned long minTime() const { return block.nodes[root].time; } // precondition: not empty
  void removeMin();                                                // precondition: not empty
  // Removes every event of the given time and puts them in out in the order
  // in which they were added (not the pop order); the vector keeps its room.
  void removeAllAt(unsigned long time, std::vector<Event> &out);
  int isEmpty() const { return root == none; }
  int getLength() const { return length; }
  void print();
  void traverse(Event *p);

private:
  typedef unsigned NodeNumber; // 0 is no node
  static const NodeNumber none = 0;
  struct Node {
    unsigned long time;
    NodeNumber left, right; // the free list is chained through left
  };
  struct Change {
    unsigned long added; // the number of additions before this one
    int eventType;
    int signalSerialNumber;
    SignalValue sigValue;
  };
  struct NodeBlock {
    TableArena *arena;
    Node *nodes;
    Change *changes;
    long room; // node 0 included
  };
  NodeNumber root;
  int length;
  NodeNumber freeNodes;
  NodeBlock block; // every node; released with the heap
  NodeBlock spare; // a block that a compaction emptied, kept for the next one
  long addsSinceCompaction;
  unsigned long additions;       // since the queue was made
  std::vector<NodeNumber> taken; // removeAllAt's nodes, kept for its next call
  struct PendingCopy {
    NodeNumber node;
    NodeNumber *slot;
  };
  PendingCopy *copyStack; // the subtrees a compaction has still to copy
  long copyStackRoom;
  NodeNumber merge(NodeNumber h1, NodeNumber h2);
  NodeNumber newNode();
  void grow();
  void compact();
  long copyTreeInto(const NodeBlock &target);
  void growCopyStack();
  void chainFree(long from, long to);
  Event eventAt(NodeNumber n) const {
    KIRVAN_ASSERT(n != none && n < block.room);
    const Change &c = block.changes[n];
    return Event(block.nodes[n].time, static_cast<EventType>(c.eventType), c.signalSerialNumber,
                 c.sigValue);
  }
  void dump(NodeNumber n);
  static NodeBlock makeBlock(long room);
  static void releaseBlock(const NodeBlock &b);
  SkewHeap(const SkewHeap &) = delete;
  SkewHeap &operator=(const SkewHeap &) = delete;
};

} // namespace kirvan

#endif
