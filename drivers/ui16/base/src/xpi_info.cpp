// Loading the printer description (PRNINFO) of a model file: the header,
// the printer information section, its tables checked against the section,
// and the font groups.
#include <cstring>
#include <vector>

#include "win/windowsx.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "xpi_layout.h"

namespace {

// Zero bytes behind the section copy, so that nothing the tables promise can
// end exactly at the block's last byte.
const DWORD kPadding = 8;

// Turns the offsets of the raw description into pointers into the section copy, checking each
// first. Offsets count from the section's start, and 0 means the table is absent: pointer null,
// count 0, success. Nothing is copied, so the pointers live only as long as the block, and `raw`
// must outlive this object because it is held by reference.
class SectionTables {
 public:
  SectionTables(BYTE* section, DWORD size, const XPIPRNINFO& raw)
      : section_(section), size_(size), raw_(raw) {}

  // A list of rows ended by a row whose field at `EndAt` (16 or 32 bits;
  // the first field unless said) is 0. The end row must lie whole inside
  // the section.
  template <class Row, class First, size_t EndAt = 0>
  bool List(const char* name, DWORD offset, Row** ptr, int* count) {
    // Keeps the end field inside the row, so the bounds check on the whole row covers the read of
    // the field too.
    static_assert(EndAt + sizeof(First) <= sizeof(Row));
    *ptr = nullptr;
    *count = 0;
    if (offset == 0) return true;
    // The 64-bit position keeps a huge offset from wrapping past the check. In a section of 100
    // bytes, 8-byte rows from offset 80 may lie at 80 and 88; the one at 96 would need 104 bytes,
    // so an end row must have come by then.
    for (uint64_t pos = offset, i = 0; pos + sizeof(Row) <= size_; pos += sizeof(Row), ++i) {
      First first;
      // Copied out because an offset from the file need not be aligned for the field.
      std::memcpy(&first, section_ + pos + EndAt, sizeof first);
      if (first == 0) {
        *ptr = reinterpret_cast<Row*>(section_ + offset);
        *count = int(i);
        return true;
      }
    }
    return Refuse(name);
  }

  // Rows reached by index: as many as fit behind the offset.
  template <class Row>
  bool Indexed(const char* name, DWORD offset, Row** ptr, int* count) {
    *ptr = nullptr;
    *count = 0;
    if (offset == 0) return true;
    // There is no end row to look for, so the count is only an upper limit and may reach over
    // tables that follow. With size 100, offset 60 and 12-byte rows it is 40 / 12 = 3. An offset
    // without room for one row is refused.
    if (uint64_t(offset) + sizeof(Row) > size_) return Refuse(name);
    *ptr = reinterpret_cast<Row*>(section_ + offset);
    *count = int((size_ - offset) / sizeof(Row));
    return true;
  }

  // A string terminated inside the section.
  bool Text(const char* name, DWORD offset, char** ptr) {
    *ptr = nullptr;
    if (offset == 0) return true;
    // The offset is compared first, since size_ - offset would wrap for one beyond the end.
    if (offset >= size_ || std::memchr(section_ + offset, 0, size_ - offset) == nullptr)
      return Refuse(name);
    *ptr = reinterpret_cast<char*>(section_ + offset);
    return true;
  }

  // Pairs of strings ended by an empty string.
  bool Pairs(const char* name, DWORD offset, char** ptr, int* count) {
    *ptr = nullptr;
    *count = 0;
    if (offset == 0) return true;
    DWORD pos = offset;
    // `strings` counts the strings already passed, so an even value means that a new pair would
    // begin here.
    for (int strings = 0;; ++strings) {
      // After a string that ends on the section's last byte, `pos` equals size_ and nothing is
      // left to search.
      if (pos >= size_) return Refuse(name);
      const void* nul = std::memchr(section_ + pos, 0, size_ - pos);
      if (nul == nullptr) return Refuse(name);
      const DWORD len = DWORD(static_cast<const BYTE*>(nul) - (section_ + pos));
      // An empty string ends the list only in the first place of a pair; in the second it is an
      // ordinary value. The strings "A", "B", "C", "", "" make two pairs: the empty string at 3
      // belongs to "C", the one at 4 ends the list.
      if (len == 0 && strings % 2 == 0) {
        *ptr = reinterpret_cast<char*>(section_ + offset);
        *count = strings / 2;
        return true;
      }
      pos += len + 1;
    }
  }

