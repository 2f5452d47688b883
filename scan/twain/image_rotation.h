// A quarter turn of the raw image, made a band of turned rows at a time
// from the raw lines where they lie (the raw file's view), so that no
// turned copy of the whole image is ever held. Right 90: the first line
// becomes the rightmost column, pixel j of a line row j. Left 90: the
// first line becomes the leftmost column, pixel j row (pixels - 1 - j).
// 1-bit lines are turned eight at a time into byte columns; a right turn
// puts blank lines first so that the real ones fill whole bytes, which
// leaves the padding past the last real column.
#pragma once

#include "win/types.h"

class ImageRotation {
 public:
  // Turns the `totalLines` raw lines of `lineBytes` bytes at `raw` (`bits`
  // per pixel: 24, 8 or 1), which must stay while rows are turned. 24-bit
  // lines come as interleaved pixels, or with `planes` as the device sends
  // them: three planes (red, green, blue), each a third of the line.
  // False for an empty image.
  bool Start(const BYTE* raw, DWORD lineBytes, DWORD totalLines, DWORD bits, bool right, bool planes);

  // Turned rows [first, first + count) into `out`, RowBytes() apart; with
  // `parts`, only part `part` of that work, the parts turned at once on
  // threads of their own together making the rows. 8- and 24-bit parts
  // each take a run of the raw lines into every row (longer runs of each
  // raw line read, which the processor fetches best); 1-bit parts take a
  // run of the rows.
  void TurnRows(DWORD first, DWORD count, BYTE* out, unsigned part = 0, unsigned parts = 1) const;

  DWORD RowBytes() const { return rowBytes_; }
  DWORD RowCount() const { return rows_; }
  // The first turned row that holds a pixel of the image (`imagePixels`
  // of each raw line are image, the rest padding, which a left turn puts
  // first).
  DWORD FirstImageRow(DWORD imagePixels) const { return right_ || imagePixels >= rows_ ? 0 : rows_ - imagePixels; }

 private:
  void TurnBits(DWORD first, DWORD count, BYTE* out) const;
  // Pixel j of a line has its channel k at j * pixelStride + k * channelStride;
  // the bands of raw lines [bandFirst, bandEnd) are turned.
  void TurnPixels(DWORD first, DWORD count, BYTE* out, size_t pixelStride, size_t channelStride, DWORD bandFirst,
                  DWORD bandEnd) const;

  const BYTE* raw_ = nullptr;
  DWORD lineBytes_ = 0, totalLines_ = 0, bits_ = 0;
  bool right_ = true, planes_ = false;
  DWORD rowBytes_ = 0;  // bytes of one turned row
  DWORD rows_ = 0;      // turned rows (pixels of a raw line)
};
