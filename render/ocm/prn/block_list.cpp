#include "block_list.h"

#include "log.h"
#include "win/memory.h"

namespace ocm {

namespace {

// Nodes come from the process heap; one that cannot be had ends the band.
BlockNode* NewNode(DWORD capacity) {
  auto* node = static_cast<BlockNode*>(HeapAlloc(GetProcessHeap(), 0, sizeof(BlockNode) + capacity));
  if (!node) {
    Log(ENG_LOG_ERROR, "ImoBandData", "Could not allocate a block for the band's data; size: %u", capacity);
    return nullptr;
  }
  node->next = nullptr;
  node->capacity = capacity;
  node->used = 0;
  return node;
}

}  // namespace

void BlockList::Free() {
  while (head) {
    BlockNode* next = head->next;
    HeapFree(GetProcessHeap(), 0, head);
    head = next;
  }
  tail = nullptr;
  failed = false;
}

void BlockList::Take(BlockList& other) {
  Free();
  head = other.head;
  tail = other.tail;
  failed = other.failed;
  other.head = other.tail = nullptr;
  other.failed = false;
}

int PlaneBlockCallback(void* context, BYTE** block, DWORD* size) {
  auto* list = static_cast<BlockList*>(context);
  if (!list || !block || !size) return -1;
  if (list->failed) {
    *block = nullptr;
    *size = 0;
    return -1;
  }
  if (!list->head) {  // first call of the band
    list->head = list->tail = NewNode(kFirstNodeSize);
  } else {
    BlockNode* node = list->tail;
    // The piece handed out last ran from data + used to the node's end.
    node->used += *size < node->capacity - node->used ? *size : node->capacity - node->used;
    if (node->used < node->capacity) {
      *block = NodeData(node) + node->used;
      *size = node->capacity - node->used;
      return 0;
    }
    node->next = NewNode(kNodeSize);
    if (node->next) list->tail = node->next;
    else list->failed = true;
  }
  if (!list->tail || list->failed) {
    list->failed = true;
    *block = nullptr;
    *size = 0;
    return -1;
  }
  *block = NodeData(list->tail);
  *size = list->tail->capacity;
  return 0;
}

}  // namespace ocm
