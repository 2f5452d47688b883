// A quarter turn of the raw image, fed in chunks of raw lines in the order
// the device sent them. Right 90: the first line becomes the rightmost
// column, pixel j of a line row j. Left 90: the first line becomes the
// leftmost column, pixel j row (pixels - 1 - j). 1-bit lines are turned
// eight at a time into byte columns; a right turn puts blank lines first
// so that the real ones fill whole bytes, which leaves the padding past
// the last real column.
#pragma once

#include <vector>

#include "win/memory.h"
#include "win/types.h"

class ImageRotation {
 public:
  ImageRotation() = default;
  ~ImageRotation();
  ImageRotation(const ImageRotation&) = delete;
  ImageRotation& operator=(const ImageRotation&) = delete;

  // Allocates the turned image for `totalLines` raw lines of `lineBytes`
  // bytes at `bits` per pixel (24, 8 or 1); false when memory fails.
  bool Start(DWORD lineBytes, DWORD totalLines, DWORD bits, bool right);

  // The next `count` raw lines (colour lines as interleaved pixels).
  void Feed(const BYTE* lines, DWORD count);
  // The same for 24-bit lines as the device sends them: three planes (red,
  // green, blue), each a third of the line, interleaved as the pixels are
  // placed.
  void FeedPlanes(const BYTE* lines, DWORD count);

  // The turned image, rows of RowBytes() each; for a left turn from the
  // first row that holds a pixel of the image (`imagePixels` of a line
  // are image, the rest of each raw line padding).
  const BYTE* Rows(DWORD imagePixels) const;
  DWORD RowBytes() const { return rowBytes_; }

 private:
  void FeedGroup(const BYTE* group);  // eight 1-bit lines
  // Places `count` 8- or 24-bit lines whose pixel j has its channel k at
  // j * pixelStride + k * channelStride of the line.
  void Place(const BYTE* lines, DWORD count, size_t pixelStride, size_t channelStride);

  HGLOBAL block_ = nullptr;
  BYTE* data_ = nullptr;
  DWORD lineBytes_ = 0, totalLines_ = 0, bits_ = 0;
  bool right_ = true;
  DWORD rowBytes_ = 0;       // bytes of one turned row
  DWORD rows_ = 0;           // turned rows (pixels of a raw line)
  DWORD column_ = 0;         // lines placed so far (pixel or byte columns)
  DWORD fed_ = 0;            // raw lines fed so far
  std::vector<BYTE> group_;  // 1-bit lines waiting for a group of eight
  DWORD grouped_ = 0;
};
