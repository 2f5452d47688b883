// The order of a booklet's pages on its sides.
#include "booklet.h"

#include <cstring>
#include <utility>

#include "composed_side.h"

namespace imgraster {

std::vector<std::array<int, 2>> BookletSides(int pages, bool boundRight) {
  std::vector<std::array<int, 2>> sides;
  if (pages <= 0) return sides;
  const int sheets = (pages + 3) / 4, p = 4 * sheets;
  // Page numbers from 1; those beyond the run are empty cells.
  auto index = [&](int number) { return number <= pages ? number - 1 : -1; };
  // Five pages take 2 sheets, so p is 8 and the sides are {-1, 0}, {1, -1}, {-1, 2}, {3, 4}.
  for (int k = 1; k <= sheets; ++k) {
    std::array<int, 2> front{index(p - 2 * k + 2), index(2 * k - 1)};
    std::array<int, 2> back{index(2 * k), index(p - 2 * k + 1)};
    if (boundRight) std::swap(front[0], front[1]), std::swap(back[0], back[1]);
    sides.push_back(front);
    sides.push_back(back);
  }
  return sides;
}

bool BookletRun::IsBookletPage(const metstream::MetJobHeader& job, const metstream::MetPageHeader& page) {
  return (job.flags & kJobBookletFlag) && page.pagesPerSheet == 2;
}

bool BookletRun::Joins(const metstream::MetPageHeader& page) const {
  if (pages_.empty()) return true;
  const metstream::MetPageHeader& first = pages_.front().header;
  // The copy takes the first page's bin and media because SameComposedSide compares both; a page
  // flagged kPageSheetClosed is still refused.
  metstream::MetPageHeader next = page;
  next.bin = first.bin;
  std::memcpy(next.mediaType, first.mediaType, sizeof next.mediaType);
  return SameComposedSide(first, next);
}

// Joins is not checked here, so the caller has to ask it first. Pages are added in document order:
// Sides() answers positions in pages_, not `number`.
void BookletRun::Add(const metstream::MetPageHeader& page, uint64_t offset, size_t number) {
  pages_.push_back(Entry{offset, number, page});
}

std::vector<std::array<int, 2>> BookletRun::Sides() const {
  if (pages_.empty()) return {};
  // The first page's order decides the binding of the whole run, as Joins admits only pages with
  // an equal one.
  return BookletSides(static_cast<int>(pages_.size()), pages_.front().header.pageOrder != 0);
}

}  // namespace imgraster