  // A block of exactly `bytes` bytes.
  template <class T>
  bool Block(const char* name, DWORD offset, uint64_t bytes, T** ptr) {
    *ptr = nullptr;
    if (offset == 0) return true;
    // A block may end exactly at the section's end. The sum is 64-bit, so it can't wrap.
    if (uint64_t(offset) + bytes > size_) return Refuse(name);
    *ptr = reinterpret_cast<T*>(section_ + offset);
    return true;
  }

  // Bytes from `offset` to the next table that begins behind it, or to the
  // end of the section: the room a table may fill.
  DWORD Room(DWORD offset) const {
    // Each table offset that ResolveTables uses has to be in this list. If one were left out, Room
    // could count that table's bytes as free and BuildFontGroups could write over them.
    const DWORD offsets[] = {
        raw_.lpPaperSource, raw_.lpOutputDest, raw_.lpOptions, raw_.lpPaperSize,
        raw_.lpMediaType, raw_.lpMemoryCfg, raw_.lpsidCopyright, raw_.lpDefaultFont,
        raw_.lpDefaultPropFont, raw_.lpsFontId, raw_.lpFontSubs, raw_.lpusHalftone,
        raw_.lpInvalidCombo, raw_.lpPrinterMargin, raw_.lpResolutions, raw_.lpPJLOptions,
        raw_.lpPJLValues, raw_.lpColorCorrections, raw_.lpTextColorOptions,
        raw_.lpImageColorOptions, raw_.lpGraphicsColorOptions, raw_.lpGeneralColorOptions,
        raw_.lpColorValues, raw_.lpColorSelections, raw_.lpScreening, raw_.lpScaledPapers};
    // For offset 200 in a section of 400 bytes, with other tables at 120, 260 and 300, the end
    // moves to 260 and the room is 60 bytes.
    DWORD end = size_;
    for (DWORD o : offsets)
      if (o > offset && o < end) end = o;
    return offset < end ? end - offset : 0;
  }

 private:
  bool Refuse(const char* name) {
    Tracef(1, "ERROR: XPI table %s lies outside the printer information.\n", name);
    return false;
  }

