// The decision of what each page is (GUISTARTPAGE: page_entry.cpp).
#include "ui16/page_start.h"

#include <cstdlib>
#include <cstring>

#include "page_exceptions.h"
#include "ui16/build_hooks.h"
#include "ui16/job.h"
#include "ui16/job_media.h"
#include "ui16/trace.h"
#include "win/handles.h"

namespace {

enum class Kind { kBlankBack, kFrontCover, kBooklet, kInterleave, kException, kInsert, kOrdinary };

bool IsTabKind(SHORT kind) { return kind == INSERT_SIMPLEX_TAB || kind == INSERT_DUPLEX_TAB; }

// A page that carries document content takes at least one page per sheet:
// 0 would make it a blank side, asked for again without end.
SHORT ContentPPS(LONG perSheet) { return SHORT(perSheet < 1 ? 1 : perSheet > 0x7FFF ? 0x7FFF : perSheet); }

// The working state of one call.
class PageDecision {
 public:
  PageDecision(PRINTJOB* job, QLDEVMODE* record, const DEVMODE* dm, const PRNINFO* info, bool image, PGINFO* page)
      : job_(job), g_(record->gui), dm_(dm), info_(info), image_(image), pg_(page), duplex_(IsDuplexJob(dm)),
        rules_(PageRulesOfBuild()) {}

  void Run();

 private:
  SHORT L(int k) const { return InsertEntry(job_, k); }
  SHORT Li() const { return L(job_->sInsertIndex); }
  void NextInsert() { job_->sInsertIndex++; }

  void Sides();
  bool IsInsert() const;
  bool NextIsException() const { return IsExceptionPage(job_, page_ + 1, FALSE, nullptr, nullptr) != 0; }
  bool NextIsInsertAfterCover() const;
  bool NextIsInsertAfterPage() const;
  void Blank(SHORT paper);
  void FrontCover();
  void Booklet();
  void Interleave();
  void Exception();
  void Insert();
  void Ordinary();
  void MediaOfBin();
  bool ScalesToTarget() const;
  void AddPictureWatermarks();
  void Scale();

  PRINTJOB* job_;
  DDIGUIINFO& g_;
  const DEVMODE* dm_;
  const PRNINFO* info_;
  const bool image_;
  PGINFO* pg_;
  const bool duplex_;
  const BuildPageRules& rules_;

