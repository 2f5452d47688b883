// The four TWAIN containers: built by the source into a new block that the
// application frees, and read from the application's block with every
// field checked against the block's size.
#pragma once

#include <cstddef>
#include <vector>

#include "twain_types.h"

// A fixed list of 16-bit items with its current and default index.
struct EnumList {
  const TW_UINT16* items;
  TW_UINT32 count;
  TW_UINT32 currentIndex;
  TW_UINT32 defaultIndex;
};

// Each stores a new block in cap.hContainer and sets cap.ConType; false,
// with hContainer null, when memory fails.
bool BuildOneValue(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item);
bool BuildRange(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum, TW_UINT32 step,
                TW_UINT32 defaultValue, TW_UINT32 current);
bool BuildEnumeration(TW_CAPABILITY& cap, const EnumList& list);
bool BuildArray(TW_CAPABILITY& cap, const TW_UINT16* items, TW_UINT32 count);

// A 32-bit item holding the FIX32 of a whole number.
inline TW_UINT32 Fix32Item(int whole) { return static_cast<TW_UINT16>(whole); }
TW_UINT32 Fix32ItemOf(TW_FIX32 value);

enum class ContainerRead {
  kOk,
  kWrongType,  // not the container type asked for
  kBadValue,   // no block, a block too small, an item type the value cannot be read as
};

// The value of a one-value container as a signed 16-bit number (the low
// 16 bits of a 32-bit item, which is the Whole of a FIX32; 8-bit items
// zero-extended), and the item as stored.
ContainerRead GetOneValue(const TW_CAPABILITY& cap, TW_INT16& value, TW_UINT32* item = nullptr);

// The items of an enumeration of 1, 2 or 4-byte items as 16-bit values, at
// most `limit` of them.
ContainerRead GetEnumItems(const TW_CAPABILITY& cap, size_t limit, std::vector<TW_UINT16>& items);
