// Raw exception data of the printer build's tests: picture-watermark styles
// (type 6), each with one block of the pages it is printed on.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ui16/devmode.h"
#include "ui16/exception_data.h"

namespace stylestest {

struct PictureStyle {
  std::string file;  // the watermark file the style names
  BYTE over;         // bOver: over the page's content
  BYTE alpha;        // bAlpha
  std::vector<WORD> pages;
};

// Puts `styles` into the exception data of `r`, style i with block i.
inline void PictureStyles(QLDEVMODE& r, const std::vector<PictureStyle>& styles) {
  BYTE* d = r.gui.gui_info.ExceptionData;
  std::memset(d, 0, QL_EXCEPTIONDATA_SIZE);
  d[0] = d[1] = BYTE(styles.size());
  int pos = 2;
  for (const PictureStyle& s : styles) {
    const int size = 26 + int(s.file.size());
    d[pos] = BYTE(size);
    d[pos + 2] = EXCEPTION_TYPE_PICTURE;
    d[pos + 3] = EXCEPTION_USAGE_LISTED;
    d[pos + 4] = s.over;
    d[pos + 24] = s.alpha;
    std::memcpy(d + pos + 25, s.file.c_str(), s.file.size() + 1);
    pos += size;
  }
  for (size_t b = 0; b < styles.size(); ++b) {
    const std::vector<WORD>& pages = styles[b].pages;
    d[pos] = BYTE(b);
    d[pos + 1] = BYTE(pages.size());
    for (size_t k = 0; k < pages.size(); ++k) std::memcpy(d + pos + 2 + 2 * k, &pages[k], 2);
    pos += 2 + 2 * int(pages.size());
  }
  r.gui.sExceptionInfoOffset = QL_EXCEPTIONINFO_OFFSET;
}

}  // namespace stylestest
