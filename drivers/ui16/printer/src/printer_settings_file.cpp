// [PrinterSettings] of the printer build: one table of keys in file order,
// walked by the writer and the reader, and the exception keys of page
// languages 3 and 4.
#include "ui16/printer_settings_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ui16/exception_styles.h"
#include "ui16/ini_settings.h"
#include "ui16/settings_sections.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"
#include "win/profile.h"
#include "win/strings.h"

namespace {

// How a key's value is written and read.
enum class Enc {
  kInt,      // "%d" of a 16-bit field
  kIntLong,  // "%d" of a 16-bit field that may be negative: read as a long
  kLong,     // "%ld" of a 32-bit field
  kHex,      // "%08lX" of a 32-bit field
  kText,     // text of a `width`-byte field
  kByte,     // "%d" of an 8-bit field
};

// When a key is written and read.
enum class When {
  kAlways,
  kTextWatermark,   // bit 0 of ulWMType set
  kImageWatermark,  // a watermark without bit 0
  kPlacement,       // written for an image watermark with page language 3, read always
  // Rows of this kind are still written for every document. Applies answers true for them, and
  // ZRB_ReadDevModeFromFile skips them when its `application` argument is set.
  kNotApplication,  // not read for the settings of one application's document
  kPdl3,
  kNotPdl3,
  kNotPdl34,        // the insert-page list
  kPdl34,           // the exception keys
};

// One row ties a key name to a place in the record. Writer and reader both add `at` to the
// record's first byte and let `enc` decide how many bytes are touched, so a row whose encoding is
// wider than its field would reach into the next field.
struct Key {
  const char* name;
  size_t at;  // offset in the whole record
  Enc enc;
  When when = When::kAlways;
  size_t width = 0;  // bytes of a text field
  int count = 0;     // numbered keys name + i (0 = one plain key)
};

// The offsets are counted from the start of QLDEVMODE, also for fields nested in gui or gui_info,
// so a single base pointer serves all rows.
#define AT(field) offsetof(QLDEVMODE, field)
#define GI(field) offsetof(QLDEVMODE, gui.gui_info.field)

// Special rows, found by their offsets.
constexpr size_t kWMTypeAt = AT(gui.ulWMType);
// The special rows are matched by offset and not by name, because a name such as "InsertPages"
// stands in the table twice.
constexpr size_t kInsertOffsetAt = AT(gui.sInsertPageOffset);
constexpr size_t kPlacementAt = AT(gui.usWMPlacement);  // also sWMBold's
// Each entry here is a pair of 16-bit values, offset and length, which the general code for
// numbered keys cannot step through.
constexpr size_t kColorCommandsAt = GI(ColorCommand);
// Two rows of the table point at these bytes. Their conditions, kPdl34 and kNotPdl34, exclude each
// other, so for a given page language just one of them reads or writes the area.
constexpr size_t kExceptionsAt = GI(ExceptionData);    // also the insert-page list's

// The order of rows is part of the logic. WMType must stand before the other watermark rows, since
// the reader learns the type there and uses it to choose among them. Of the two Collate rows the
// later one decides the value in the file. A new row needs the encoding and the byte width of its
// field, and for numbered keys a count no larger than the array.
const Key kKeys[] = {
    {"Orientation", AT(dm.dmOrientation), Enc::kInt},
    {"PaperSize", AT(dm.dmPaperSize), Enc::kInt},
    {"Copies", AT(dm.dmCopies), Enc::kInt},
    {"DefaultSource", AT(dm.dmDefaultSource), Enc::kInt},
    {"PrintQuality", AT(dm.dmPrintQuality), Enc::kInt},
    {"Color", AT(dm.dmColor), Enc::kInt},
    {"Duplex", AT(dm.dmDuplex), Enc::kInt},
    {"YResolution", AT(dm.dmYResolution), Enc::kInt},
    // The key serves dmCollate and sCollate: the file keeps the second
    // write, and reading it sets both.
    {"Collate", AT(dm.dmCollate), Enc::kInt},
    {"ICMMethod", AT(dm.dmICMMethod), Enc::kLong},
    {"ICMIntent", AT(dm.dmICMIntent), Enc::kLong},
    {"MediaType", AT(dm.dmMediaType), Enc::kLong},
    {"NumResFonts", AT(gui.ulNumResFonts), Enc::kLong},
    {"DefaultFont", AT(gui.wcDefaultFont), Enc::kText, When::kAlways, 32},
    {"DefaultPropFont", AT(gui.wcDefaultPropFont), Enc::kText, When::kAlways, 32},
    {"DefaultFontSize", AT(gui.ulDefaultFontSize), Enc::kLong},
    {"Halftone", AT(gui.ulHalftone), Enc::kLong},
    {"HalftoneDim", AT(gui.ulHalftoneDim), Enc::kLong},
    {"Resolution", AT(gui.ulResolution), Enc::kLong},
    {"Rotate180", AT(gui.sRotate180), Enc::kInt},
    {"Collate", AT(gui.sCollate), Enc::kInt},
    {"Scale", AT(gui.sScale), Enc::kInt},
    {"ScaleTarget", AT(gui.sScaleTarget), Enc::kInt},
    {"TargetLength", AT(gui.sTargetLength), Enc::kInt},
    {"TargetWidth", AT(gui.sTargetWidth), Enc::kInt},
    {"BookletPrint", AT(gui.sBookletPrint), Enc::kInt},
    {"PageBorders", AT(gui.sPageBorders), Enc::kInt},
    {"PagesPerSheet", AT(gui.lPagesPerSheet), Enc::kLong},
    {"BindLong", AT(gui.lBindLong), Enc::kLong},
    {"BindShort", AT(gui.lBindShort), Enc::kLong},
    {"WMType", kWMTypeAt, Enc::kHex},
    {"WMOnePage", AT(gui.sWMOnePage), Enc::kInt},
    {"WMString", AT(gui.wcWMString), Enc::kText, When::kTextWatermark, 64},
    {"WMFace", AT(gui.wcWMFace), Enc::kText, When::kTextWatermark, 32},
    {"WMCharSet", AT(gui.sWMCharSet), Enc::kInt, When::kTextWatermark},
    {"WMPtSize", AT(gui.ulWMPtSize), Enc::kLong, When::kTextWatermark},
    {"WMBold", AT(gui.sWMBold), Enc::kInt, When::kTextWatermark},
    {"WMItalic", AT(gui.sWMItalic), Enc::kInt, When::kTextWatermark},
    {"WMAngle", AT(gui.ulWMAngle), Enc::kLong, When::kTextWatermark},
    {"WMColor", AT(gui.ulWMColor), Enc::kHex, When::kTextWatermark},
    {"WMPlacement", kPlacementAt, Enc::kInt, When::kPlacement},
    {"WMFileName", AT(gui.wcWMOverlayName), Enc::kText, When::kImageWatermark, 96},
    {"FrontCover", AT(gui.sFrontCover), Enc::kInt},
    {"FrontBin", AT(gui.sFrontBin), Enc::kInt},
    {"FrontPaperSize", AT(gui.sFrontPaperSize), Enc::kIntLong},
    {"FrontLength", AT(gui.sFrontLength), Enc::kInt},
    {"FrontWidth", AT(gui.sFrontWidth), Enc::kInt},
    {"FrontPPS", AT(gui.sFrontPPS), Enc::kInt},
    {"FrontDuplex", AT(gui.sFrontDuplex), Enc::kInt},
    {"BackCover", AT(gui.sBackCover), Enc::kInt},
    {"BackBin", AT(gui.sBackBin), Enc::kInt},
    {"BackPaperSize", AT(gui.sBackPaperSize), Enc::kIntLong},
    {"BackLength", AT(gui.sBackLength), Enc::kInt},
    {"BackWidth", AT(gui.sBackWidth), Enc::kInt},
    {"Separators", AT(gui.sSeparators), Enc::kInt},
    {"SeparatorBin", AT(gui.sSeparatorBin), Enc::kInt},
    {"SeparatorPaper", AT(gui.sSeparatorPaper), Enc::kIntLong},
    {"SeparatorLength", AT(gui.sSeparatorLength), Enc::kInt},
    {"SeparatorWidth", AT(gui.sSeparatorWidth), Enc::kInt},
    {"Margins", AT(gui.sMargins), Enc::kInt, When::kNotApplication},
    {"ColorMode", AT(gui.ulColorMode), Enc::kLong},
    {"MediaTypeIndex", AT(gui.sMediaTypeIndex), Enc::kInt},
    {"FrontMediaIndex", AT(gui.sFrontMediaIndex), Enc::kInt},
    {"BackMediaIndex", AT(gui.sBackMediaIndex), Enc::kInt},
    {"SeparatorMediaIndex", AT(gui.sSeparatorMediaIndex), Enc::kInt},
    {"LanguageLevel", AT(gui.sLanguageLevel), Enc::kInt},
    {"MarginLeft", AT(gui.sMarginLeft), Enc::kInt, When::kNotApplication},
    {"MarginTop", AT(gui.sMarginTop), Enc::kInt, When::kNotApplication},
    {"MarginRight", AT(gui.sMarginRight), Enc::kInt, When::kNotApplication},
    {"MarginBottom", AT(gui.sMarginBottom), Enc::kInt, When::kNotApplication},
    {"BlackText", AT(gui.sBlackText), Enc::kInt},
    {"BackDuplex", AT(gui.sBackDuplex), Enc::kInt},
    {"PageOrder", AT(gui.sPageOrder), Enc::kInt},
    {"ReverseOrder", AT(gui.sReverseOrder), Enc::kInt},
    {"BitmapFonts", AT(gui.sBitmapFonts), Enc::kInt},
    {"Contrast", AT(gui.sContrast), Enc::kIntLong},
    {"Brightness", AT(gui.sBrightness), Enc::kIntLong},
    {"HalftoneFrequency", AT(gui.sHalftoneFrequency), Enc::kInt},
    {"HalftoneAngle", AT(gui.sHalftoneAngle), Enc::kInt},
    {"MaxPageFeature", AT(gui.sMaxPageFeature), Enc::kInt},
    {"LanguageFeatures", AT(gui.ulLanguageFeatures), Enc::kHex},
    {"Overlay", AT(gui.sOverlay), Enc::kInt},
    {"OverlayFile", AT(gui.wcOverlayFile), Enc::kText, When::kAlways, 13},
    {"TextHdrOffset", AT(gui.sTextHdrOffset), Enc::kInt},
    {"TextHdrLength", AT(gui.sTextHdrLength), Enc::kInt},
    {"ImageHdrOffset", AT(gui.sImageHdrOffset), Enc::kInt},
    {"ImageHdrLength", AT(gui.sImageHdrLength), Enc::kInt},
    {"GraphicsHdrOffset", AT(gui.sGraphicsHdrOffset), Enc::kInt},
    {"GraphicsHdrLength", AT(gui.sGraphicsHdrLength), Enc::kInt},
    {"TextOffset", AT(gui.sTextOffset), Enc::kInt},
    {"TextLength", AT(gui.sTextLength), Enc::kInt},
    {"ImageOffset", AT(gui.sImageOffset), Enc::kInt},
    {"ImageLength", AT(gui.sImageLength), Enc::kInt},
    {"GraphicsOffset", AT(gui.sGraphicsOffset), Enc::kInt},
    {"GraphicsLength", AT(gui.sGraphicsLength), Enc::kInt},
    {"PageBorderWidth", AT(gui.sPageBorderWidth), Enc::kInt},
    {"InsertPages", AT(gui.sInsertPages), Enc::kInt, When::kNotPdl34},
    {"InsertPageOffset", kInsertOffsetAt, Enc::kInt, When::kNotPdl34},
    {"InsertPageBin", AT(gui.sInsertPageBin), Enc::kInt, When::kNotPdl34},
    {"InsertPageMediaIndex", AT(gui.sInsertPageMediaIndex), Enc::kInt, When::kNotPdl34},
    {"InsertPaper", AT(gui.sInsertPaper), Enc::kIntLong, When::kNotPdl34},
    {"InsertLength", AT(gui.sInsertLength), Enc::kInt, When::kNotPdl34},
    {"InsertWidth", AT(gui.sInsertWidth), Enc::kInt, When::kNotPdl34},
    {"CenterMargin", AT(gui.usCenterMargin), Enc::kInt},
    {"OuterMargin", AT(gui.usOuterMargin), Enc::kInt},
    {"OverlayFile2", AT(gui.wcOverlayFile2), Enc::kText, When::kAlways, 13},
    {"GenColorCmdCount", AT(gui.sGenColorCmdCount), Enc::kInt},
    {"Poster", AT(gui.sPosterGrowth), Enc::kInt},
    {"ColorFormat", GI(dwColorFormat), Enc::kHex},
    {"Profile", GI(sProfile), Enc::kInt},
    {"Screen", GI(sScreen), Enc::kInt},
    {"ColorCommand", kColorCommandsAt, Enc::kInt, When::kAlways, 0, QL_COLORCMD_COUNT},
    {"OCMValueIndex", GI(sOCMValueIndex), Enc::kInt, When::kPdl3, 0, QL_OPTIONVALUE_COUNT},
    {"OutputOCMsid", GI(sOutputOCMsid), Enc::kInt, When::kPdl3},
    {"PJLValueIndex", GI(sPJLValueIndex), Enc::kInt, When::kNotPdl3, 0, QL_OPTIONVALUE_COUNT},
    {"OutputPJLsid", GI(sOutputPJLsid), Enc::kInt, When::kNotPdl3},
    {"Metric", GI(bMetric), Enc::kInt},
    {"HTUser", GI(bHTUser), Enc::kInt},
    {"ResolutionIndex", GI(sResolution), Enc::kInt},
    {"Screening", GI(sScreening), Enc::kInt},
    {"TextOption", GI(sTextOption), Enc::kInt, When::kAlways, 0, 4},
    {"ImageOption", GI(sImageOption), Enc::kInt, When::kAlways, 0, 4},
    {"GraphicsOption", GI(sGraphicsOption), Enc::kInt, When::kAlways, 0, 4},
    {"GeneralOption", GI(sGeneralOption), Enc::kInt, When::kAlways, 0, 4},
    {"Style", kExceptionsAt, Enc::kInt, When::kPdl34},
    // Nine entries: the list has room for nine, though older files keep
    // eight (a reader of those keeps the ninth as it was).
    {"InsertPages", GI(sInsertPages), Enc::kInt, When::kNotPdl34, 0, QL_INSERTPAGE_COUNT},
    {"WMTransparency", GI(sWMTransparency), Enc::kInt},
    {"WMScaleX", GI(szlWMScale.cx), Enc::kLong},
    {"WMScaleY", GI(szlWMScale.cy), Enc::kLong},
    {"OutputQuality", GI(bOutputQuality), Enc::kByte},
    {"SeparatorSheet", GI(bSeparatorSheet), Enc::kByte},
};

#undef AT
#undef GI

// Numbered keys count from 0: ("TextOption", 2) gives "TextOption2".
std::string Numbered(const std::string& base, int i) { return base + std::to_string(i); }

// Low byte first: the bytes 34 12 (hex) read as 0x1234. Going byte by byte lets these helpers work
// at any offset, whatever the alignment.
WORD Get16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
DWORD Get32(const BYTE* p) { return DWORD(Get16(p)) | DWORD(Get16(p + 2)) << 16; }
void Put16(BYTE* p, WORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8); }
void Put32(BYTE* p, DWORD v) { Put16(p, WORD(v)), Put16(p + 2, WORD(v >> 16)); }

