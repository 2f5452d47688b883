// The printer build's papers: every standard paper of the model's paper set
// at its true size (named by the language module at 120 + the paper
// number), the model's own papers, and custom sizes numbered from 448.
#include "ui16/build_hooks.h"
#include "ui16/stored_values.h"
#include "ui16/user_locale.h"
#include "win/windowsx.h"

namespace {

const SHORT kCustomFirst = 448;
const int kPaperNameBase = 120;  // string 120 + n names standard paper n
const int kStringUserSize = 2117;

// Letter, Legal and A4 as they are (the shared table holds the fax page).
const StandardSize kLetter = {2159, 2794, 0, 0};
const StandardSize kLegal = {2159, 3556, 0, 0};
const StandardSize kA4 = {2100, 2970, 1, 0};

}  // namespace

std::vector<SHORT> BuildStandardPapers(const PRNINFO* info) {
  std::vector<SHORT> papers;
  for (int n = 1; n < STANDARD_PAPER_COUNT; ++n)
    if (PaperBit(info->bPaper, n)) papers.push_back(SHORT(n));
  return papers;
}

std::vector<SHORT> BuildMediaReadyPapers(const PRNINFO* info) {
  return info != nullptr ? BuildStandardPapers(info) : std::vector<SHORT>{};
}

int BuildPaperNameId(SHORT paper) {
  return paper >= 1 && paper < STANDARD_PAPER_COUNT ? kPaperNameBase + paper : 0;
}

int BuildUserSizeNameId() { return kStringUserSize; }

const StandardSize& BuildPaperSize(int paper) {
  switch (paper) {
    case DMPAPER_LETTER: return kLetter;
    case DMPAPER_LEGAL: return kLegal;
    case DMPAPER_A4: return kA4;
    default: return StandardPaper(paper);
  }
}

SHORT BuildCustomPaperFirst() { return kCustomFirst; }

SHORT BuildDimensions(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT* width, SHORT* length) {
  // Numbers that name no paper of this build stand for the locale's default.
  if (paper < 0 || (paper >= STANDARD_PAPER_COUNT && paper <= DMPAPER_USER) || (paper > DMPAPER_USER && info == nullptr))
    paper = GetDefaultPaper();
  const StandardSize* size = nullptr;
  if (paper < DMPAPER_USER) size = &BuildPaperSize(paper);

  if (size == nullptr && paper >= kCustomFirst && printer != nullptr) {
    LPSIZE_INFO sizes = nullptr;
    const int n = GetCustomSizes(printer, info, &sizes);
    const bool found = paper - kCustomFirst < n;
    if (found) {
      *width = SHORT(sizes[paper - kCustomFirst].lWidth / 10);
      *length = SHORT(sizes[paper - kCustomFirst].lLength / 10);
    }
    const SHORT metric = found ? sizes[paper - kCustomFirst].bMetric : 0;
    GlobalFreePtr(sizes);
    if (found) return metric;
  }
  if (size == nullptr && info != nullptr)
    for (int i = 0; i < info->nPaperSize; ++i)
      if (info->lpPaperSize[i].sPrnPaper == paper) {
        *width = info->lpPaperSize[i].sWidth;
        *length = info->lpPaperSize[i].sLength;
        return info->lpPaperSize[i].sMetric;
      }
  if (size == nullptr) size = &BuildPaperSize(GetDefaultPaper());
  *width = size->x;
  *length = size->y;
  return size->metric;
}
