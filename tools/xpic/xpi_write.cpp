// Laying a model out as a model description file: header, model name, the
// printer information section with its tables, the language table, the
// strings, the PJL strings, the font metrics, the pictures and the colour
// command table, in that order.
#include <cstring>

#include "byte_writer.h"
#include "xpi_model.h"

namespace xpic {

namespace {

using mfptool::ByteWriter;

// Rows of one table, then (for lists) an all-zero end row.
template <class Row>
DWORD Table(ByteWriter& s, const std::vector<Row>& rows, bool endRow = true) {
  if (rows.empty()) return 0;
  s.Align(2);
  const DWORD at = DWORD(s.Size());
  for (const Row& r : rows) s.Raw(&r, sizeof r);
  if (endRow) s.Fill(sizeof(Row));
  return at;
}

DWORD TextAt(ByteWriter& s, const std::string& text) {
  if (text.empty()) return 0;
  const DWORD at = DWORD(s.Size());
  s.Text(text);
  return at;
}

// Offsets of strings inside one data area, which begins with an empty
// string at offset 0 for identifiers the model leaves out.
struct StringArea {
  ByteWriter data;
  StringArea() { data.U8(0); }
  int Add(const std::string& text) {
    const int at = int(data.Size());
    data.Text(text);
    return at;
  }
};

// The printer build's media rows name their media word by a PJL string:
// each word gets the id of a PJL string that holds it, a new one (above
// the model's own) when none does. Answers the ids in row order.
std::vector<SHORT> MediaPjlStrings(XpiModel* m) {
  std::vector<SHORT> ids;
  for (const QLMEDIA_TYPE& r : m->media) {
    const std::string word(r.cMedia, strnlen(r.cMedia, sizeof r.cMedia));
    SHORT id = 0;
    for (const auto& [at, text] : m->pjlStrings)
      if (!word.empty() && text == word) id = SHORT(at);
    if (id == 0 && !word.empty()) {
      id = SHORT(m->pjlStrings.empty() ? 1 : m->pjlStrings.rbegin()->first + 1);
      m->pjlStrings[id] = word;
    }
    ids.push_back(id);
  }
  return ids;
}

// The printer build's 48-byte paper rows and 44-byte media rows.
std::vector<PRNPAPER> PrinterPapers(const XpiModel& m) {
  std::vector<PRNPAPER> rows;
  for (const PAPER_SIZE& r : m.papers) {
    PRNPAPER row{};
    row.sidPaper = r.sidPaper;
    row.sPrnPaper = r.sPrnPaper;
    row.sWidth = r.sWidth;
    row.sLength = r.sLength;
    row.sMetric = r.sMetric;
    rows.push_back(row);
  }
  return rows;
}

std::vector<PRNMEDIA> PrinterMedia(const XpiModel& m, const std::vector<SHORT>& pjl) {
  std::vector<PRNMEDIA> rows;
  for (size_t i = 0; i < m.media.size(); ++i) {
    const QLMEDIA_TYPE& r = m.media[i];
    PRNMEDIA row{};
    row.dwBit = r.dwBit;
    row.sidMedia = r.sidMedia;
    row.sidPJL = i < pjl.size() ? pjl[i] : 0;
    std::memcpy(row.cMedia, r.cMedia, sizeof row.cMedia);
    row.dwMediaType = r.dwMediaType;
    rows.push_back(row);
  }
  return rows;
}

void WriteSection(const XpiModel& m, const std::vector<SHORT>& mediaPjl, ByteWriter& s) {
  XPIPRNINFO p = m.info;
  p.sSize = sizeof p;
  s.Fill(sizeof p);

  p.lpPaperSource = Table(s, m.sources);
  p.lpOutputDest = Table(s, m.destinations);
  p.lpOptions = Table(s, m.options);
  const bool printer = p.sBuild == XPI_BUILD_PRINTER;
  p.lpPaperSize = printer ? Table(s, PrinterPapers(m)) : Table(s, m.papers);
  p.lpMediaType = printer ? Table(s, PrinterMedia(m, mediaPjl)) : Table(s, m.media);
  p.lpMemoryCfg = Table(s, m.memory);
  p.lpsidCopyright = Table(s, m.copyright);
  p.lpDefaultFont = TextAt(s, m.defaultFont);
  p.lpDefaultPropFont = TextAt(s, m.defaultPropFont);
  p.sNumResidentFonts = SHORT(m.fonts.size());
  if (!m.fonts.empty()) {
    // Room for the font group list: at worst one group per font, and its 0.
    s.Align(2);
    p.lpsFontId = DWORD(s.Size());
    s.Fill(2 * (m.fonts.size() + 1));
  }
  if (!m.fontSubs.empty()) {
    p.lpFontSubs = DWORD(s.Size());
    for (const auto& [sys, prt] : m.fontSubs) {
      s.Text(sys);
      s.Text(prt);
    }
    s.U8(0);
  }
  p.lpusHalftone = Table(s, m.halftone, false);
  p.lpInvalidCombo = Table(s, m.invalidCombos);
  if (m.hasMargins) {
    s.Align(2);
    p.lpPrinterMargin = DWORD(s.Size());
    for (const PRN_MARGIN& r : m.margins) s.Raw(&r, sizeof r);
    PRN_MARGIN end = m.marginFallback;
    end.sSize = 0;
    s.Raw(&end, sizeof end);
  }
  if (p.sBuild == XPI_BUILD_PRINTER) {
    p.lpResolutions = Table(s, m.resolutions);
  } else {
    std::vector<QLRESOLUTION> rows;
    for (const PRNRESOLUTION& r : m.resolutions)
      rows.push_back(QLRESOLUTION{r.sidResolution, r.sResolution, r.sXResolution, r.sYResolution});
    p.lpResolutions = Table(s, rows);
  }
  p.lpPJLOptions = Table(s, m.pjlOptions);
  p.lpPJLValues = Table(s, m.pjlValues, false);
  p.lpColorCorrections = Table(s, m.corrections);
  p.lpTextColorOptions = Table(s, m.colorOptions[0]);
  p.lpImageColorOptions = Table(s, m.colorOptions[1]);
  p.lpGraphicsColorOptions = Table(s, m.colorOptions[2]);
  p.lpGeneralColorOptions = Table(s, m.colorOptions[3]);
  p.lpColorValues = Table(s, m.colorValues, false);
  p.lpColorSelections = Table(s, m.selections, false);  // runs carry their own ends
  p.lpScreening = Table(s, m.screening);
  p.lpScaledPapers = Table(s, m.scaledPapers);
  std::memcpy(s.Bytes().data(), &p, sizeof p);
}

}  // namespace

bool WriteXpi(const XpiModel& given, std::vector<uint8_t>* out, std::string* error) {
  XpiModel m = given;
  const std::vector<SHORT> mediaPjl =
      m.info.sBuild == XPI_BUILD_PRINTER ? MediaPjlStrings(&m) : std::vector<SHORT>();
  ByteWriter w;
  XPIHEADER h{};
  h.lVersion = XPI_VERSION;
  w.Fill(sizeof h);

  h.lPrinterName = LONG(w.Size());
  w.Text(m.name);
  w.Align(2);

  ByteWriter section;
  WriteSection(m, mediaPjl, section);
  if (section.Size() > 0xFFFF) {
    *error = "the printer information exceeds 64 KB";
    return false;
  }
  h.lPrinterInfo = LONG(w.Size());
  w.Raw(section.Bytes().data(), section.Size());
  w.Align(2);

  // Languages: the first one's strings begin at entry 0 of the string
  // offset table, so that a language without its own strings (entry 0)
  // reads them; every further language has a block of its own.
  int maxId = -1, maxLanguage = 0;
  std::vector<int> order;
  if (m.firstLanguage >= 0) order.push_back(m.firstLanguage);
  for (const auto& [lang, table] : m.strings) {
    if (lang != m.firstLanguage) order.push_back(lang);
    if (lang > maxLanguage) maxLanguage = lang;
    if (!table.empty() && table.rbegin()->first > maxId) maxId = table.rbegin()->first;
  }
  const int block = maxId + 1;
  if (int64_t(block) * int64_t(order.size()) > 0xFFFF) {
    *error = "too many strings for the language table";
    return false;
  }
  h.lLanguageOffsets = LONG(w.Size());
  for (int lang = 0; lang <= maxLanguage; ++lang) {
    int entry = 0;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == lang) entry = int(i) * block;
    w.U16(entry);
  }

