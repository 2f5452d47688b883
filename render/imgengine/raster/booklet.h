// A booklet: pages printed two to a side so that the sheets, laid on one
// another, folded in the middle and stitched, read in order. A run of n
// pages takes s = ceil(n / 4) sheets; with p = 4s, sheet k (from 1) holds
// pages p - 2k + 2 and 2k - 1 on its front (left, right) and 2k and
// p - 2k + 1 on its back; the pages beyond n are empty. A book bound on
// the right (a non-zero page order) has each side's two pages swapped.
//
// The pages of a run may come from other bins or media (a cover's): the
// driver chose them side by side in document order (its sheets), so the
// booklet's sides are fed in the order they print as those sides were:
// side j as the page that began side j of the pages in document order
// (page 2j + 1, or the last). A printed cover's sheet is thus the
// outermost one.
//
// The engine needs the whole run before its first side, so a run keeps
// only where each of its pages is in the stream and its header; its sides
// re-read them (see ComposeBooklet in side.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "metstream/records.h"

namespace imgraster {

constexpr uint32_t kJobBookletFlag = 0x2;  // of the job header

// The sides of a booklet of `pages` pages in printing order (front, back,
// front ...): the indexes of the pages in the left and right cell of each,
// -1 for an empty cell.
std::vector<std::array<int, 2>> BookletSides(int pages, bool boundRight);

class BookletRun {
 public:
  struct Entry {
    uint64_t offset;  // of its page header
    size_t number;    // in the job
    metstream::MetPageHeader header;
  };

  // Whether the page is a booklet page of the job (two to a side, the job
  // printed as a booklet).
  static bool IsBookletPage(const metstream::MetJobHeader& job, const metstream::MetPageHeader& page);
  // Whether the page may join the run: the run is empty or the page goes
  // on sides like the run's first page, but for its bin and media.
  bool Joins(const metstream::MetPageHeader& page) const;
  void Add(const metstream::MetPageHeader& page, uint64_t offset, size_t number);
  void Clear() { pages_.clear(); }

  bool empty() const { return pages_.empty(); }
  const std::vector<Entry>& pages() const { return pages_; }
  std::vector<std::array<int, 2>> Sides() const;
  // The header that lays out side `side` of Sides() and feeds its sheet.
  const metstream::MetPageHeader& SideHeader(size_t side) const {
    return pages_[std::min(2 * side, pages_.size() - 1)].header;
  }

 private:
  std::vector<Entry> pages_;
};

}  // namespace imgraster
