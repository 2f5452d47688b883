// Exception pages of the image-language road, and the model's scale targets.
#include "ui16/page_start.h"
#include "ui16/trace.h"

namespace {

int StyleCount(const PRINTJOB* job) {
  if (job->lpExceptionInfo == nullptr) return 0;
  const int count = job->lpExceptionInfo[0];  // bStyleCount of the record's exception data
  return count < JOB_EXCEPTION_STYLES ? count : JOB_EXCEPTION_STYLES;
}

// The next listed page of style s, when one is still to come.
bool NextListedPage(const PRINTJOB* job, int s, LONG* page) {
  const ExceptionBlock& block = job->ExceptionBlocks[s];
  const int pages = block.bPageCount < EXCEPTION_MAX_PAGES ? block.bPageCount : EXCEPTION_MAX_PAGES;
  if (job->bExceptionIndex[s] >= pages) return false;
  *page = block.wPages[job->bExceptionIndex[s]];
  return true;
}

// Whether usage `usage` of a style applies to page P: the listed page t
// (and, with `orBack`, the back of its sheet), odd or even pages.
bool Applies(int usage, bool listed, LONG t, LONG P, bool orBack, bool oddIsEven) {
  const bool odd = (P % 2) != 0;
  switch (usage) {
    case EXCEPTION_USAGE_LISTED: return listed && (P == t || (orBack && P == t + 1));
    case EXCEPTION_USAGE_ODD: return oddIsEven ? !odd : odd;
    case EXCEPTION_USAGE_EVEN: return oddIsEven ? odd : !odd;
    default: return false;
  }
}

}  // namespace

int IsExceptionPage(const PRINTJOB* job, LONG P, BOOL backSide, SHORT* hits, BYTE* wmException, BYTE* pictures) {
  int any = 0;
  for (int s = 0; s < StyleCount(job); ++s) {
    const ExceptionStyle& style = job->ExceptionStyles[s];
    LONG t = 0;
    const bool listed = NextListedPage(job, s, &t);
    bool hit = false;
    switch (style.bType) {
      case EXCEPTION_TYPE_MEDIA:
        hit = Applies(style.bUsage, listed, t, P, backSide != 0, false);
        break;
      case EXCEPTION_TYPE_BLANK:
        hit = Applies(style.bUsage, listed, t, P, false, false);
        break;
      case EXCEPTION_TYPE_BLANK2:
        // The blank side comes after the listed page; odd and even swap.
        hit = Applies(style.bUsage, listed, t + 1, P, false, true);
        break;
      case EXCEPTION_TYPE_WATERMARK:
        if (wmException != nullptr && Applies(style.bUsage, listed, t, P, false, false)) *wmException = BYTE(s + 1);
        break;
      case EXCEPTION_TYPE_PICTURE:
        if (pictures != nullptr && Applies(style.bUsage, listed, t, P, false, false)) pictures[s] = 1;
        break;
      default:
        break;
    }
    // An odd/even blank is made once per page: the repeated call for the
    // same page then prints it.
    if (hit && (style.bType == EXCEPTION_TYPE_BLANK || style.bType == EXCEPTION_TYPE_BLANK2) &&
        style.bUsage != EXCEPTION_USAGE_LISTED && job->lBlankExceptionPage[s] == P)
      hit = false;
    if (hit) {
      any = 1;
      if (hits != nullptr) hits[s] = 1;
    }
  }
  return any;
}

void TraceExceptionStyles(const PRINTJOB* job) {
  for (int s = 0; s < StyleCount(job); ++s) {
    const ExceptionStyle& style = job->ExceptionStyles[s];
    LONG t = 0;
    if (style.bUsage == EXCEPTION_USAGE_ODD)
      Tracef(2, "   exception_pages[%d]=ODD  style=%d\n", s, style.bType);
    else if (style.bUsage == EXCEPTION_USAGE_EVEN)
      Tracef(2, "   exception_pages[%d]=EVEN  style=%d\n", s, style.bType);
    else if (NextListedPage(job, s, &t))
      Tracef(3, "   exception_pages[%d]=%d  style=%d\n", s, t, style.bType);
  }
}

void AdvanceExceptionStyle(PRINTJOB* job, int s) {
  LONG t = 0;
  if (s >= 0 && s < JOB_EXCEPTION_STYLES && NextListedPage(job, s, &t)) job->bExceptionIndex[s]++;
}

SHORT GetScaledPaperSize(const PRNINFO* info, SHORT paper) {
  if (info == nullptr || info->lpScaledPapers == nullptr) return 0;
  for (int r = 0; r < info->nScaledPapers; ++r)
    if (info->lpScaledPapers[r].dmPaperSize == paper) return info->lpScaledPapers[r].sScaleTarget;
  return 0;
}