  StringArea strings;
  ByteWriter offsets;
  for (int lang : order) {
    const auto& table = m.strings.at(lang);
    for (int id = 0; id < block; ++id) {
      auto it = table.find(id);
      offsets.U16(it == table.end() ? 0 : strings.Add(it->second));
    }
  }
  if (strings.data.Size() > 0x7FFF) {
    *error = "the string data exceed 32 KB";
    return false;
  }
  h.lStringOffsets = LONG(w.Size());
  w.Raw(offsets.Bytes().data(), offsets.Size());
  h.lStringTable = LONG(w.Size());
  w.Raw(strings.data.Bytes().data(), strings.data.Size());
  w.Align(2);

  StringArea pjl;
  ByteWriter pjlOffsets;
  const int maxPjl = m.pjlStrings.empty() ? -1 : m.pjlStrings.rbegin()->first;
  for (int id = 0; id <= maxPjl; ++id) {
    auto it = m.pjlStrings.find(id);
    pjlOffsets.U16(it == m.pjlStrings.end() ? 0 : pjl.Add(it->second));
  }
  if (pjl.data.Size() > 0x7FFF) {
    *error = "the PJL string data exceed 32 KB";
    return false;
  }
  h.lPJLStringOffsets = LONG(w.Size());
  w.Raw(pjlOffsets.Bytes().data(), pjlOffsets.Size());
  h.lPJLStringTable = LONG(w.Size());
  w.Raw(pjl.data.Bytes().data(), pjl.data.Size());
  w.Align(4);

