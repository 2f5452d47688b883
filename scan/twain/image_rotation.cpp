// The quarter turns of the raw image.
#include "image_rotation.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "turn_tiles.h"

namespace {

// Room the turned image is given beyond its rows.
constexpr SIZE_T kSlack = 65536;

// The turn writes across the whole image at once: in pages of 2 MB it
// takes a few hundred page faults and TLB entries instead of tens of
// thousands. Only the whole large pages inside the block are advised; a
// kernel without them ignores the advice.
void AdviseLargePages(BYTE* data, SIZE_T size) {
  constexpr uintptr_t kLarge = 2 << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kLarge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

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
  if (data_) AdviseLargePages(data_, size);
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
  // The samples of lines [l0, l1) of the band for pixels [j0, j1), one at a time.
  auto plain = [&](const BYTE* band, size_t start, DWORD l0, DWORD l1, DWORD j0, DWORD j1) {
    for (DWORD j = j0; j < j1; ++j) {
      const DWORD r = right ? j : rows - 1 - j;
      BYTE* out = data_ + r * rowBytes + start + l0 * step;
      const BYTE* in = band + l0 * lineBytes + j * pixelStride;
      if (pixel == 3) {
        for (DWORD l = l0; l < l1; ++l, in += lineBytes, out += step) {
          out[0] = in[0];
          out[1] = in[c1];
          out[2] = in[c2];
        }
      } else {
        for (DWORD l = l0; l < l1; ++l, in += lineBytes, out += step) out[0] = in[0];
      }
    }
  };
  // Whole tiles of 16 x 16 go through the vector registers: 8-bit lines, or
  // 24-bit ones as planes.
  const bool tiles = pixel == 1 || (channelStride > 1 && TurnTile24Available());
  const ptrdiff_t rowStep = right ? static_cast<ptrdiff_t>(rowBytes) : -static_cast<ptrdiff_t>(rowBytes);
  for (DWORD first = 0; first < count; first += kBand) {
    const DWORD band = std::min(kBand, count - first);
    const DWORD c = column + first;
    const size_t start = (right ? totalLines - 1 - c : c) * pixel;
    const BYTE* in = lines + first * lineBytes;
    const DWORD tiledLines = tiles ? band / kTurnTile * kTurnTile : 0;
    for (DWORD tile = 0; tile < rows; tile += kTile) {
      const DWORD end = std::min(rows, tile + kTile);
      const DWORD tiledEnd = tiledLines ? tile + (end - tile) / kTurnTile * kTurnTile : tile;
      for (DWORD l = 0; l < tiledLines; l += kTurnTile) {
        // The run of lines l .. l + 15 in a row begins at its leftmost one.
        const size_t run = right ? start - (l + kTurnTile - 1) * pixel : start + l * pixel;
        for (DWORD j = tile; j < tiledEnd; j += kTurnTile) {
          BYTE* out = data_ + (right ? j : rows - 1 - j) * rowBytes + run;
          const BYTE* from = in + l * lineBytes + j * pixelStride;
          if (pixel == 1)
            TurnTile8(from, lineBytes, right, out, rowStep);
          else
            TurnTile24(from, lineBytes, channelStride, right, out, rowStep);
        }
      }
      plain(in, start, 0, tiledLines, tiledEnd, end);
      plain(in, start, tiledLines, band, tile, end);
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
