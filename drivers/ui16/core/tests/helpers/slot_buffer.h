// A buffer of the driver's, as the job records pass it: registered in the
// platform handle table, the record holding its slot number.
#pragma once

#include <vector>

#include "win/handles.h"
#include "win/types.h"

namespace jobtest {

// A buffer of the driver's registered as a slot, as the driver passes its
// buffers inside the job records.
struct SlotBuffer {
  std::vector<BYTE> bytes;
  DWORD slot = 0;
  explicit SlotBuffer(size_t size) : bytes(size) { slot = mfp::RegisterSlot(bytes.data()); }
  ~SlotBuffer() { mfp::ReleaseSlot(slot); }
  SlotBuffer(const SlotBuffer&) = delete;
  SlotBuffer& operator=(const SlotBuffer&) = delete;
  void Resize(size_t size) {
    bytes.resize(size);
    mfp::RebindSlot(slot, bytes.data());
  }
  template <class T>
  T* As() {
    return reinterpret_cast<T*>(bytes.data());
  }
};

}  // namespace jobtest
