// The fax build's papers: its fax list of five standard papers (named by
// the language module), the fax page as the size of Letter, Legal and A4,
// custom sizes from 257.
#include "ui16/build_hooks.h"
#include "ui16/stored_values.h"

namespace {

const int kStringCustomSize = 3907;  // "Custom size" in the language module

}  // namespace

std::vector<SHORT> BuildStandardPapers(const PRNINFO* info) {
  std::vector<SHORT> papers;
  for (int i = 0; i < ZRB_Size_count; ++i)
    if (PaperBit(info->bPaper, int(ZRB_Size_table[i].lValue))) papers.push_back(SHORT(ZRB_Size_table[i].lValue));
  return papers;
}

std::vector<SHORT> BuildMediaReadyPapers(const PRNINFO*) {
  // The whole fax list, whatever the model.
  std::vector<SHORT> papers;
  for (int i = 0; i < ZRB_Size_count; ++i) papers.push_back(SHORT(ZRB_Size_table[i].lValue));
  return papers;
}

int BuildPaperNameId(SHORT paper) {
  for (int i = 0; i < ZRB_Size_count; ++i)
    if (ZRB_Size_table[i].lValue == paper) return ZRB_Size_table[i].sIds;
  return 0;
}

int BuildUserSizeNameId() { return kStringCustomSize; }
const StandardSize& BuildPaperSize(int paper) { return StandardPaper(paper); }
SHORT BuildCustomPaperFirst() { return CUSTOM_PAPER_FIRST; }

SHORT BuildDimensions(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT* width, SHORT* length) {
  return GetDimensions(printer, info, paper, width, length);
}