// A text as one value: up to its first line break.
std::string OneLine(std::string text) {
  // A line break inside a value would end it in the file, and the rest would be taken for a line
  // of its own.
  const size_t brk = text.find_first_of("\r\n");
  if (brk != std::string::npos) text.resize(brk);
  return text;
}

// A text as the profile writer must put it so that a read gives it back:
// a read trims blanks and takes off one pair of quotes, so a text that
// begins or ends with either is written inside double quotes.
std::string AsValue(const std::string& text) {
  // A text such as " Draft" with a leading blank is written with double quotes around it. An empty
  // text is left alone, as it has no edge to protect.
  auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  if (!text.empty() && (edge(text.front()) || edge(text.back()))) return '"' + text + '"';
  return text;
}

// The text of a `width`-byte field: up to its terminator or its end.
std::string FieldText(const BYTE* field, size_t width) {
  const char* p = reinterpret_cast<const char*>(field);
  // A field filled to its last byte has no terminator, so the search for one stops at `width`.
  return std::string(p, strnlen(p, width));
}

// Only the part after the last backslash counts, so "C:\DRV\MODEL.XPI" and "D:\MODEL.XPI" give the
// same name. The writer stores it under "XPI" and the reader compares it, which keeps settings
// tied to their model even if the folder differs.
std::string ModelFileName(const QLDEVMODE* record) {
  const GUI_INFO* gi = GuiInfo(record);
  const std::string path(gi->tcXPIName, strnlen(gi->tcXPIName, sizeof gi->tcXPIName));
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTextWatermark(DWORD type) { return (type & QL_WMTYPE_TEXT) != 0; }
// Type 0 means no watermark and is neither text nor image, so neither group of keys is used. Any
// other value without the text bit counts as an image.
bool IsImageWatermark(DWORD type) { return type != 0 && !IsTextWatermark(type); }
bool HasExceptions(int pdl) { return pdl == PDL_IMAGE || pdl == PDL_QUILLON; }

// Whether a row's keys are in the file, by the watermark type (the
// record's when writing, the file's when reading) and the page language.
bool Applies(When when, DWORD wmType, int pdl, bool writing) {
  switch (when) {
    case When::kAlways: return true;
    case When::kTextWatermark: return IsTextWatermark(wmType);
    case When::kImageWatermark: return IsImageWatermark(wmType);
    // When writing, the placement goes out only for an image watermark, because for a text
    // watermark the same bytes hold the bold flag and WMBold writes them.
    case When::kPlacement: return !writing || (IsImageWatermark(wmType) && pdl == PDL_IMAGE);
    case When::kNotApplication: return true;  // the reader decides
    case When::kPdl3: return pdl == PDL_IMAGE;
    case When::kNotPdl3: return pdl != PDL_IMAGE;
    case When::kNotPdl34: return !HasExceptions(pdl);
    case When::kPdl34: return HasExceptions(pdl);
  }
  // Reached only by a value outside the enumeration; such a row would be left out.
  return false;
}

// --- writing ---------------------------------------------------------------

// The section's keys gathered in file order and written in one go (a
// profile write per key would rewrite the file each time). A key written
// again keeps its place and takes the new value, as a profile write does.
class SectionWriter {
 public:
  // The value is cut to 16 bits and written with its sign, so a field holding 0xFFFF appears in
  // the file as -1.
  bool Int(const std::string& key, LONG v) { return Put(key, std::to_string(SHORT(v))); }
  bool Long(const std::string& key, LONG v) { return Put(key, std::to_string(v)); }
  // Eight digits and the terminator fill the nine bytes exactly: 0x00FF0000 is written as
  // "00FF0000".
  bool Hex(const std::string& key, DWORD v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(v));
    return Put(key, text);
  }
  // The text is cut at its line break first and quoted afterwards. The other way round, the cut
  // could take the closing quote away.
  bool Text(const std::string& key, const std::string& v) { return Put(key, AsValue(OneLine(v))); }
  bool Field(const std::string& key, const BYTE* p, Enc enc, size_t width) {
    switch (enc) {
      case Enc::kInt:
      case Enc::kIntLong: return Int(key, SHORT(Get16(p)));
      case Enc::kLong: return Long(key, LONG(Get32(p)));
      case Enc::kHex: return Hex(key, Get32(p));
      case Enc::kText: return Text(key, FieldText(p, width));
      // The byte is widened without a sign before it is written, so 200 stays 200.
      case Enc::kByte: return Int(key, p[0]);
    }
    return false;
  }
  // Replaces the file's section with the gathered keys.
  bool Flush(LPCSTR file) const {
    // Builds the block that the profile call expects: each "key=value" ends with a zero byte and
    // one more zero closes the list, as in "Copies=1", 0, "Color=2", 0, 0. Since the whole section
    // is replaced, keys that were not gathered this time disappear from the file.
    std::string data;
    for (const auto& [key, value] : entries_) data += key + "=" + value + '\0';
    data += '\0';
    if (WritePrivateProfileSection(kSection, data.c_str(), file)) return true;
    Tracef(2, "ERROR: writing [%s] of '%s' failed.\n", kSection, file);
    return false;
  }
  static constexpr const char* kSection = SETTINGS_SECTION_DEVMODE;

 private:
  bool Put(const std::string& key, const std::string& value) {
    // Profile keys do not differ by case, so the search ignores it too. With Collate gathered as 0
    // and later as 1, the file has one line, "Collate=1", in the place of the first.
    for (auto& entry : entries_)
      if (lstrcmpi(entry.first.c_str(), key.c_str()) == 0) {
        entry.second = value;
        return true;
      }
    entries_.emplace_back(key, value);
    return true;
  }
  // A list of pairs and not a map, because a map would lose the file order.
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Expands the packed exception area into one key per value. Damaged data does not stop the
// writing: what could be decoded is written, with counts that match it.
bool WriteExceptions(SectionWriter& w, const BYTE* area, int pdl) {
  PrinterExceptions set;
  if (!DecodePrinterExceptions(area, pdl, &set))
    Tracef(2, "ERROR: exception data is damaged; %d styles and %d blocks are written.\n", int(set.styles.size()),
           int(set.blocks.size()));
  // The counts are written from the decoded lists, and ReadExceptions runs its loops by them, so
  // they must agree with the numbered keys that follow.
  if (!w.Int("StyleCount", LONG(set.styles.size())) || !w.Int("BlockCount", LONG(set.blocks.size()))) return false;
  for (size_t n = 0; n < set.styles.size(); ++n) {
    const PrinterExceptionStyle& s = set.styles[n];
    const int i = int(n);
    if (!w.Int(Numbered("StyleType", i), s.bType) || !w.Int(Numbered("StyleUsage", i), s.bUsage)) return false;
    // Types 1 to 3 carry a bin and a medium; types 2 and 3 also carry a paper, written by the next
    // step. A style of type 1 therefore has no paper keys, and one of type 2 has both groups.
    if (s.bType >= 1 && s.bType <= 3 &&
        (!w.Int(Numbered("StyleBin", i), s.sBin) || !w.Int(Numbered("StyleMediaIndex", i), s.sMediaTypeIndex)))
      return false;
    if ((s.bType == 2 || s.bType == 3) &&
        (!w.Int(Numbered("StylePaperSize", i), s.sPaperSize) ||
         !w.Int(Numbered("StylePaperLength", i), s.sPaperLength) ||
         !w.Int(Numbered("StylePaperWidth", i), s.sPaperWidth)))
      return false;
    // Overlay styles get their keys for PDL_QUILLON alone. ReadExceptions uses the same conditions
    // for each group, and the two must be changed together.
    if (s.bType == EXCEPTION_STYLE_OVERLAY && pdl == PDL_QUILLON &&
        (!w.Int(Numbered("StyleOverlayUnder", i), s.bUnder) || !w.Text(Numbered("StyleOverlayFile", i), s.name)))
      return false;
    if (s.bType == EXCEPTION_STYLE_WATERMARK_FILE &&
        (!w.Int(Numbered("StyleWMOver", i), s.bOver) || !w.Int(Numbered("StyleWMPlacement", i), s.bPlacement) ||
         !w.Long(Numbered("StyleWMPositionX", i), s.lPositionX) ||
         !w.Long(Numbered("StyleWMPositionY", i), s.lPositionY) || !w.Long(Numbered("StyleWMWidth", i), s.lWidth) ||
         !w.Long(Numbered("StyleWMLength", i), s.lLength) ||
         !w.Int(Numbered("StyleWMResolution", i), s.sResolution) || !w.Int(Numbered("StyleWMAlpha", i), s.bAlpha) ||
         !w.Text(Numbered("StyleWMFileName", i), s.name)))
      return false;
  }
  // Blocks refer to styles by index, so the styles above must be written in their list order for
  // these numbers to stay right.
  for (size_t j = 0; j < set.blocks.size(); ++j) {
    const PrinterExceptionBlock& b = set.blocks[j];
    if (!w.Int(Numbered("BlockStyleIndex", int(j)), b.bStyleIndex) ||
        !w.Int(Numbered("BlockPageCount", int(j)), LONG(b.pages.size())))
      return false;
    // The hyphen keeps the two numbers apart: page 11 of block 1 is "BlockPage1-11" and page 1 of
    // block 11 is "BlockPage11-1". Without it both would be "BlockPage111".
    for (size_t k = 0; k < b.pages.size(); ++k)
      if (!w.Int(Numbered("BlockPage", int(j)) + "-" + std::to_string(k), SHORT(b.pages[k]))) return false;
  }
  return true;
}

// --- reading ---------------------------------------------------------------

class SectionReader {
 public:
  // Keeps only the two pointers, so the file and section names must outlive the reader.
  SectionReader(LPCSTR file, LPCSTR section) : file_(file), section_(section) {}
  bool Has(const std::string& key) {
    // Asks for the key with a default of the single character 1 (hex 01). Only a missing key
    // brings that back, whereas a key with an empty value gives length 0 and counts as present.
    char probe[2];
    return GetPrivateProfileString(section_, key.c_str(), "\x01", probe, sizeof probe, file_) != 1 ||
           probe[0] != '\x01';
  }
  SHORT Int(const std::string& key, SHORT current) {
    return SHORT(GetPrivateProfileInt16(section_, key.c_str(), current, file_));
  }
  LONG Long(const std::string& key, LONG current) { return GetPrivateProfileLong(section_, key.c_str(), current, file_); }
  std::string Text(const std::string& key, const std::string& current, size_t width) {
    char value[261] = {};
    // The size includes the terminator and is held to the local buffer, so a 13-byte field gets at
    // most 12 characters and no text is longer than 260.
    const DWORD size = DWORD(width < sizeof value ? width : sizeof value);
    GetPrivateProfileString(section_, key.c_str(), current.c_str(), value, size, file_);
    return value;
  }
  // The numeric cases pass the field's present value as the default, so a key that the file lacks
  // leaves the field unchanged.
  void Field(const std::string& key, BYTE* p, Enc enc, size_t width) {
    switch (enc) {
      case Enc::kInt: Put16(p, WORD(Int(key, SHORT(Get16(p))))); break;
      // The present value is widened with its sign, and the result is cut back to 16 bits: -20 in
      // the file is stored as 0xFFEC.
      case Enc::kIntLong: Put16(p, WORD(Long(key, SHORT(Get16(p))))); break;
      case Enc::kLong: Put32(p, DWORD(Long(key, LONG(Get32(p))))); break;
      case Enc::kHex: Put32(p, GetPrivateProfileHex(section_, key.c_str(), Get32(p), file_)); break;
      case Enc::kByte: p[0] = BYTE(Int(key, p[0])); break;
      case Enc::kText: {
        // A missing key leaves the field as it is (a default text would
        // come back without its trailing blanks).
        if (!Has(key)) break;
        const std::string text = Text(key, "", width);
        // The whole field is cleared first, so nothing of a longer old text stays behind the new
        // one. Copying at most width - 1 bytes then leaves the last byte as terminator.
        std::memset(p, 0, width);
        std::memcpy(p, text.data(), std::min(text.size(), width - 1));
        break;
      }
    }
  }

 private:
  LPCSTR file_;
  LPCSTR section_;
};

// The exception keys over the record's exception data. What the file gives
// must fit the 434 bytes as a whole; when it does not, the exception data
// is dropped (no styles, no blocks) and the rest of the record stays as read.
void ReadExceptions(SectionReader& r, BYTE* area, int pdl) {
  // The record's own exceptions are decoded first and serve as defaults, counts included. A file
  // without any exception keys thus describes the same styles and blocks again.
  PrinterExceptions current;
  DecodePrinterExceptions(area, pdl, &current);
  const LONG styles = r.Long("StyleCount", LONG(current.styles.size()));
  const LONG blocks = r.Long("BlockCount", LONG(current.blocks.size()));
  PrinterExceptions set;
  // Checked before the loops, so a damaged count such as -1 or 70000 ends in dropped data and not
  // in thousands of reads.
  const bool counted = styles >= 0 && styles <= 255 && blocks >= 0 && blocks <= 255;
  bool fits = counted;
  for (int i = 0; fits && i < styles; ++i) {
    // A style beyond those in the record takes its defaults from an empty style. Adding a third
    // style to a record with two works this way.
    const PrinterExceptionStyle old = size_t(i) < current.styles.size() ? current.styles[i] : PrinterExceptionStyle();
    PrinterExceptionStyle s;
    s.bType = BYTE(r.Int(Numbered("StyleType", i), old.bType));
    s.bUsage = BYTE(r.Int(Numbered("StyleUsage", i), old.bUsage));
    // The type just read decides which keys are looked up, not the record's old type. Groups that
    // do not belong to the new type keep the values of a fresh style.
    if (s.bType >= 1 && s.bType <= 3) {
      s.sBin = r.Int(Numbered("StyleBin", i), old.sBin);
      s.sMediaTypeIndex = r.Int(Numbered("StyleMediaIndex", i), old.sMediaTypeIndex);
    }
    if (s.bType == 2 || s.bType == 3) {
      s.sPaperSize = r.Int(Numbered("StylePaperSize", i), old.sPaperSize);
      s.sPaperLength = r.Int(Numbered("StylePaperLength", i), old.sPaperLength);
      s.sPaperWidth = r.Int(Numbered("StylePaperWidth", i), old.sPaperWidth);
    }
    if (s.bType == EXCEPTION_STYLE_OVERLAY && pdl == PDL_QUILLON) {
      s.bUnder = BYTE(r.Int(Numbered("StyleOverlayUnder", i), old.bUnder));
      // The extra byte is for the terminator, so the name has at most EXCEPTION_STYLE_NAME_MAX
      // characters.
      s.name = r.Text(Numbered("StyleOverlayFile", i), old.name, EXCEPTION_STYLE_NAME_MAX + 1);
    }
    if (s.bType == EXCEPTION_STYLE_WATERMARK_FILE) {
      s.bOver = BYTE(r.Int(Numbered("StyleWMOver", i), old.bOver));
      s.bPlacement = BYTE(r.Int(Numbered("StyleWMPlacement", i), old.bPlacement));
      s.lPositionX = r.Long(Numbered("StyleWMPositionX", i), old.lPositionX);
      s.lPositionY = r.Long(Numbered("StyleWMPositionY", i), old.lPositionY);
      s.lWidth = r.Long(Numbered("StyleWMWidth", i), old.lWidth);
      s.lLength = r.Long(Numbered("StyleWMLength", i), old.lLength);
      s.sResolution = r.Int(Numbered("StyleWMResolution", i), old.sResolution);
      s.bAlpha = BYTE(r.Int(Numbered("StyleWMAlpha", i), old.bAlpha));
      s.name = r.Text(Numbered("StyleWMFileName", i), old.name, EXCEPTION_STYLE_NAME_MAX + 1);
    }
    set.styles.push_back(s);
  }
  // Skipped when the counts were refused, since `fits` is false by then.
  for (int j = 0; fits && j < blocks; ++j) {
    const PrinterExceptionBlock old = size_t(j) < current.blocks.size() ? current.blocks[j] : PrinterExceptionBlock();
    PrinterExceptionBlock b;
    b.bStyleIndex = BYTE(r.Int(Numbered("BlockStyleIndex", j), old.bStyleIndex));
    const LONG pages = r.Long(Numbered("BlockPageCount", j), LONG(old.pages.size()));
    // Every page takes two bytes: a count beyond the area cannot fit.
    if (pages < 0 || pages > QL_EXCEPTIONDATA_SIZE / 2) {
      // Leaves the loop before this block is added; `fits` then sends control to the branch below
      // that clears the area.
      fits = false;
      break;
    }
    for (int k = 0; k < pages; ++k) {
      // Pages past the old list default to 0, so a page key missing from the file gives page 0
      // there.
      const WORD was = size_t(k) < old.pages.size() ? old.pages[k] : 0;
      b.pages.push_back(WORD(r.Int(Numbered("BlockPage", j) + "-" + std::to_string(k), SHORT(was))));
    }
    set.blocks.push_back(b);
  }
  // Encoding is tried only when all counts were acceptable, and it writes over the area that was
  // decoded above. That is why `current` had to be a separate copy. If encoding fails, the
  // clearing below removes whatever the area holds.
  if (!fits || !EncodePrinterExceptions(set, pdl, area)) {
    Tracef(2, "ERROR: exception data of %ld styles and %ld blocks does not fit; it is dropped.\n", styles, blocks);
    std::memset(area, 0, QL_EXCEPTIONDATA_SIZE);
  }
}

}  // namespace

