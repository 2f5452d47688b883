// Drawing a document through the GDI layer's application API onto a
// printer's device context: text laid out with the font engine in pages
// (a monospaced font, long lines wrapped, form feeds starting pages), an
// image scaled to fit the page, or the test page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents.h"
#include "win/gdi.h"

namespace mfplp {

// The document in pages for `dc`: for text, each page's lines; every other
// kind is one page.
struct Pages {
  std::vector<std::vector<std::string>> text;
  int count = 0;
};
Pages LayOut(HDC dc, const Document& document);

// Draws the pages `selected` takes (page numbers from 1) between StartDoc
// and EndDoc, calling `progress(done, total)` after each; the number drawn,
// or -1 when the GDI layer or the driver refused a page.
int DrawPages(HDC dc, const Document& document, const Pages& pages, const std::function<bool(int)>& selected,
              const std::string& printerName, const std::function<void(int, int)>& progress);

}  // namespace mfplp
