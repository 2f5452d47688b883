// The quarter turns of the raw image, band by band.
#include "image_rotation.h"

#include <algorithm>
#include <cstring>

#include "parallel_parts.h"
#include "turn_tiles.h"

namespace {

// Pixels are turned in bands of this many raw lines.
constexpr DWORD kBand = 64;

}  // namespace

bool ImageRotation::Start(const BYTE* raw, DWORD lineBytes, DWORD totalLines, DWORD bits, bool right, bool planes) {
  raw_ = raw;
  lineBytes_ = lineBytes;
  totalLines_ = totalLines;
  bits_ = bits;
  right_ = right;
  planes_ = planes && bits == 24;
  if (!raw || lineBytes == 0 || totalLines == 0) return false;
  if (bits == 1) {
    rowBytes_ = (totalLines + 7) / 8;
    rows_ = lineBytes * 8;
  } else {
    const DWORD pixel = bits / 8;
    rowBytes_ = totalLines * pixel;
    rows_ = lineBytes / pixel;
  }
  return rows_ > 0;
}

void ImageRotation::TurnRows(DWORD first, DWORD count, BYTE* out, unsigned part, unsigned parts) const {
  if (!raw_ || first >= rows_ || part >= parts) return;
  count = std::min(count, rows_ - first);
  if (bits_ == 1) {
    const DWORD from = PartStart(count, parts, part), to = PartStart(count, parts, part + 1);
    TurnBits(first + from, to - from, out + static_cast<size_t>(from) * rowBytes_);
    return;
  }
  const DWORD bands = (totalLines_ + kBand - 1) / kBand;
  const DWORD bandFirst = PartStart(bands, parts, part), bandEnd = PartStart(bands, parts, part + 1);
  if (planes_)
    TurnPixels(first, count, out, 1, rows_, bandFirst, bandEnd);
  else
    TurnPixels(first, count, out, bits_ / 8, 1, bandFirst, bandEnd);
}

