// The sharpness filter over blocks of lines.
#include "sharpen_lines.h"

#include <algorithm>
#include <cstring>

#include "parallel_parts.h"
#include "pixel_lines.h"

namespace {

using GrayFilter = void (*)(BYTE*, const BYTE*, WORD, WORD);
using ChannelFilter = void (*)(BYTE*, const BYTE*, WORD, WORD, WORD);

// The gray filter and the one over all channels of colour pixels.
struct FilterPair {
  int sharp;
  GrayFilter gray;
  ChannelFilter pixels;
};

const FilterPair kFilters[] = {
    {1, SharpenLowGray, SharpenLowPixels},   {2, SharpenMidGray, SharpenMidPixels},
    {3, SharpenHighGray, SharpenHighPixels}, {-1, SmoothLowGray, SmoothLowPixels},
    {-2, SmoothHighGray, SmoothHighPixels},
};

const FilterPair* FindFilter(int sharp) {
  for (const FilterPair& f : kFilters)
    if (f.sharp == sharp) return &f;
  return nullptr;
}

// Lines filtered per pass: the chunk and its two neighbours fit 64 KB.
constexpr size_t kChunkBytes = 65535;

}  // namespace

bool SharpFilterExists(int sharp) { return FindFilter(sharp) != nullptr; }

LineSharpener::LineSharpener(int sharp, unsigned pixels, bool color, size_t lineBytes)
    : sharp_(sharp), pixels_(pixels), color_(color), lineBytes_(lineBytes) {
  const size_t used = color ? 3 * static_cast<size_t>(pixels) : pixels;
  if (!FindFilter(sharp) || pixels < 3 || lineBytes < used || lineBytes > 0xFFFF) return;
  chunkLines_ = static_cast<unsigned>(std::max<size_t>(1, kChunkBytes / lineBytes));
  above_.resize(lineBytes);
  active_ = true;
}

void LineSharpener::Run(BYTE* destination, const BYTE* source, unsigned rows, bool apart) const {
  const FilterPair* f = FindFilter(sharp_);
  const WORD lines = static_cast<WORD>(rows + 2);
  // The gray routines take the row stride as their sample count.
  const WORD width = static_cast<WORD>(color_ ? pixels_ : lineBytes_), stride = static_cast<WORD>(lineBytes_);
  if (apart)
    ::FilterApart(sharp_, color_, destination, source, lines, width, stride);
  else if (color_)
    f->pixels(destination, source, lines, width, stride);
  else
    f->gray(destination, source, lines, width);
}

void LineSharpener::RunApart(BYTE* out, const BYTE* lines, unsigned line, unsigned rows, unsigned count, bool first,
                             bool last, BYTE* scratch) const {
  const size_t n = lineBytes_;
  const BYTE* self = lines + line * n;
  if ((first && line == 0) || (last && line + rows == count)) {
    // A line of the image's edge: itself stands in for the missing
    // neighbour (one line at a time).
    std::memcpy(scratch, first && line == 0 ? self : self - n, n);
    std::memcpy(scratch + n, self, n);
    std::memcpy(scratch + 2 * n, last && line + 1 == count ? self : self + n, n);
    Run(out + line * n, scratch, 1, true);
  } else {
    Run(out + line * n, self - n, rows, true);
  }
  // The edge columns the filter does not write (and any padding past the
  // pixels) stay as they are.
  const size_t step = color_ ? 3 : 1, inner = (color_ ? pixels_ : n) - 1;
  for (unsigned r = line; r < line + rows; ++r) {
    std::memcpy(out + r * n, lines + r * n, step);
    std::memcpy(out + r * n + inner * step, lines + r * n + inner * step, n - inner * step);
  }
}

void LineSharpener::FilterApart(const BYTE* lines, unsigned count, BYTE* out, bool first, bool last, unsigned parts,
                                const DoneLines& done) {
  if (!active_ || count == 0) return;
  parts = std::clamp(parts, 1u, count);
  if (scratch_.size() < parts) scratch_.resize(parts);
  for (unsigned k = 0; k < parts; ++k) scratch_[k].resize(3 * lineBytes_);
  RunParts(parts, [&](unsigned k) {
    const unsigned start = PartStart(count, parts, k), end = PartStart(count, parts, k + 1);
    BYTE* scratch = scratch_[k].data();
    for (unsigned line = start; line < end;) {
      // A run in the cache, its edge lines of the image one at a time.
      unsigned rows = std::min(chunkLines_, end - line);
      if (first && line == 0) rows = 1;
      if (last && line + rows == count && rows > 1) --rows;
      RunApart(out, lines, line, rows, count, first, last, scratch);
      if (done) done(out + line * lineBytes_, rows);
      line += rows;
    }
  });
}

void LineSharpener::FilterRun(BYTE* lines, unsigned count, const BYTE* above, const BYTE* below, BYTE* scratch,
                              const DoneLines& done) const {
  const size_t n = lineBytes_;
  std::memcpy(scratch, above ? above : lines, n);
  unsigned previous = 0;
  for (unsigned start = 0; start < count; start += chunkLines_) {
    const unsigned rows = std::min(chunkLines_, count - start);
    BYTE* chunk = lines + start * n;
    // The previous chunk's last line, still unfiltered in the scratch.
    if (previous) std::memcpy(scratch, scratch + previous * n, n);
    std::memcpy(scratch + n, chunk, rows * n);
    const BYTE* next = start + rows < count ? chunk + rows * n : below ? below : chunk + (rows - 1) * n;
    std::memcpy(scratch + (rows + 1) * n, next, n);
    Run(chunk, scratch, rows);
    // The chunk's unfiltered lines are in the scratch now, so its filtered
    // ones may change.
    if (done) done(chunk, rows);
    previous = rows;
  }
}

void LineSharpener::Filter(BYTE* lines, unsigned count, const BYTE* below, unsigned parts, const DoneLines& done) {
  if (!active_ || count == 0) return;
  const size_t n = lineBytes_;
  parts = std::clamp(parts, 1u, count);
  // Every part's neighbouring lines are copied before any line is filtered.
  std::vector<BYTE> edges(2 * static_cast<size_t>(parts) * n);
  std::vector<const BYTE*> aboves(parts), belows(parts);
  for (unsigned k = 0; k < parts; ++k) {
    const unsigned start = PartStart(count, parts, k), end = PartStart(count, parts, k + 1);
    BYTE* up = edges.data() + 2 * k * n;
    BYTE* down = up + n;
    if (k > 0 || !first_) {
      std::memcpy(up, k > 0 ? lines + (start - 1) * n : above_.data(), n);
      aboves[k] = up;
    }
    if (k + 1 < parts) {
      std::memcpy(down, lines + end * n, n);
      belows[k] = down;
    } else {
      belows[k] = below;
    }
  }
  std::memcpy(above_.data(), lines + (count - 1) * n, n);
  first_ = false;
  if (scratch_.size() < parts) scratch_.resize(parts);
  for (unsigned k = 0; k < parts; ++k) scratch_[k].resize((chunkLines_ + 2) * n);
  RunParts(parts, [&](unsigned k) {
    const unsigned start = PartStart(count, parts, k), end = PartStart(count, parts, k + 1);
    FilterRun(lines + start * n, end - start, aboves[k], belows[k], scratch_[k].data(), done);
  });
}

void SharpenImage(BYTE* pixels, unsigned width, unsigned height, size_t rowBytes, bool color, int sharp) {
  LineSharpener sharpener(sharp, width, color, rowBytes);
  sharpener.Filter(pixels, height, nullptr);
}
