// The engine's objects behind its 32-bit handles, and the helpers every
// call uses to turn a handle back into its object.
#pragma once

#include <vector>

#include "engines/engine_api.h"
#include "win/handles.h"

namespace eng {

// A screen: a threshold matrix tiled over the page. A pixel gets ink when
// its ink amount (0-255) is above the threshold of its cell.
struct Screen {
  WORD id = 0;  // 0 gray, 1 cyan, 2 magenta, 3 yellow, 4 black
  WORD width = 0;
  WORD height = 0;
  std::vector<BYTE> thresholds;  // width * height, row by row
};

struct HalftoneSet {
  std::vector<Screen> planes;  // empty until loaded: 1 (gray) or 4 (colour)
};

struct ColourManager {
  int unused = 0;
};

template <class T>
T* Resolve(DWORD handle) {
  return mfp::ResolveSlotAs<T>(handle);
}

// Registers a new object; 0 (and nothing kept) when it cannot be had.
template <class T>
DWORD Adopt(T* object) {
  if (!object) return 0;
  DWORD handle = mfp::RegisterTypedSlot(object);
  if (!handle) delete object;
  return handle;
}

// Forgets and deletes the object behind a handle; false for a bad handle.
template <class T>
bool Drop(DWORD handle) {
  T* object = Resolve<T>(handle);
  if (!object) return false;
  mfp::ReleaseSlot(handle);
  delete object;
  return true;
}

// True when an image description is usable: sizes in range, rows that hold
// `width` pixels and a pixel pointer when there is anything to read.
bool ValidImage(const EngImage* image, DWORD bitsPerPixel);

}  // namespace eng