  BYTE* section_;
  DWORD size_;
  const XPIPRNINFO& raw_;
};

// Copies field by field because PRNINFO holds pointers and counts where the raw form holds
// offsets. Those are left to ResolveTables and BuildFontGroups; until then they are zero from the
// allocation.
void CopyScalars(const XPIPRNINFO& r, PRNINFO* p) {
  p->sSize = r.sSize;
  p->sPDL = r.sPDL;
  p->sPDLlevel = r.sPDLlevel;
  p->sBuild = r.sBuild;
  std::memcpy(p->bPaper, r.bPaper, sizeof p->bPaper);
  p->sCustomMinWidth = r.sCustomMinWidth;
  p->sCustomMaxWidth = r.sCustomMaxWidth;
  p->sCustomMinLength = r.sCustomMinLength;
  p->sCustomMaxLength = r.sCustomMaxLength;
  p->dwNativeSrc = r.dwNativeSrc;
  p->dwNativeDst = r.dwNativeDst;
  p->dwNativeOpt = r.dwNativeOpt;
  p->dwPreSrc = r.dwPreSrc;
  p->dwPreDst = r.dwPreDst;
  p->dwPreOpt = r.dwPreOpt;
  p->dwAvailSrc = r.dwAvailSrc;
  p->dwAvailDst = r.dwAvailDst;
  p->dwAvailOpt = r.dwAvailOpt;
  p->sNativeMem = r.sNativeMem;
  p->sPreMem = r.sPreMem;
  p->sLogoBitmap = r.sLogoBitmap;
  p->sMainBitmap = r.sMainBitmap;
  p->sDefaultWinSource = r.sDefaultWinSource;
  p->sDefaultDstPJLsid = r.sDefaultDstPJLsid;
  p->sDefaultResolution = r.sDefaultResolution;
  p->sDefaultFontSize = r.sDefaultFontSize;
  p->sNumResidentFonts = r.sNumResidentFonts;
  p->sHalftoneWidth = r.sHalftoneWidth;
  p->sidResolution = r.sidResolution;
  p->sidDestination = r.sidDestination;
  p->sidCollate = r.sidCollate;
  p->sDiskMemory = r.sDiskMemory;
  p->dwDefaultCorrection = r.dwDefaultCorrection;
  p->dwICCManufacturer = r.dwICCManufacturer;
  p->dwICCModel = r.dwICCModel;
  p->dwLanguageFeatures = r.dwLanguageFeatures;
  p->dwIntent = r.dwIntent;
  p->sDefaultColorCorrection = r.sDefaultColorCorrection;
  p->sidLogoURL = r.sidLogoURL;
  p->sDefaultScreening = r.sDefaultScreening;
  p->dwColorFormats = r.dwColorFormats;
  p->dwDefaultColorFormat = r.dwDefaultColorFormat;
  p->sColorMode = r.sColorMode;
  p->sPPM = r.sPPM;
  p->dwDefaultIntent = r.dwDefaultIntent;
  p->sidPreview = r.sidPreview;
  p->sDefaultMediaTypeIndex = r.sDefaultMediaTypeIndex;
  p->dwGUIFeatures = r.dwGUIFeatures;
  std::memcpy(p->cReserved, r.cReserved, sizeof p->cReserved);
}

// Room behind the section for the copies of a printer-build model's rows in
// the fax build's forms: for each kind as many rows as the section could
// hold, and the end row.
struct RowViews {
  DWORD resolutions = 0, papers = 0, media = 0;  // bytes of each copy
  DWORD Total() const { return resolutions + papers + media; }
};

// The real row counts are known only after the tables are checked, but the block is allocated
// before that, so this takes the most rows the section could hold. If a stored row took 10 bytes,
// a section of 1000 would get room for 100 rows and the end row. Other builds need no copies and
// get 0 bytes.
RowViews RowViewBytes(const XPIPRNINFO& r, DWORD sectionSize) {
  if (r.sBuild != XPI_BUILD_PRINTER) return {};
  return {DWORD((sectionSize / sizeof(PRNRESOLUTION) + 1) * sizeof(QLRESOLUTION)),
          DWORD((sectionSize / sizeof(PRNPAPER) + 1) * sizeof(PAPER_SIZE)),
          DWORD((sectionSize / sizeof(PRNMEDIA) + 1) * sizeof(QLMEDIA_TYPE))};
}

// Where the copies lie: behind one another from `at` (zeroed, so each copy's
// end row is there).
struct RowViewArea {
  QLRESOLUTION* resolutions;
  PAPER_SIZE* papers;
  QLMEDIA_TYPE* media;
};

// The order here must match the sizes in RowViewBytes. For a model without copies all three
// pointers are equal, and RowsOfBuild returns before it uses them.
RowViewArea RowViewsAt(BYTE* at, const RowViews& bytes) {
  return {reinterpret_cast<QLRESOLUTION*>(at), reinterpret_cast<PAPER_SIZE*>(at + bytes.resolutions),
          reinterpret_cast<QLMEDIA_TYPE*>(at + bytes.resolutions + bytes.papers)};
}

// The rows of one table in the model's build's form: a fax-build model's
// are Row (its list ended by a First of 0); a printer-build model's are
// PrnRow (ended by a PrnFirst of 0 at PrnEndAt), reached at `prnRows` and
// copied, each through `copy`, into the Row form at `view` (zeroed, so the
// copy's end row is there), which `rows` then points at.
template <class Row, class First, class PrnRow, class PrnFirst, size_t PrnEndAt = 0, class Copy>
bool RowsOfBuild(SectionTables& t, const char* name, const XPIPRNINFO& r, DWORD offset, Row** rows, int* count,
                 PrnRow** prnRows, int* prnCount, Row* view, Copy copy) {
  // Here the rows stay in the section, and the pointer and count for printer rows keep their
  // zeros.
  if (r.sBuild != XPI_BUILD_PRINTER) return t.List<Row, First>(name, offset, rows, count);
  // The stored rows remain reachable through `prnRows`, so a printer-build model offers both
  // forms.
  if (!t.List<PrnRow, PrnFirst, PrnEndAt>(name, offset, prnRows, prnCount)) return false;
  // An absent table leaves `rows` null and `count` 0, as the allocation set them.
  if (*prnRows == nullptr) return true;
  for (int i = 0; i < *prnCount; ++i) {
    PrnRow row;
    // Rows go in and out through locals with memcpy, since neither the section's rows nor the view
    // need be aligned for their types.
    std::memcpy(&row, &(*prnRows)[i], sizeof row);
    const Row native = copy(row);
    std::memcpy(&view[i], &native, sizeof native);
  }
  *rows = view;
  *count = *prnCount;
  return true;
}

// A stored printer row ends the list by a zero sResolution, not by its first field, so a row whose
// sidResolution is 0 is still a row.
bool Resolutions(SectionTables& t, const XPIPRNINFO& r, PRNINFO* p, const RowViewArea& views) {
  return RowsOfBuild<QLRESOLUTION, SHORT, PRNRESOLUTION, SHORT, offsetof(PRNRESOLUTION, sResolution)>(
      t, "Resolutions", r, r.lpResolutions, &p->lpResolutions, &p->nResolutions, &p->lpPrnResolutions,
      &p->nPrnResolutions, views.resolutions, [](const PRNRESOLUTION& row) {
        return QLRESOLUTION{row.sidResolution, row.sResolution, row.sXResolution, row.sYResolution};
      });
}

bool Papers(SectionTables& t, const XPIPRNINFO& r, PRNINFO* p, const RowViewArea& views) {
  return RowsOfBuild<PAPER_SIZE, SHORT, PRNPAPER, SHORT>(
      t, "PaperSize", r, r.lpPaperSize, &p->lpPaperSize, &p->nPaperSize, &p->lpPrnPapers, &p->nPrnPapers,
      views.papers, [](const PRNPAPER& row) {
        return PAPER_SIZE{row.sidPaper, row.sPrnPaper, row.sWidth, row.sLength, row.sMetric};
      });
}

bool Media(SectionTables& t, const XPIPRNINFO& r, PRNINFO* p, const RowViewArea& views) {
  return RowsOfBuild<QLMEDIA_TYPE, DWORD, PRNMEDIA, DWORD>(
      t, "MediaType", r, r.lpMediaType, &p->lpMediaType, &p->nMediaType, &p->lpPrnMedia, &p->nPrnMedia,
      views.media, [](const PRNMEDIA& row) {
        // Value-initialised, so that a field not set below is 0 and not stack contents.
        QLMEDIA_TYPE native{};
        native.dwBit = row.dwBit;
        native.sidMedia = row.sidMedia;
        // The length is the target's, so the stored array must be at least as long.
        std::memcpy(native.cMedia, row.cMedia, sizeof native.cMedia);
        native.dwMediaType = row.dwMediaType;
        return native;
      });
}

// Stops at the first table that is refused. The pointers set by then are of no use, because
// XpiLoadInfo frees the whole block on false.
bool ResolveTables(SectionTables& t, const XPIPRNINFO& r, PRNINFO* p, const RowViewArea& views) {
  // Must come before the multiplication: the square of a negative width is positive and would pass
  // as a plausible size.
  if (r.sHalftoneWidth < 0) {
    Tracef(1, "ERROR: XPI halftone width %d is not valid.\n", r.sHalftoneWidth);
    return false;
  }
  // A width of 16 needs 16 * 16 * 2 = 512 bytes.
  const uint64_t halftoneBytes = uint64_t(r.sHalftoneWidth) * r.sHalftoneWidth * sizeof(WORD);
  // FontId is checked for a single SHORT only, because its area is later written over by
  // BuildFontGroups, which takes its limit from Room. The tables resolved by Indexed have no end
  // row, so their counts are limits and not numbers of valid rows.
  return t.List<PAPERSOURCE, DWORD>("PaperSource", r.lpPaperSource, &p->lpPaperSource, &p->nPaperSource) &&
         t.List<OUTPUTDEST, DWORD>("OutputDest", r.lpOutputDest, &p->lpOutputDest, &p->nOutputDest) &&
         t.List<OPTION, DWORD>("Options", r.lpOptions, &p->lpOptions, &p->nOptions) &&
         Papers(t, r, p, views) && Media(t, r, p, views) &&
         t.List<MEM_CFG, SHORT>("MemoryCfg", r.lpMemoryCfg, &p->lpMemoryCfg, &p->nMemoryCfg) &&
         t.List<XPI_SHORT, SHORT>("Copyright", r.lpsidCopyright, &p->lpsidCopyright, &p->nCopyright) &&
         t.Text("DefaultFont", r.lpDefaultFont, &p->lpDefaultFont) &&
         t.Text("DefaultPropFont", r.lpDefaultPropFont, &p->lpDefaultPropFont) &&
         t.Block("FontId", r.lpsFontId, sizeof(SHORT), &p->lpsFontId) &&
         t.Pairs("FontSubs", r.lpFontSubs, &p->lpFontSubs, &p->nFontSubs) &&
         t.Block("Halftone", r.lpusHalftone, halftoneBytes, &p->lpusHalftone) &&
         t.List<INVALIDCOMBO, SHORT>("InvalidCombo", r.lpInvalidCombo, &p->lpInvalidCombo, &p->nInvalidCombo) &&
         t.List<PRN_MARGIN, SHORT>("PrinterMargin", r.lpPrinterMargin, &p->lpPrinterMargin, &p->nPrinterMargin) &&
         Resolutions(t, r, p, views) &&
         t.List<PJLOPTION, SHORT>("PJLOptions", r.lpPJLOptions, &p->lpPJLOptions, &p->nPJLOptions) &&
         t.Indexed("PJLValues", r.lpPJLValues, &p->lpPJLValues, &p->nPJLValues) &&
         t.List<COLOR_CORRECTION, DWORD>("ColorCorrections", r.lpColorCorrections, &p->lpColorCorrections, &p->nColorCorrections) &&
         t.List<COLOR_OPTION, SHORT>("TextColorOptions", r.lpTextColorOptions, &p->lpTextColorOptions, &p->nTextColorOptions) &&
         t.List<COLOR_OPTION, SHORT>("ImageColorOptions", r.lpImageColorOptions, &p->lpImageColorOptions, &p->nImageColorOptions) &&
         t.List<COLOR_OPTION, SHORT>("GraphicsColorOptions", r.lpGraphicsColorOptions, &p->lpGraphicsColorOptions, &p->nGraphicsColorOptions) &&
         t.List<COLOR_OPTION, SHORT>("GeneralColorOptions", r.lpGeneralColorOptions, &p->lpGeneralColorOptions, &p->nGeneralColorOptions) &&
         t.Indexed("ColorValues", r.lpColorValues, &p->lpColorValues, &p->nColorValues) &&
         t.Indexed("ColorSelections", r.lpColorSelections, &p->lpColorSelections, &p->nColorSelections) &&
         t.List<OCMVALUE, SHORT>("Screening", r.lpScreening, &p->lpScreening, &p->nScreening) &&
         t.List<SCALEDPAPER, SHORT>("ScaledPapers", r.lpScaledPapers, &p->lpScaledPapers, &p->nScaledPapers);
}

// Splits the fonts into groups of consecutive fonts whose metrics together
// stay within 32767 bytes and writes the first font of each group over the
// area at lpsFontId, followed by a 0 entry, as far as the area reaches.
void BuildFontGroups(XpiSource& src, const XpiLayout& layout, const SectionTables& t,
                     const XPIPRNINFO& raw, PRNINFO* p) {
  const int fonts = p->sNumResidentFonts;
  const int room = int(t.Room(raw.lpsFontId) / sizeof(SHORT));  // entries, at least 1
  XPI_SHORT* list = p->lpsFontId;
  int groups = 0;
  bool overflow = false;
  auto add = [&](int start) {
    // One entry stays reserved for the ending 0: a room of 4 takes 3 groups. Groups beyond that
    // are dropped with a trace, and the load still succeeds.
    if (groups + 1 < room)
      list[groups++] = SHORT(start);
    else
      overflow = true;
  };

  if (fonts > 0) {
    const DWORD bytes = DWORD(fonts + 1) * sizeof(DWORD);
    std::vector<BYTE> offsets(bytes, 0);
    DWORD actual = 0;
    if (!layout.Inside(layout.h.lFontMetricOffsets, DWORD(layout.h.lFontMetricOffsets), bytes) ||
        !src.ReadAt(DWORD(layout.h.lFontMetricOffsets), offsets.data(), bytes, &actual)) {
      Tracef(2, "ERROR: ReadFile(fontoffsets) failed.  error=%d  actual=%d\n", GetLastError(), actual);
      // With all offsets 0 every font has size 0, so the code below makes one group that starts at
      // font 1. The load goes on without the real sizes.
      std::fill(offsets.begin(), offsets.end(), 0);
    }
    bool ordered = true;
    for (int i = 1; i <= fonts; ++i)
      if (XpiDword(&offsets[4 * i]) < XpiDword(&offsets[4 * (i - 1)])) ordered = false;
    // Differences of unordered offsets would wrap, so no groups are made and the list is just its
    // 0 entry.
    if (!ordered) {
      Tracef(0, "ERROR: XPI font metric offsets are out of order.\n");
    } else {
      int32_t total = 0;
      int start = 1;
      for (int i = 1; i <= fonts; ++i) {
        // Cut to 16 bits exactly as in XpiFontMetric; both must compute sizes alike, or the sizes
        // reported there would not match the groups listed here.
        const WORD size = WORD(XpiDword(&offsets[4 * i]) - XpiDword(&offsets[4 * (i - 1)]));
        total += size;
        // The font that breaks the limit opens the next group. Sizes 20000, 10000, 5000 and 30000
        // give 30000 for fonts 1 and 2, then 35000 closes that group; font 3 stays alone, since
        // 5000 + 30000 is again too much. The list becomes 1, 3, 4, 0.
        if (total > XPI_FONTGROUP_MAX) {
          add(start);
          start = i;
          total = size;
        }
      }
      // The loop adds a group only when the next one begins, so the last is still open here.
      add(start);
    }
  }
  if (overflow) Tracef(0, "ERROR: XPI font group list does not fit.\n");
  list[groups] = 0;
  p->nFontGroups = groups;
}

}  // namespace