  LONG page_ = 0;
  bool backSide_ = false, blankBack_ = false, frontCover_ = false, exception_ = false, insert_ = false;
  bool interleave_ = false, explicitPaper_ = false;
  BYTE wmException_ = 0;
  BYTE pictures_[JOB_EXCEPTION_STYLES] = {};
  SHORT hits_[JOB_EXCEPTION_STYLES] = {};
  Kind kind_ = Kind::kOrdinary;
};

void PageDecision::Sides() {
  if (!duplex_) {
    job_->bBackSideNext = 0;
  } else if (g_.sBookletPrint) {
    job_->bBackSideNext = 0;
    if ((g_.sFrontCover != 2 && page_ == 1) || (g_.sFrontCover == 2 && page_ == 3)) {
      Tracef(1, "   Saving booklet source %d\n", dm_->dmDefaultSource);
      job_->dmDefaultSource = dm_->dmDefaultSource;
    }
  } else if (dm_->dmDefaultSource == job_->dmDefaultSource &&
             (dm_->dmPaperSize == job_->dmPaperSize || ScalesToTarget())) {
    backSide_ = job_->bBackSideNext != 0;
    blankBack_ = job_->bBlankBackNext != 0;
    job_->bBackSideNext = !job_->bBackSideNext;
  } else {
    Tracef(0, "   Size or source change.\n");
    const DWORD frontOnChange = rules_.frontSideOnChangeFeature;
    if (job_->bBackSideNext && (frontOnChange == 0 || (g_.ulLanguageFeatures & frontOnChange) == 0)) {
      // The previous sheet's back stays blank, on that sheet's paper.
      backSide_ = blankBack_ = true;
      job_->bBackSideNext = 0;
      pg_->sPaper = job_->dmPaperSize;
      pg_->sBin = job_->dmDefaultSource;
    } else {
      job_->bBackSideNext = 1;
    }
    job_->dmPaperSize = dm_->dmPaperSize;
    job_->dmDefaultSource = dm_->dmDefaultSource;
  }
  job_->bBlankBackNext = 0;
}

// Whether this page is an inserted page (PJL road). An exhausted list
// inserts nothing.
bool PageDecision::IsInsert() const {
  const SHORT kind = job_->sInsertPages, l = Li();
  if (l == 0) return false;
  switch (kind) {
    case INSERT_SIMPLEX_TAB: return std::abs(l) == page_;
    case INSERT_DUPLEX_TAB: return std::abs(l) == page_ || (backSide_ && l + 1 == page_);
    case INSERT_BLANK:
    case INSERT_SIMPLEX:
    case INSERT_DUPLEX:
      if (job_->bInsertBefore)
        return l == page_ + 1 || (page_ == 1 && l == 1) || (kind == INSERT_DUPLEX && !backSide_ && l == page_ + 2);
      return page_ == l + 1 || (kind == INSERT_DUPLEX && page_ == l + 2);
    default: return false;
  }
}

bool PageDecision::NextIsInsertAfterCover() const {
  const SHORT l = Li();
  if (job_->sInsertPages == INSERT_NONE || l == 0) return false;
  if (IsTabKind(job_->sInsertPages)) return std::abs(l) == page_ + 1;
  if (job_->bInsertBefore) return job_->sInsertPages == INSERT_BLANK ? l == page_ + 1 : l == page_ + 2;
  return l == page_;
}

bool PageDecision::NextIsInsertAfterPage() const {
  const SHORT l = Li();
  if (job_->sInsertPages == INSERT_NONE || l == 0) return false;
  if (IsTabKind(job_->sInsertPages)) return std::abs(l) == page_ + 1;
  return job_->bInsertBefore ? l == page_ + 1 : l == page_;
}

// A blank side, on `paper` when one is chosen.
void PageDecision::Blank(SHORT paper) {
  pg_->sPPS = 0;
  if (paper > 0) {
    pg_->sPaper = paper;
    explicitPaper_ = true;
  }
}

void PageDecision::FrontCover() {
  kind_ = Kind::kFrontCover;
  if (job_->sFrontCover == 2 && job_->bInsertBefore && Li() == page_) {
    NextInsert();
  } else if (job_->sFrontCover == 2 && page_ == 2 && !job_->bInsertBefore && Li() == 1) {
    if (L(job_->sInsertIndex + 1) == 2)
      NextInsert();
    else
      job_->sInsertList[job_->sInsertIndex] = 2;
  }
  pg_->sBin = g_.sFrontBin;
  MediaNameOfIndex(info_, g_.sFrontMediaIndex, MediaName(g_, kFrontMedia).text, pg_->cMediaType);
  if (job_->sFrontCover == 1) {
    Tracef(0, "   <Blank Front Cover>\n");
    Blank(g_.sFrontPaperSize);
  } else if (g_.sBookletPrint) {
    Tracef(0, "   <Booklet Front Cover>\n");
    pg_->sPPS = 2;
  } else {
    Tracef(0, "   <Printed Front Cover>\n");
    pg_->sPPS = ContentPPS(g_.sFrontPPS);
    if (duplex_) {
      const bool nextSpecial = !backSide_ && (image_ ? NextIsException() : NextIsInsertAfterCover());
      if (!g_.sFrontDuplex || nextSpecial) {
        job_->bBlankBackNext = 1;
        // Where blank backs carry media, the cover's own back stays the
        // cover's (its bin and media) and ends the cover itself.
        if (!rules_.blankBackHasMedia) job_->sFrontCover = 0;
      }
    }
  }
  if (job_->sFrontCover == 1 || !duplex_ || (g_.sFrontDuplex && page_ == 2 && duplex_)) job_->sFrontCover = 0;
}

void PageDecision::Booklet() {
  kind_ = Kind::kBooklet;
  Tracef(1, "   <Booklet Page %ld>\n", page_);
  pg_->sPPS = 2;
  pg_->sBin = job_->dmDefaultSource;
  MediaOfBin();
}

void PageDecision::Interleave() {
  kind_ = Kind::kInterleave;
  pg_->sBin = g_.sSeparatorBin;
  MediaNameOfIndex(info_, g_.sSeparatorMediaIndex, MediaName(g_, kSeparatorMedia).text, pg_->cMediaType);
  if (g_.sSeparators == 1) {
    Tracef(0, "   <Blank Interleave>\n");
    Blank(g_.sSeparatorPaper);
    job_->bInterleaveNext = 0;
  } else {
    // The same document page once more, on the separator sheet.
    Tracef(0, "   <Duplicate Interleave>\n");
    if (backSide_ || !duplex_) job_->bInterleaveNext = 0;
    job_->lPage -= 1;
  }
}

void PageDecision::Exception() {
  kind_ = Kind::kException;
  for (int s = 0; s < JOB_EXCEPTION_STYLES; ++s) {
    if (!hits_[s]) continue;
    const ExceptionStyle& style = job_->ExceptionStyles[s];
    const bool listed = style.bUsage == EXCEPTION_USAGE_LISTED;
    if (style.bType == EXCEPTION_TYPE_MEDIA) {
      Tracef(0, "   <Media Exception Page>\n");
      pg_->sBin = style.sBin;
      MediaNameOfIndex(info_, style.sMediaTypeIndex, nullptr, pg_->cMediaType);
      // On a duplex front side the back of the sheet belongs to it too.
      if (listed && (!duplex_ || backSide_)) AdvanceExceptionStyle(job_, s);
    } else if (style.bType == EXCEPTION_TYPE_BLANK || style.bType == EXCEPTION_TYPE_BLANK2) {
      Tracef(0, "   <Blank Exception Page>\n");
      Blank(style.sPaperSize);
      pg_->sBin = style.sBin;
      MediaNameOfIndex(info_, style.sMediaTypeIndex, nullptr, pg_->cMediaType);
      if (listed)
        AdvanceExceptionStyle(job_, s);
      else
        job_->lBlankExceptionPage[s] = page_;
    }
  }
}

void PageDecision::Insert() {
  kind_ = Kind::kInsert;
  pg_->sBin = g_.sInsertPageBin;
  MediaNameOfIndex(info_, g_.sInsertPageMediaIndex, MediaName(g_, kInsertPageMedia).text, pg_->cMediaType);
  const SHORT kind = job_->sInsertPages, l = Li();
  const SHORT perSheet = ContentPPS(g_.lPagesPerSheet);
  if (kind == INSERT_BLANK || (job_->bInsertBefore && l == 1)) {
    Tracef(0, "   <Blank Insert Page>\n");
    Blank(g_.sInsertPaper);
    NextInsert();
  } else if (kind == INSERT_SIMPLEX) {
    Tracef(1, "   <Simplex Insert Page %d>\n", l);
    pg_->sPPS = perSheet;
    if (duplex_) job_->bBlankBackNext = 1;
    NextInsert();
  } else if (kind == INSERT_DUPLEX) {
    Tracef(1, "   <Duplex Insert Page %d>\n", l);
    pg_->sPPS = perSheet;
    if (!backSide_ && l == page_ + 1) job_->bBlankBackNext = 1;
    if ((job_->bInsertBefore && l == page_ + 1) || (!job_->bInsertBefore && page_ == l + 2)) NextInsert();
  } else if (kind == INSERT_SIMPLEX_TAB) {
    if (l < 0) {
      Tracef(1, "   <Blank Simplex Tab Page %d>\n", l);
      Blank(g_.sInsertPaper);
    } else {
      Tracef(1, "   <Simplex Tab Page %d>\n", l);
      pg_->sPPS = perSheet;
      if (duplex_) job_->bBlankBackNext = 1;
    }
    NextInsert();
  } else if (kind == INSERT_DUPLEX_TAB) {
    if (l < 0) {
      Tracef(1, "   <Blank Duplex Tab Page %d>\n", l);
      Blank(g_.sInsertPaper);
      NextInsert();
    } else {
      Tracef(1, "   <Duplex Tab Page %d>\n", l);
      pg_->sPPS = perSheet;
      if (page_ == l + 1) NextInsert();
    }
  } else {
    Tracef(1, "ERROR: Unknown insert selection %d\n", kind);
  }
}

// The media of the page's bin: a bin of 2000 or more names a media row
// and goes to the automatic bin; a row the model does not have (the bin
// comes from the application) counts as the settings' media.
void PageDecision::MediaOfBin() {
  const bool mediaBin = pg_->sBin >= MEDIA_SOURCE_BASE;
  if (mediaBin && info_->lpMediaType != nullptr && pg_->sBin - MEDIA_SOURCE_BASE < info_->nMediaType)
    MediaNameOfSource(info_, pg_->sBin, pg_->cMediaType);
  else
    MediaNameOfIndex(info_, g_.sMediaTypeIndex, MediaName(g_, kMediaType).text, pg_->cMediaType);
  if (mediaBin) pg_->sBin = DMBIN_AUTO_SELECT;
}

// The records of the picture-watermark styles on this page into the
// driver's list (its slot at byte 96 of the page record, the count at 100).
void PageDecision::AddPictureWatermarks() {
  DWORD slot;
  std::memcpy(&slot, pg_->cReserved, sizeof slot);
  auto* list = static_cast<SHORT*>(mfp::ResolveSlot(slot));
  SHORT count;
  std::memcpy(&count, pg_->cReserved + sizeof slot, sizeof count);
  if (count < 0) count = 0;
  for (int s = 0; s < JOB_EXCEPTION_STYLES; ++s) {
    if (!pictures_[s]) continue;
    AdvanceExceptionStyle(job_, s);
    if (list == nullptr || job_->sStyleWatermark[s] <= 0 || count >= JOB_EXCEPTION_STYLES) continue;
    list[count++] = job_->sStyleWatermark[s];
  }
  std::memcpy(pg_->cReserved + sizeof slot, &count, sizeof count);
}

void PageDecision::Ordinary() {
  kind_ = Kind::kOrdinary;
  Tracef(1, "   <Page %ld>\n", page_);
  MediaOfBin();
  pg_->sPPS = ContentPPS(g_.lPagesPerSheet);
  if (duplex_ && !backSide_ && (image_ ? NextIsException() : NextIsInsertAfterPage())) job_->bBlankBackNext = 1;
}

// Whether the job scales every page to its target paper (1 and 4; with
// the build's target codes 33 and 68 too).
bool PageDecision::ScalesToTarget() const {
  const SHORT scale = g_.sScale;
  return rules_.targetScalingCodes && (scale == 1 || scale == 4 || scale == 33 || scale == 68);
}

// The paper the page is scaled to. (The fax build's page start sets sScale
// to 0 or 1 for every page, so its other kinds only come with other
// callers.)
void PageDecision::Scale() {
  const SHORT target = GetScaledPaperSize(info_, pg_->sPaper);
  if (target > 0 && !ScalesToTarget()) {
    pg_->sPaper = target;
    return;
  }
  // A target paper of 0 or less is none: the page keeps its paper.
  const bool toTarget = !explicitPaper_ && g_.sScaleTarget > 0;
  const bool targetCodes = rules_.targetScalingCodes;
  switch (g_.sScale) {
    case 33:
    case 68:
      if (!targetCodes) break;
      [[fallthrough]];
    case 1:
    case 4:
      pg_->sTarget = g_.sScale;
      if (toTarget) pg_->sPaper = g_.sScaleTarget;
      break;
    case 66:
      if (!targetCodes) break;
      [[fallthrough]];
    case 2:
      pg_->sTarget = g_.sScale;
      if (toTarget && !g_.sBookletPrint) pg_->sPaper = g_.sScaleTarget;
      break;
    case 1024:
      g_.sScale = 1;
      g_.sScaleTarget = pg_->sPaper;
      pg_->sTarget = 1;
      break;
    default:
      break;
  }
}

void PageDecision::Run() {
  page_ = ++job_->lPage;
  interleave_ = job_->bInterleaveNext != 0;
  Sides();
  frontCover_ = job_->sFrontCover != 0 &&
                (page_ == 1 || (g_.sFrontDuplex && page_ == 2 && job_->sFrontCover == 2 && duplex_));

  if (image_) {
    job_->lpExceptionInfo = g_.gui_info.ExceptionData;
    if (g_.sExceptionInfoOffset > 0 && job_->lpExceptionInfo[0] > 0) {
      TraceExceptionStyles(job_);
      exception_ = IsExceptionPage(job_, page_, backSide_, hits_, &wmException_, pictures_) != 0;
    }
  } else if (job_->sInsertPages != INSERT_NONE) {
    Tracef(3, "   insert_pages[%d]=%d  before=%d\n", job_->sInsertIndex, Li(), job_->bInsertBefore);
    insert_ = IsInsert();
  }

  if (blankBack_) {
    insert_ = interleave_ = exception_ = false;
    wmException_ = 0;
    std::memset(pictures_, 0, sizeof pictures_);
  } else if (interleave_) {
    insert_ = exception_ = false;
    wmException_ = 0;
    std::memset(pictures_, 0, sizeof pictures_);
  }
  Tracef(1, "   front cover:    %d\n", frontCover_);
  Tracef(1, "   interleave:     %d\n", interleave_);
  Tracef(1, "   exception:      %d\n", exception_);
  Tracef(1, "   wm_exception:   %d\n", wmException_);
  Tracef(1, "   insert:         %d\n", insert_);
  Tracef(1, "   back_side:      %d\n", backSide_);

  if (blankBack_) {
    kind_ = Kind::kBlankBack;
    Tracef(0, "   <Blank Back>\n");
    pg_->sPPS = 0;
    if (!rules_.blankBackHasMedia) {
      if (pg_->sBin >= MEDIA_SOURCE_BASE) pg_->sBin = DMBIN_AUTO_SELECT;
    } else if (frontCover_) {
      pg_->sBin = g_.sFrontBin;
      MediaNameOfIndex(info_, g_.sFrontMediaIndex, MediaName(g_, kFrontMedia).text, pg_->cMediaType);
    } else {
      MediaOfBin();
    }
    job_->sFrontCover = 0;
  } else if (frontCover_ && (page_ == 1 || (page_ == 2 && !insert_))) {
    FrontCover();
  } else if (g_.sBookletPrint) {
    Booklet();
  } else if (interleave_) {
    Interleave();
  } else if (exception_) {
    Exception();
  } else if (insert_) {
    Insert();
  } else {
    Ordinary();
  }

  if (image_) pg_->sPosterGrowth = g_.sPosterGrowth;
  if (g_.sSeparators && kind_ != Kind::kInterleave && kind_ != Kind::kFrontCover) {
    if (!duplex_ || backSide_) job_->bInterleaveNext = 1;
    if (g_.sSeparators == 2) pg_->bRepeat = 1;
  }
  Scale();

  if (pg_->sPPS != 0) {
    if (wmException_ != 0) {
      pg_->dwExceptions |= 1;
      AdvanceExceptionStyle(job_, wmException_ - 1);
    }
    AddPictureWatermarks();
    if (pg_->sPPS > 1) {
      pg_->sPageOrder = g_.sPageOrder;
      if (!g_.sBookletPrint) pg_->bPageBox = g_.sPageBorders;
    }
  } else {
    // A blank side: the driver's next call starts the same page again.
    job_->lPage -= 1;
    job_->bBackSideNext = 0;
  }
}

}  // namespace

void DecidePage(PRINTJOB* job, QLDEVMODE* record, const DEVMODE* dm, const PRNINFO* info, bool imageLanguage,
                PGINFO* page) {
  PageDecision(job, record, dm, info, imageLanguage, page).Run();
}
