// Checks of a model before it is written: what the readers of the file rely
// on (names that exist, indexes in range, end markers that cannot occur in
// a row).
#include <set>

#include "ui16/devmode_public.h"
#include "ui16/stored_values.h"
#include "xpi_model.h"

namespace xpic {

namespace {

// Walks a parsed model table by table and reports the first thing that would mislead a reader of
// the binary file: a reference to a string that does not exist, an index outside its table, or a
// zero where zero ends a list. The checker gathers the known string ids once, and its small tests
// all report through one function that keeps the first message. A failed test does not stop the
// walk, so later steps must still guard their own indexing, and the order of the checks decides
// which message the user sees.
class Checker {
 public:
  explicit Checker(const XpiModel& m) : m_(m) {
    // Names are looked up in the first language only, so an id that exists just in a later
    // language counts as missing. The parser creates the table of a language when it meets the
    // statement, which is why at() finds it even when no strings follow.
    if (m.firstLanguage >= 0)
      for (const auto& [id, text] : m.strings.at(m.firstLanguage)) strings_.insert(id);
    for (const auto& [id, text] : m.pjlStrings) pjl_.insert(id);
  }

  // With required false, id 0 is taken as "no name" and passes; a nonzero id must exist in either
  // case.
  void Name(int id, const char* what, bool required = true) {
    if (id == 0 && !required) return;
    if (id == 0) Fail(std::string(what) + ": name id 0 would end the list");
    else if (!strings_.count(id)) Fail(std::string(what) + ": no string " + std::to_string(id));
  }
  // Id 0 stands for no PJL string and passes without a lookup.
  void Pjl(int id, const char* what) {
    if (id != 0 && !pjl_.count(id)) Fail(std::string(what) + ": no PJL string " + std::to_string(id));
  }
  void NonZero(uint64_t v, const char* what) {
    if (v == 0) Fail(std::string(what) + " 0 would end the list");
  }
  // For an empty table n is 0 and even index 0 fails, so callers with optional tables test for
  // rows first.
  void Index(int64_t i, size_t n, const char* what) {
    if (i < 0 || uint64_t(i) >= n) Fail(std::string(what) + " " + std::to_string(i) + " out of range");
  }
  // Later failures are often consequences of the first one, and they are dropped here.
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }
  const std::string& Error() const { return error_; }

 private:
  const XpiModel& m_;
  std::set<int> strings_;
  std::set<int> pjl_;
  std::string error_;
};

}  // namespace