// Gathers all keys in memory and writes them at the end, so an early failure leaves the file
// untouched. Returns 1 on success and 0 on failure.
int ZRB_WriteDevModeToFile(LPCSTR file, const QLDEVMODE* record, int pdl) {
  TraceEnter("ZRB_WriteDevModeToFile");
  const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
  // Taken once from the record, as the choice of watermark keys depends on it for the whole walk.
  const DWORD wmType = record->gui.ulWMType;
  SectionWriter w;
  // The model file name goes in first; ZRB_ReadDevModeFromFile refuses a section in which it does
  // not match.
  bool ok = w.Text("XPI", ModelFileName(record));
  for (const Key& k : kKeys) {
    if (!ok) break;
    // A row left out here is also removed from an existing file, because Flush replaces the
    // section.
    if (!Applies(k.when, wmType, pdl, true)) continue;
    const BYTE* field = bytes + k.at;
    if (k.when == When::kPdl34) {
      ok = WriteExceptions(w, field, pdl);
    } else if (k.at == kInsertOffsetAt) {
      // The offset itself depends on the record's layout, so only its sign is kept: 0 or more is
      // written as 1 and a negative one as -1.
      ok = w.Int(k.name, SHORT(Get16(field)) < 0 ? -1 : 1);
    } else if (k.at == kColorCommandsAt) {
      // Each pair takes four bytes, offset first: pair 2 has its offset at byte 8 and its length
      // at byte 10.
      for (int i = 0; ok && i < k.count; ++i)
        ok = w.Int(Numbered("ColorCommandOffset", i), SHORT(Get16(field + 4 * i))) &&
             w.Int(Numbered("ColorCommandLength", i), SHORT(Get16(field + 4 * i + 2)));
    } else if (k.count > 0) {
      // The step of two bytes means that a numbered row must be an array of 16-bit values; entry 3
      // lies at byte 6.
      for (int i = 0; ok && i < k.count; ++i) ok = w.Field(Numbered(k.name, i), field + 2 * i, k.enc, k.width);
    } else {
      ok = w.Field(k.name, field, k.enc, k.width);
    }
  }
  ok = ok && w.Flush(file);
  TraceLeave("ZRB_WriteDevModeToFile");
  return ok ? 1 : 0;
}

