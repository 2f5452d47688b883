// The quarter turns of the raw image.
#include "image_rotation.h"

#include <algorithm>
#include <cstring>

namespace {

// Room the turned image is given beyond its rows.
constexpr SIZE_T kSlack = 65536;

}  // namespace

ImageRotation::~ImageRotation() {
  if (!block_) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

bool ImageRotation::Start(DWORD lineBytes, DWORD totalLines, DWORD bits, bool right) {
  lineBytes_ = lineBytes;
  totalLines_ = totalLines;
  bits_ = bits;
  right_ = right;
  column_ = fed_ = grouped_ = 0;
  if (lineBytes == 0 || totalLines == 0) return false;
  SIZE_T size;
  if (bits == 1) {
    rowBytes_ = (totalLines + 7) / 8;
    rows_ = lineBytes * 8;
    size = static_cast<SIZE_T>(rowBytes_) * rows_ + kSlack;
    group_.assign(8 * static_cast<size_t>(lineBytes), 0);
    // A right turn starts with the blank lines that make whole bytes.
    if (right) grouped_ = (8 - totalLines % 8) % 8;
  } else {
    const DWORD pixel = bits / 8;
    rowBytes_ = totalLines * pixel;
    rows_ = lineBytes / pixel;
    size = static_cast<SIZE_T>(lineBytes) * totalLines + kSlack;
  }
  block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  data_ = block_ ? static_cast<BYTE*>(GlobalLock(block_)) : nullptr;
  return data_ != nullptr;
}

void ImageRotation::Feed(const BYTE* lines, DWORD count) {
  if (!data_) return;
  if (count > totalLines_ - fed_) count = totalLines_ - fed_;
  if (bits_ == 1) {
    for (DWORD l = 0; l < count; ++l) {
      std::memcpy(group_.data() + static_cast<size_t>(grouped_) * lineBytes_,
                  lines + static_cast<size_t>(l) * lineBytes_, lineBytes_);
      if (++grouped_ == 8) FeedGroup(group_.data());
    }
    fed_ += count;
    if (fed_ == totalLines_ && grouped_ > 0) {
      // The last lines of a left turn, completed with blank ones.
      std::memset(group_.data() + static_cast<size_t>(grouped_) * lineBytes_, 0,
                  static_cast<size_t>(8 - grouped_) * lineBytes_);
      FeedGroup(group_.data());
    }
    return;
  }
  Place(lines, count, bits_ / 8, 1);
}

void ImageRotation::FeedPlanes(const BYTE* lines, DWORD count) {
  if (!data_ || bits_ != 24) return;
  if (count > totalLines_ - fed_) count = totalLines_ - fed_;
  Place(lines, count, 1, rows_);
}

void ImageRotation::Place(const BYTE* lines, DWORD count, size_t pixelStride, size_t channelStride) {
  // In tiles of kBand lines by kTile pixels, whose raw samples and turned
  // rows both stay in the cache; each turned row takes a run of the band's
  // pixels. (Locals: the byte stores would make the compiler read the
  // members again for every pixel.)
  constexpr DWORD kBand = 64, kTile = 256;
  const size_t pixel = bits_ / 8, lineBytes = lineBytes_, rowBytes = rowBytes_;
  const DWORD rows = rows_, totalLines = totalLines_, column = column_;
  const bool right = right_;
  // A right turn fills each row from its end.
  const ptrdiff_t step = right ? -static_cast<ptrdiff_t>(pixel) : static_cast<ptrdiff_t>(pixel);
  const size_t c1 = channelStride, c2 = 2 * channelStride;
  for (DWORD first = 0; first < count; first += kBand) {
    const DWORD band = std::min(kBand, count - first);
    const DWORD c = column + first;
    const size_t start = (right ? totalLines - 1 - c : c) * pixel;
    for (DWORD tile = 0; tile < rows; tile += kTile) {
      const DWORD end = std::min(rows, tile + kTile);
      for (DWORD j = tile; j < end; ++j) {
        const DWORD r = right ? j : rows - 1 - j;
        BYTE* out = data_ + r * rowBytes + start;
        const BYTE* in = lines + first * lineBytes + j * pixelStride;
        if (pixel == 3) {
          for (DWORD l = 0; l < band; ++l, in += lineBytes, out += step) {
            out[0] = in[0];
            out[1] = in[c1];
            out[2] = in[c2];
          }
        } else {
          for (DWORD l = 0; l < band; ++l, in += lineBytes, out += step) out[0] = in[0];
        }
      }
    }
  }
  column_ += count;
  fed_ += count;
}

void ImageRotation::FeedGroup(const BYTE* group) {
  const DWORD column = right_ ? rowBytes_ - 1 - column_ : column_;
  for (DWORD x = 0; x < lineBytes_; ++x) {
    BYTE b[8];
    for (int l = 0; l < 8; ++l) b[l] = group[static_cast<size_t>(l) * lineBytes_ + x];
    for (int k = 0; k < 8; ++k) {
      BYTE out = 0;
      for (int l = 0; l < 8; ++l) {
        const BYTE bit = (b[l] >> (7 - k)) & 1;
        out |= static_cast<BYTE>(bit << (right_ ? l : 7 - l));
      }
      const DWORD pixelIndex = 8 * x + k;
      const DWORD r = right_ ? pixelIndex : rows_ - 1 - pixelIndex;
      data_[static_cast<size_t>(r) * rowBytes_ + column] = out;
    }
  }
  ++column_;
  grouped_ = 0;
}

const BYTE* ImageRotation::Rows(DWORD imagePixels) const {
  if (!data_ || right_ || imagePixels >= rows_) return data_;
  return data_ + static_cast<size_t>(rows_ - imagePixels) * rowBytes_;
}