  h.lFontMetricOffsets = LONG(w.Size());
  DWORD at = 0;
  for (const auto& f : m.fonts) {
    w.U32(at);
    at += DWORD(f.size());
  }
  w.U32(at);
  h.lFontMetrics = LONG(w.Size());
  for (const auto& f : m.fonts) w.Raw(f.data(), f.size());
  w.Align(4);

  h.lBitmapOffsets = LONG(w.Size());
  const int maxPicture = m.pictures.empty() ? -1 : m.pictures.rbegin()->first;
  at = 0;
  for (int id = 0; id <= maxPicture; ++id) {
    auto it = m.pictures.find(id);
    w.U32(it == m.pictures.end() ? 0xFFFFFFFFu : at);
    if (it != m.pictures.end()) at += DWORD(it->second.size());
  }
  h.lBitmap = LONG(w.Size());
  for (const auto& [id, image] : m.pictures) w.Raw(image.data(), image.size());

  h.lColorCommandTable = LONG(w.Size());
  h.lColorCommandLength = LONG(m.colorCommands.size());
  w.Raw(m.colorCommands.data(), m.colorCommands.size());

  // The data area: an offset table by data id (absent ids 0xFFFFFFFF), then
  // the items.
  if (!m.data.empty()) {
    w.Align(4);
    h.lReserved2 = LONG(w.Size());
    at = 0;
    for (int id = 0; id <= m.data.rbegin()->first; ++id) {
      auto it = m.data.find(id);
      w.U32(it == m.data.end() ? 0xFFFFFFFFu : at);
      if (it != m.data.end()) at += DWORD(it->second.size());
    }
    h.lReserved3 = LONG(w.Size());
    for (const auto& [id, item] : m.data) w.Raw(item.data(), item.size());
  }

  std::memcpy(w.Bytes().data(), &h, sizeof h);
  *out = w.Bytes();
  return true;
}

}  // namespace xpic
