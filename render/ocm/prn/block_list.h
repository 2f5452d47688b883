// The blocks one plane's encoder fills during a band: a list of nodes, the
// first of 65556 bytes (the 20-byte image header and 65536 more), the
// others of 65536. A node is handed out until it is full.
#pragma once

#include "win/types.h"

namespace ocm {

// A node's bytes follow its header.
struct BlockNode {
  BlockNode* next;
  DWORD capacity;
  DWORD used;
};
inline BYTE* NodeData(BlockNode* node) { return reinterpret_cast<BYTE*>(node + 1); }

struct BlockList {
  BlockNode* head;
  BlockNode* tail;
  bool failed;  // a node could not be had

  void Free();
  // Moves the nodes of `other` here (this list is empty).
  void Take(BlockList& other);
};

constexpr DWORD kFirstNodeSize = 65556;
constexpr DWORD kNodeSize = 65536;
constexpr DWORD kImageHeaderSize = 20;

// The encoder's block callback; its context is the plane's BlockList.
int PlaneBlockCallback(void* context, BYTE** block, DWORD* size);

}  // namespace ocm