// Lays the file's values over a record that must already be filled in, since its model file name
// is checked and its fields are the defaults for most missing keys. With `application` set, the
// margin rows and one language feature bit keep the record's values. Returns 0, with the record
// unchanged, when the section belongs to another model.
int ZRB_ReadDevModeFromFile(LPCSTR iniPath, LPCSTR section, QLDEVMODE* record, BOOL application, int pdl) {
  TraceEnter("ZRB_ReadDevModeFromFile");
  const std::string model = ModelFileName(record);
  char xpi[32] = {};
  GetPrivateProfileString(section, "XPI", "", xpi, sizeof xpi, iniPath);
  // The comparison is exact. A section without the key yields an empty name, which matches only a
  // record that has no model file name either.
  if (model != xpi) {
    Tracef(2, "ERROR: [%s] of '%s' is for model file '%s', not '%s'.\n", section, iniPath, xpi, model.c_str());
    TraceLeave("ZRB_ReadDevModeFromFile");
    return 0;
  }

  BYTE* bytes = reinterpret_cast<BYTE*>(record);
  // Saved before the walk, because the LanguageFeatures row overwrites the field and one bit is
  // needed again at the end.
  const DWORD features = record->gui.ulLanguageFeatures;
  SectionReader r(iniPath, section);
  // Stays 0, meaning no watermark, until the WMType row is reached.
  DWORD wmType = 0;
  for (const Key& k : kKeys) {
    BYTE* field = bytes + k.at;
    if (k.at == kWMTypeAt) {
      // Read with 0 as its default; then the placement, which shares its
      // bytes with the text watermark's bold flag, before the text keys.
      wmType = GetPrivateProfileHex(section, k.name, 0, iniPath);
      Put32(field, wmType);
      // For a text watermark the WMBold row comes later and puts its own value in these bytes.
      // Read after that row, the placement would destroy the bold flag.
      r.Field("WMPlacement", bytes + kPlacementAt, Enc::kInt, 0);
      continue;
    }
    // The placement was already read together with WMType, so its own row is passed over. The
    // other conditions use the type from the file, not the one the record had before.
    if (k.when == When::kPlacement || !Applies(k.when, wmType, pdl, false)) continue;
    if (k.when == When::kNotApplication && application) continue;
    if (k.when == When::kPdl34) {
      ReadExceptions(r, field, pdl);
    } else if (k.at == kInsertOffsetAt) {
      // The file keeps only the sign (the mode); the list stays where the
      // record has it.
      if (r.Has(k.name))
        Put16(field, WORD(r.Int(k.name, 1) < 0 ? -QL_EXCEPTIONINFO_OFFSET : QL_EXCEPTIONINFO_OFFSET));
    } else if (k.at == kColorCommandsAt) {
      // Uses the same four-byte steps and key names as the writer. Each half is read by itself, so
      // a missing length does not disturb its offset.
      for (int i = 0; i < k.count; ++i) {
        r.Field(Numbered("ColorCommandOffset", i), field + 4 * i, Enc::kInt, 0);
        r.Field(Numbered("ColorCommandLength", i), field + 4 * i + 2, Enc::kInt, 0);
      }
    } else if (k.count > 0) {
      for (int i = 0; i < k.count; ++i) r.Field(Numbered(k.name, i), field + 2 * i, k.enc, k.width);
    } else {
      r.Field(k.name, field, k.enc, k.width);
    }
  }
  // Bit 0x02 goes back to what it was before the walk, and the other bits come from the file: with
  // 0x05 read and 0x02 set before, the result is 0x07.
  if (application)
    record->gui.ulLanguageFeatures = (record->gui.ulLanguageFeatures & ~DWORD(0x02)) | (features & 0x02);
  TraceLeave("ZRB_ReadDevModeFromFile");
  return 1;
}
