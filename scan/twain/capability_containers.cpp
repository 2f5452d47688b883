// Building and reading capability containers.
#include "capability_containers.h"

#include <cstring>

#include "twain_memory.h"

namespace {

// Packs answers into newly allocated containers and unpacks those the application passes in. The
// builders get their block from NewContainer, which also puts the handle and type into the
// capability, and then fill it; by the TWAIN rules the application frees it afterwards. The
// readers check the container type, the block size and the item size before they touch an item.
constexpr size_t kOneValueBytes = sizeof(TW_ONEVALUE);
constexpr size_t kRangeBytes = sizeof(TW_RANGE);
// The offset is used rather than sizeof, which would also count the placeholder element of
// ItemList.
constexpr size_t kEnumHeader = offsetof(TW_ENUMERATION, ItemList);
constexpr size_t kArrayHeader = offsetof(TW_ARRAY, ItemList);

template <class T>
T* NewContainer(TW_CAPABILITY& cap, TW_UINT16 conType, size_t bytes) {
  cap.hContainer = TwainAllocate(bytes);
  // On failure the handle is null and ConType keeps its old value; the builder then returns false.
  if (!cap.hContainer) return nullptr;
  cap.ConType = conType;
  return static_cast<T*>(TwainLock(cap.hContainer));
}

void PutItems(TW_UINT8* at, const TW_UINT16* items, TW_UINT32 count) {
  std::memcpy(at, items, sizeof(TW_UINT16) * count);
}

// The item at `at` of `size` bytes (1, 2 or 4).
TW_UINT32 ReadItem(const TW_UINT8* at, size_t size) {
  // Starting from 0 leaves the bytes not copied at zero, so a one-byte 0x80 reads as 128 and not
  // as a negative number.
  TW_UINT32 v = 0;
  std::memcpy(&v, at, size);  // little-endian
  return v;
}

// Larger items would overrun the four bytes in ReadItem, and a size of 0 would divide by zero in
// GetEnumItems.
bool Readable(size_t size) { return size == 1 || size == 2 || size == 4; }

}  // namespace

TW_UINT32 Fix32ItemOf(TW_FIX32 value) {
  TW_UINT32 item;
  // Copies the bits without converting: 8.5, Whole 8 and Frac 32768, becomes 0x80000008.
  std::memcpy(&item, &value, sizeof item);
  return item;
}

bool BuildOneValue(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 item) {
  auto* c = NewContainer<TW_ONEVALUE>(cap, TWON_ONEVALUE, kOneValueBytes);
  if (!c) return false;
  c->ItemType = itemType;
  c->Item = item;
  return true;
}

bool BuildRange(TW_CAPABILITY& cap, TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum, TW_UINT32 step,
                TW_UINT32 defaultValue, TW_UINT32 current) {
  auto* c = NewContainer<TW_RANGE>(cap, TWON_RANGE, kRangeBytes);
  if (!c) return false;
  c->ItemType = itemType;
  c->MinValue = minimum;
  c->MaxValue = maximum;
  c->StepSize = step;
  c->DefaultValue = defaultValue;
  c->CurrentValue = current;
  return true;
}

bool BuildEnumeration(TW_CAPABILITY& cap, const EnumList& list) {
  // The block size the description gives: one byte more than the items.
  auto* c = NewContainer<TW_ENUMERATION>(cap, TWON_ENUMERATION, kEnumHeader + 1 + 2 * list.count);
  if (!c) return false;
  c->ItemType = TWTY_UINT16;
  c->NumItems = list.count;
  c->CurrentIndex = list.currentIndex;
  c->DefaultIndex = list.defaultIndex;
  PutItems(c->ItemList, list.items, list.count);
  return true;
}

bool BuildArray(TW_CAPABILITY& cap, const TW_UINT16* items, TW_UINT32 count) {
  auto* c = NewContainer<TW_ARRAY>(cap, TWON_ARRAY, kArrayHeader + 1 + 2 * count);
  if (!c) return false;
  c->ItemType = TWTY_UINT16;
  c->NumItems = count;
  PutItems(c->ItemList, items, count);
  return true;
}

ContainerRead GetOneValue(const TW_CAPABILITY& cap, TW_INT16& value, TW_UINT32* item) {
  if (cap.ConType != TWON_ONEVALUE) return ContainerRead::kWrongType;
  const auto* c = static_cast<const TW_ONEVALUE*>(TwainLock(cap.hContainer));
  if (!c || TwainBlockBytes(c) < kOneValueBytes) return ContainerRead::kBadValue;
  const size_t size = ItemSize(c->ItemType);
  if (!Readable(size)) return ContainerRead::kBadValue;
  const TW_UINT32 raw = ReadItem(reinterpret_cast<const TW_UINT8*>(&c->Item), size);
  // The value is the low 16 bits: 0xFFFF reads as -1, and a fixed-point 8.5 as its whole part 8. A
  // caller that needs the fraction asks for the raw item.
  value = static_cast<TW_INT16>(size == 1 ? raw & 0xFF : raw & 0xFFFF);
  if (item) *item = raw;
  return ContainerRead::kOk;
}

ContainerRead GetEnumItems(const TW_CAPABILITY& cap, size_t limit, std::vector<TW_UINT16>& items) {
  // Cleared first, so a refused container leaves an empty list.
  items.clear();
  if (cap.ConType != TWON_ENUMERATION) return ContainerRead::kWrongType;
  const auto* c = static_cast<const TW_ENUMERATION*>(TwainLock(cap.hContainer));
  const size_t bytes = TwainBlockBytes(c);
  if (!c || bytes < kEnumHeader) return ContainerRead::kBadValue;
  const size_t size = ItemSize(c->ItemType);
  if (!Readable(size)) return ContainerRead::kBadValue;
  // Every item the count claims must lie in the block, and the indexes
  // must name items.
  const TW_UINT32 count = c->NumItems;
  // Dividing the space avoids multiplying the count, which could wrap: 0x80000001 items of 2 bytes
  // would come out as 2 in 32 bits.
  if (count > (bytes - kEnumHeader) / size) return ContainerRead::kBadValue;
  // An empty enumeration has no item for the indexes to name, so they are not checked and the
  // result is an empty list.
  if (count > 0 && (c->CurrentIndex >= count || c->DefaultIndex >= count)) return ContainerRead::kBadValue;
  // Stops at the limit without an error, and 4-byte items are cut to their low 16 bits.
  for (TW_UINT32 i = 0; i < count && items.size() < limit; ++i)
    items.push_back(static_cast<TW_UINT16>(ReadItem(c->ItemList + i * size, size)));
  return ContainerRead::kOk;
}