// Builds the description in one global block: PRNINFO, the section copy, the padding, then the row
// copies. Its pointers lead into that same block, so one GlobalFreePtr releases everything and the
// block must not be moved by copying. Any failure before the end frees it and returns null.
LPPRNINFO XpiLoadInfo(XpiSource& src) {
  XpiLayout layout;
  if (!ReadXpiHeader(src, &layout, "ERROR: ReadFile(xpi_header) failed.  error=%d\n")) return nullptr;
  if (layout.h.lVersion != XPI_VERSION) {
    Tracef(1, "ERROR: XPI Version %d is not supported.\n", layout.h.lVersion);
    return nullptr;
  }

  // The section runs up to the language offsets. The subtraction is 64-bit because two arbitrary
  // LONG values could overflow it.
  const int64_t span = int64_t(layout.h.lLanguageOffsets) - layout.h.lPrinterInfo;
  if (layout.h.lPrinterInfo <= 0 || span < int64_t(sizeof(XPIPRNINFO)) || span > 0xFFFF) {
    Tracef(1, "ERROR: XPI printer information has a bad size.  size=%ld\n", LONG(span));
    return nullptr;
  }
  const DWORD size = DWORD(span);
  XPIPRNINFO raw;
  DWORD actual = 0;
  // This first read is needed for sBuild, which decides how much room the row copies take before
  // the block can be allocated.
  if (!src.ReadAt(DWORD(layout.h.lPrinterInfo), &raw, sizeof raw, &actual)) {
    Tracef(1, "ERROR: ReadFile(info) failed.  error=%d\n", GetLastError());
    return nullptr;
  }
  const RowViews viewBytes = RowViewBytes(raw, size);

  // GHND zeroes the block. The end rows of the copies, the padding and the null pointers of absent
  // tables all rely on that.
  BYTE* block = static_cast<BYTE*>(GlobalAllocPtr(GHND, sizeof(PRNINFO) + size + kPadding + viewBytes.Total()));
  if (block == nullptr) {
    Tracef(0, "ERROR: MALLOC(info) failed.\n");
    return nullptr;
  }
  PRNINFO* info = reinterpret_cast<PRNINFO*>(block);
  BYTE* section = block + sizeof(PRNINFO);
  const RowViewArea views = RowViewsAt(section + size + kPadding, viewBytes);
  if (!src.ReadAt(DWORD(layout.h.lPrinterInfo), section, size, &actual)) {
    Tracef(1, "ERROR: ReadFile(info) failed.  error=%d\n", GetLastError());
    GlobalFreePtr(block);
    return nullptr;
  }

  // Taken again from the section, so the offsets that are checked come from the same read as the
  // bytes they point into.
  std::memcpy(&raw, section, sizeof raw);
  CopyScalars(raw, info);
  info->lpSection = section;
  // Covers the section alone, without the padding and the row copies.
  info->cbSection = size;

  SectionTables tables(section, size, raw);
  if (!ResolveTables(tables, raw, info, views)) {
    GlobalFreePtr(block);
    return nullptr;
  }
  // Without a font id area there is nowhere to write the list, and nFontGroups stays 0.
  if (info->lpsFontId != nullptr) {
    if (info->sNumResidentFonts < 0) {
      Tracef(1, "ERROR: XPI resident font count %d is not valid.\n", info->sNumResidentFonts);
      GlobalFreePtr(block);
      return nullptr;
    }
    // Runs last because it overwrites section bytes, which the table checks must see as they were
    // stored.
    BuildFontGroups(src, layout, tables, raw, info);
  }
  return info;
}
