// The handle table for 32-bit pointer slots.
//
// A record with a fixed byte layout keeps a 32-bit field where the original
// stored a far pointer. On a 64-bit build an address does not fit, so the
// field holds a slot number from this table instead: register the pointer,
// store the number, resolve the number where the pointer is needed.
//
// 0 is the null slot. Numbers are never 0, count upwards from a random
// start and come back only after 2^32 - 1 registrations, so a number read
// from a stored record, another process or a released slot resolves to null
// rather than to somebody else's object. (Records read back from storage
// should still clear their slots: that is the reader's job.)
//
// Thread-safe; resolving takes only a shared lock.
#pragma once

#include <typeinfo>

#include "win/types.h"

namespace mfp {

// A new slot for p (0 for a null pointer). The same pointer registered
// twice gets two independent slots.
DWORD RegisterSlot(void* p);

// The pointer behind a slot; null for 0 and for unknown or released numbers.
void* ResolveSlot(DWORD slot);

// Points a live slot at another address (a block that moved). False for an
// unknown number.
bool RebindSlot(DWORD slot, void* p);

// Forgets a slot. True for 0 (nothing to release); false for an unknown or
// already released number.
bool ReleaseSlot(DWORD slot);

// Live slots (leak checks in tests).
size_t LiveSlotCount();

// Typed slots remember the type they were registered with; ResolveSlotAs<T>
// answers null unless the slot was registered by RegisterTypedSlot<T>, so a
// slot that names some other kind of object is never cast to T.
DWORD RegisterSlotOfType(void* p, const std::type_info& type);
void* ResolveSlotOfType(DWORD slot, const std::type_info& type);

template <class T>
DWORD RegisterTypedSlot(T* p) {
  return RegisterSlotOfType(const_cast<void*>(static_cast<const volatile void*>(p)), typeid(T));
}

template <class T>
T* ResolveSlotAs(DWORD slot) {
  return static_cast<T*>(ResolveSlotOfType(slot, typeid(T)));
}

}  // namespace mfp