bool CheckXpiModel(const XpiModel& m, std::string* error) {
  Checker c(m);
  if (m.name.empty() || m.name.size() > 31) c.Fail("model name missing or longer than 31 characters");
  if (m.defaultFont.size() > 31 || m.defaultPropFont.size() > 31) c.Fail("default font name too long");

  // The length limit covers the strings of each language, unlike the lookup of names.
  for (const auto& [lang, table] : m.strings)
    for (const auto& [id, text] : table)
      if (text.size() > XPI_STRING_MAX) c.Fail("string " + std::to_string(id) + " longer than 127 characters");
  for (const auto& [id, text] : m.pjlStrings)
    if (text.size() > XPI_PJLSTRING_MAX) c.Fail("PJL string " + std::to_string(id) + " longer than 255 characters");

  for (const PAPERSOURCE& r : m.sources) { c.NonZero(r.dwBit, "source bit"); c.Name(r.sidSource, "source"); }
  for (const OUTPUTDEST& r : m.destinations) {
    c.NonZero(r.dwBit, "destination bit");
    c.Name(r.sidDest, "destination");
    c.Pjl(r.sidPJLDest, "destination");
  }
  for (const OPTION& r : m.options) { c.NonZero(r.dwBit, "option bit"); c.Name(r.sidOption, "option"); }
  // Paper numbers 256 to 288 are the user size and the printer's custom
  // sizes: a model's own papers are numbered above them (or below 256).
  auto freePaperNumber = [](SHORT n) { return n < DMPAPER_USER || n > CUSTOM_PAPER_LAST; };
  for (const PAPER_SIZE& r : m.papers) {
    c.Name(r.sidPaper, "paper");
    if (!freePaperNumber(r.sPrnPaper))
      c.Fail("paper number " + std::to_string(r.sPrnPaper) + " belongs to the custom sizes (256 to 288)");
  }
  for (const SCALEDPAPER& r : m.scaledPapers)
    if (!freePaperNumber(r.dmPaperSize))
      c.Fail("scaled-paper number " + std::to_string(r.dmPaperSize) + " belongs to the custom sizes (256 to 288)");
  for (const QLMEDIA_TYPE& r : m.media) { c.NonZero(r.dwBit, "media bit"); c.Name(r.sidMedia, "media"); }
  for (const MEM_CFG& r : m.memory) c.NonZero(uint16_t(r.sTotal), "memory total");
  for (SHORT id : m.copyright) c.Name(id, "copyright");
  // Only the system face is tested; the printer face that replaces it may be empty.
  for (const auto& [sys, prt] : m.fontSubs)
    if (sys.empty()) c.Fail("font-sub: an empty system face would end the list");
  for (const INVALIDCOMBO& r : m.invalidCombos) c.Name(r.sidUser, "invalid", false);
  for (const PRN_MARGIN& r : m.margins)
    if (r.sResolution <= 0) c.Fail("margin: resolution must be above 0");
  // The fallback stays all zero until its statement is read, so a model with margin rows but no
  // margin-fallback is refused here, while a model with no margins passes.
  if (m.hasMargins && m.marginFallback.sResolution <= 0) c.Fail("margin-fallback: resolution must be above 0");
  for (const PRNRESOLUTION& r : m.resolutions) {
    c.Name(r.sidResolution, "resolution");
    if (r.sResolution <= 0 || r.sXResolution <= 0 || r.sYResolution <= 0)
      c.Fail("resolution: dots per inch must be above 0");
    // These three columns exist only in the printer build's rows; a fax-build model stores its
    // resolutions as QLRESOLUTION.
    const bool printer = m.info.sBuild == XPI_BUILD_PRINTER;
    if (!printer && (r.sidPJL != 0 || r.sHalftoneDim != 0 || r.sHalftoneId != 0))
      c.Fail("resolution: pjl=, halftone-dim= and halftone-data= are rows of printer-build models");
    if (r.sidPJL != 0) c.Pjl(r.sidPJL, "resolution");
    if (r.sHalftoneDim < 0 || r.sHalftoneDim > 32) c.Fail("resolution: halftone-dim is 0 to 32");
    // The item must match the dimension exactly: halftone-dim=4 needs 4 x 4 x 32 = 512 bytes. A
    // halftone-data= without halftone-dim= expects 0 bytes and so fails against a generated item.
    if (r.sHalftoneId != 0) {
      auto it = m.data.find(r.sHalftoneId);
      if (it == m.data.end())
        c.Fail("resolution: halftone-data names no halftone-data item");
      else if (it->second.size() != size_t(r.sHalftoneDim) * r.sHalftoneDim * 32)
        c.Fail("resolution: halftone-data item is not halftone-dim x halftone-dim x 32 bytes");
    }
  }
  for (size_t i = 0; i < m.pjlOptions.size(); ++i) {
    const PJLOPTION& r = m.pjlOptions[i];
    c.Name(r.sidOption, "pjl-option");
    c.Pjl(r.sidPJL, "pjl-option");
    // An option's values end where the next option's begin, and the last option's at the end of
    // the table. With options starting at 0 and 2 and three values, the first owns rows 0 and 1
    // and the second owns row 2; equal starts mean the first has none.
    const size_t end = i + 1 < m.pjlOptions.size() ? size_t(m.pjlOptions[i + 1].sValueIndex) : m.pjlValues.size();
    if (size_t(r.sValueIndex) >= end) c.Fail("pjl-option without pjl-value rows");
  }
  // A value row named 0 is a value the user types (its option's first row).
  for (const PJLVALUE& r : m.pjlValues) {
    c.Name(r.sidUser, "pjl-value", false);
    if (r.sidUser != 0) c.Pjl(r.sidPJL, "pjl-value");
  }
  for (const COLOR_CORRECTION& r : m.corrections) {
    c.NonZero(r.dwColorCorrection, "color-correction value");
    c.Name(r.sidCorrection, "color-correction");
  }
  for (int k = 0; k < 4; ++k)
    for (const COLOR_OPTION& r : m.colorOptions[k]) {
      c.Name(r.sidOption, "color-option");
      // An option at the end of the text with no color-value after it has a first value equal to
      // the table's size and is refused here.
      c.Index(r.sValueIndex, m.colorValues.size(), "color-option first value");
    }
  for (const COLOR_VALUE& r : m.colorValues) c.Name(r.sidValue, "color-value");
  // An option's values run from its first value row to the next option's;
  // a selection's value counts from its option's first.
  std::set<int> valueStarts;
  // The four kinds of option share one value table, so the starts of all kinds are needed to find
  // where an option's values end.
  for (int k = 0; k < 4; ++k)
    for (const COLOR_OPTION& r : m.colorOptions[k]) valueStarts.insert(r.sValueIndex);
  auto valuesOf = [&](const COLOR_OPTION& option) {
    // With starts 0 and 2 and three values in the table, the option at 0 has two values and the
    // option at 2 has one.
    auto next = valueStarts.upper_bound(option.sValueIndex);
    return size_t((next != valueStarts.end() ? *next : int(m.colorValues.size())) - option.sValueIndex);
  };
  for (const COLOR_SELECTION& r : m.selections) {
    // Type 0 is the row that ends a run, not a selection; skipping it also keeps the index
    // sObjectType - 1 from becoming -1.
    if (r.sObjectType == 0) continue;
    const auto& options = m.colorOptions[r.sObjectType - 1];
    c.Index(r.sOptionIndex, options.size(), "color-selection option");
    // The test is repeated because the failure noted just above does not leave the loop, and the
    // option is about to be indexed.
    if (r.sOptionIndex >= 0 && size_t(r.sOptionIndex) < options.size())
      c.Index(r.sValueIndex, valuesOf(options[size_t(r.sOptionIndex)]), "color-selection value");
  }
  for (const OCMVALUE& r : m.screening) c.Name(r.sidUser, "screening");
  for (const SCALEDPAPER& r : m.scaledPapers) c.Name(r.sidPaper, "scaled-paper");

  const XPIPRNINFO& p = m.info;
  c.Name(p.sidResolution, "sid-resolution", false);
  c.Name(p.sidDestination, "sid-destination", false);
  c.Pjl(p.sidLogoURL, "sid-logo-url");  // the link is read as a PJL string
  // The default destination is given as the id of a PJL string, not as a row of the destination
  // table.
  c.Pjl(p.sDefaultDstPJLsid, "default-destination");
  c.Pjl(p.sidCollate, "sid-collate");
  // A default left at 0 is the first row, which would be out of range in an empty table, hence the
  // test for rows here and for screening and correction below.
  if (!m.resolutions.empty()) c.Index(p.sDefaultResolution, m.resolutions.size(), "default-resolution");
  // This default counts from 1, with 0 for none: default-media 1 is row 0 of the media table.
  if (p.sDefaultMediaTypeIndex != 0) c.Index(p.sDefaultMediaTypeIndex - 1, m.media.size(), "default-media");
  if (!m.screening.empty()) c.Index(p.sDefaultScreening, m.screening.size(), "default-screening");
  if (!m.corrections.empty()) c.Index(p.sDefaultColorCorrection, m.corrections.size(), "default-color-correction");
  for (SHORT pic : {p.sLogoBitmap, p.sMainBitmap})
    if (pic != 0 && !m.pictures.count(pic)) c.Fail("no picture " + std::to_string(pic));
  // 32767 is the largest value a SHORT can hold.
  if (m.fonts.size() > 32767) c.Fail("too many fonts");
  for (const auto& f : m.fonts)
    if (f.size() > XPI_FONTGROUP_MAX) c.Fail("a font's metrics exceed 32767 bytes");

  // The caller's error string is written only on failure.
  if (!c.Error().empty()) {
    *error = c.Error();
    return false;
  }
  return true;
}

}  // namespace xpic