void ImageRotation::TurnPixels(DWORD first, DWORD count, BYTE* out, size_t pixelStride, size_t channelStride,
                               DWORD bandFirst, DWORD bandEnd) const {
  // In tiles of kBand lines by kTile pixels, whose raw samples and turned
  // rows both stay in the cache; each turned row takes a run of the band's
  // pixels. (Locals: the byte stores would make the compiler read the
  // members again for every pixel.)
  constexpr DWORD kTile = 256;
  const size_t pixel = bits_ / 8, lineBytes = lineBytes_, rowBytes = rowBytes_;
  const DWORD rows = rows_, totalLines = totalLines_;
  const bool right = right_;
  // The pixels of a raw line that land in the rows asked for.
  const DWORD j0 = right ? first : rows - first - count, j1 = j0 + count;
  auto rowOf = [&](DWORD j) { return out + static_cast<size_t>((right ? j : rows - 1 - j) - first) * rowBytes; };
  // A right turn fills each row from its end.
  const ptrdiff_t step = right ? -static_cast<ptrdiff_t>(pixel) : static_cast<ptrdiff_t>(pixel);
  const size_t c1 = channelStride, c2 = 2 * channelStride;
  // The samples of lines [l0, l1) of the band for pixels [ja, jb), one at a time.
  auto plain = [&](const BYTE* band, size_t start, DWORD l0, DWORD l1, DWORD ja, DWORD jb) {
    for (DWORD j = ja; j < jb; ++j) {
      BYTE* to = rowOf(j) + start + l0 * step;
      const BYTE* in = band + l0 * lineBytes + j * pixelStride;
      if (pixel == 3) {
        for (DWORD l = l0; l < l1; ++l, in += lineBytes, to += step) {
          to[0] = in[0];
          to[1] = in[c1];
          to[2] = in[c2];
        }
      } else {
        for (DWORD l = l0; l < l1; ++l, in += lineBytes, to += step) to[0] = in[0];
      }
    }
  };
  // Whole tiles of 16 x 16 go through the vector registers: 8-bit lines, or
  // 24-bit ones as planes.
  const bool tiles = pixel == 1 || (channelStride > 1 && TurnTile24Available());
  const ptrdiff_t rowStep = right ? static_cast<ptrdiff_t>(rowBytes) : -static_cast<ptrdiff_t>(rowBytes);
  // The raw samples of a band of turned rows are a short run of each raw
  // line, too short for the processor to see a stream in: the runs of the
  // next band of lines are fetched while this one is turned.
  const DWORD planes = channelStride > 1 ? 3 : 1;
  const size_t run = static_cast<size_t>(count) * (channelStride > 1 ? 1 : pixel);
  auto prefetch = [&](DWORD from, DWORD to) {
    for (DWORD l = from; l < to; ++l)
      for (DWORD k = 0; k < planes; ++k) {
        const BYTE* at = raw_ + static_cast<size_t>(l) * lineBytes + k * channelStride + j0 * pixelStride;
        for (size_t b = 0; b < run; b += 64) __builtin_prefetch(at + b);
      }
  };
  const DWORD linesEnd = std::min(totalLines, bandEnd * kBand);
  for (DWORD c = bandFirst * kBand; c < linesEnd; c += kBand) {
    const DWORD band = std::min(kBand, totalLines - c);
    prefetch(c + band, std::min(linesEnd, c + band + kBand));
    const size_t start = (right ? totalLines - 1 - c : c) * pixel;
    const BYTE* in = raw_ + c * lineBytes;
    const DWORD tiledLines = tiles ? band / kTurnTile * kTurnTile : 0;
    for (DWORD tile = j0; tile < j1; tile += kTile) {
      const DWORD end = std::min(j1, tile + kTile);
      const DWORD tiledEnd = tiledLines ? tile + (end - tile) / kTurnTile * kTurnTile : tile;
      for (DWORD l = 0; l < tiledLines; l += kTurnTile) {
        // The run of lines l .. l + 15 in a row begins at its leftmost one.
        const size_t run = right ? start - (l + kTurnTile - 1) * pixel : start + l * pixel;
        for (DWORD j = tile; j < tiledEnd; j += kTurnTile) {
          const BYTE* from = in + l * lineBytes + j * pixelStride;
          if (pixel == 1)
            TurnTile8(from, lineBytes, right, rowOf(j) + run, rowStep);
          else
            TurnTile24(from, lineBytes, channelStride, right, rowOf(j) + run, rowStep);
        }
      }
      plain(in, start, 0, tiledLines, tiledEnd, end);
      plain(in, start, tiledLines, band, tile, end);
    }
  }
}

void ImageRotation::TurnBits(DWORD first, DWORD count, BYTE* out) const {
  // A right turn starts with the blank lines that make whole bytes; a left
  // turn ends with them.
  const DWORD blanks = right_ ? (8 - totalLines_ % 8) % 8 : 0;
  const DWORD p0 = right_ ? first : rows_ - first - count, p1 = p0 + count;  // pixels of a line
  for (DWORD column = 0; column < rowBytes_; ++column) {
    const BYTE* lines[8];
    for (DWORD l = 0; l < 8; ++l) {
      const long long line = static_cast<long long>(column) * 8 + l - blanks;
      lines[l] = line >= 0 && line < totalLines_ ? raw_ + static_cast<size_t>(line) * lineBytes_ : nullptr;
    }
    const DWORD at = right_ ? rowBytes_ - 1 - column : column;
    for (DWORD x = p0 / 8; x < (p1 + 7) / 8; ++x) {
      BYTE b[8];
      for (int l = 0; l < 8; ++l) b[l] = lines[l] ? lines[l][x] : 0;
      for (int k = 0; k < 8; ++k) {
        const DWORD pixelIndex = 8 * x + k;
        if (pixelIndex < p0 || pixelIndex >= p1) continue;
        BYTE v = 0;
        for (int l = 0; l < 8; ++l) v |= static_cast<BYTE>(((b[l] >> (7 - k)) & 1) << (right_ ? l : 7 - l));
        const DWORD r = right_ ? pixelIndex : rows_ - 1 - pixelIndex;
        out[static_cast<size_t>(r - first) * rowBytes_ + at] = v;
      }
    }
  }
}
