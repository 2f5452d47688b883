// Reading the text form of a model description.
//
// One statement per line: a keyword and its words. Scalars of the printer
// information ("pdl image", "papers 1 5 9 custom", "native-options 0x1"),
// rows of the tables as key=value words ("source bit=0x1 win=1 name=101"),
// strings by language ("language 9", "string 101 \"Tray 1\""), PJL strings,
// resident fonts, pictures (plain netpbm files) and colour commands. Rows
// that belong to a parent follow it: "pjl-value" rows the last "pjl-option",
// "color-value" rows the last "color-option", "color-selection" rows the last
// "color-correction".
#include <cstring>
#include <functional>
#include <tuple>

#include "pnm_bitmap.h"
#include "script_lexer.h"
#include "xpi_model.h"

namespace xpic {

namespace {

using mfptool::ParseNumber;
using mfptool::ParseNumberList;
using mfptool::ScriptLine;
using mfptool::Token;

// Stores a number through a pointer that may point into a packed row.
template <class T>
void Store(T* p, int64_t v) {
  // The conversion keeps the low bits of the number, so 0xFFFF stored in a SHORT reads back as -1.
  const T t = T(v);
  // A field of a packed row may be misaligned for its type, so the bytes are copied instead of
  // being assigned through the pointer.
  std::memcpy(static_cast<void*>(p), &t, sizeof t);
}

// Turns the statements of one description into rows and fields of the model. One parser serves the
// whole text: the current language and the model carry over from line to line, while the line, the
// reason and the used keys belong to a single call of Line. The helpers return false after noting
// a reason, so a statement reads as a chain of || or && that stops at the first problem. Rows with
// a parent attach to the last parent read, which makes the order of the lines part of the meaning.
class Parser {
 public:
  Parser(const std::string& baseDir, XpiModel* m) : base_(baseDir), m_(m) {}
  bool Line(const ScriptLine& line, std::string* why);

 private:
  // Positional words after the keyword.
  bool Word(size_t i, std::string* out) {
    // A key=value word at this position does not count as a positional word and is reported as a
    // missing one.
    if (i >= line_->tokens.size() || !line_->tokens[i].key.empty()) return Fail("missing word");
    *out = line_->tokens[i].value;
    return true;
  }
  bool Num(size_t i, int64_t* v) {
    std::string w;
    if (!Word(i, &w)) return false;
    if (!ParseNumber(w, v)) return Fail("not a number: " + w);
    return true;
  }
  // For an int64_t target the overload above is preferred, so the call inside this template goes
  // there and does not recurse. Other types get the value through Store.
  template <class T>
  bool Num(size_t i, T* out) {
    int64_t v;
    if (!Num(i, &v)) return false;
    Store(out, v);
    return true;
  }
  bool Text(size_t i, std::string* out) {
    // Only a quoted word is accepted, so a bare name where a text belongs is refused.
    if (i >= line_->tokens.size() || !line_->tokens[i].quoted) return Fail("missing quoted text");
    *out = line_->tokens[i].value;
    return true;
  }
  // key=value words; every key must be used.
  const Token* Find(const char* key) {
    // Looking up a key also marks it as used, which is what Done relies on. Where a key appears
    // twice, the first one counts. The pointer is into the current line and must not be kept
    // beyond it.
    for (const Token& t : line_->tokens)
      if (t.key == key) {
        used_.push_back(key);
        return &t;
      }
    return nullptr;
  }
  template <class T>
  bool Key(const char* key, T* out, bool required = true) {
    const Token* t = Find(key);
    // A missing optional key succeeds and leaves *out as it was, so the caller's initial value
    // serves as the default.
    if (t == nullptr) return !required || Fail(std::string("missing ") + key + "=");
    int64_t v;
    if (!ParseNumber(t->value, &v)) return Fail(std::string("not a number: ") + key + "=" + t->value);
    Store(out, v);
    return true;
  }
  bool KeyText(const char* key, std::string* out) {
    const Token* t = Find(key);
    if (t == nullptr) return Fail(std::string("missing ") + key + "=");
    *out = t->value;
    return true;
  }
  // The pair is optional: without the key both numbers keep their values. With it, exactly two
  // numbers are needed.
  bool KeyPair(const char* key, SHORT* a, SHORT* b) {
    const Token* t = Find(key);
    if (t == nullptr) return true;
    std::vector<int64_t> v;
    if (!ParseNumberList(t->value, &v) || v.size() != 2) return Fail(std::string(key) + "= takes two numbers");
    Store(a, v[0]);
    Store(b, v[1]);
    return true;
  }
  // "papers=1,5,9,custom": a paper set.
  bool KeyPapers(const char* key, BYTE set[32]) {
    const Token* t = Find(key);
    if (t == nullptr) return true;
    size_t start = 0;
    const std::string& s = t->value;
    // For "1,5" the words start at 0 and 2, and the next start, 4, lies past the size 3 and ends
    // the loop. Because start may equal the size, a trailing comma still hands an empty word to
    // AddPaper.
    while (start <= s.size()) {
      size_t comma = s.find(',', start);
      if (comma == std::string::npos) comma = s.size();
      if (!AddPaper(s.substr(start, comma - start), set)) return false;
      start = comma + 1;
    }
    return true;
  }
  bool AddPaper(const std::string& w, BYTE set[32]) {
    int64_t n = 0;
    // Bit 0 of the set stands for custom sizes and is reached only by the word, as the number 0 is
    // refused. The 32 bytes hold 256 bits, which makes 255 the highest paper number.
    if (w == "custom") n = 0;
    else if (!ParseNumber(w, &n) || n < 1 || n > 255) return Fail("bad paper number " + w);
    SetPaperBit(set, int(n));
    return true;
  }
  // Runs after the statement has been handled, so the keys it looked up are known. A key left over
  // is a misspelling or does not belong to this statement, and the parse ends with its name.
  bool Done() {
    for (const Token& t : line_->tokens) {
      if (t.key.empty()) continue;
      bool known = false;
      for (const std::string& u : used_) known = known || u == t.key;
      if (!known) return Fail("unknown key " + t.key + "=");
    }
    return true;
  }
  bool Fail(const std::string& why) {
    // The innermost helper knows the reason best and speaks first; a later message does not
    // replace it. Returning false lets callers write "return Fail(...)".
    if (why_->empty()) *why_ = why;
    return false;
  }

  bool Scalar(const std::string& kw, bool* handled);
  bool Row(const std::string& kw, bool* handled);
  // The rows of Row's keyword table, one each.
  bool SourceRow();
  bool DestinationRow();
  bool OptionRow();
  bool PaperRow();
  bool MediaRow();
  bool MemoryRow();
  bool CopyrightRow();
  bool FontSubRow();
  bool InvalidRow();
  // Shared by the two margin rows below, which need the same signature as the other entries of
  // Row's table.
  bool Margin(bool fallback);
  bool MarginRow();
  bool MarginFallbackRow();
  bool ResolutionRow();
  bool HalftoneData();
  bool PjlOptionRow();
  bool PjlValueRow();
  bool ScreeningRow();
  bool ScaledPaperRow();
  bool Resource(const std::string& kw, bool* handled);
  bool Font();
  bool Colour(const std::string& kw, bool* handled);

  std::string base_;
  // The model belongs to the caller and must outlive the parser.
  XpiModel* m_;
  // Points to the caller's line and is valid only while Line runs.
  const ScriptLine* line_ = nullptr;
  std::string* why_ = nullptr;
  std::vector<std::string> used_;
  // Set by the last "language" statement and kept across lines; -1 until there is one, which is
  // how a string without a language is noticed.
  int language_ = -1;
};

// The line must have at least one token, since the first is read without a test.
bool Parser::Line(const ScriptLine& line, std::string* why) {
  line_ = &line;
  why_ = why;
  used_.clear();
  const std::string& kw = line.tokens[0].value;
  if (!line.tokens[0].key.empty() || line.tokens[0].quoted) return Fail("a line begins with a keyword");
  // Each group of keywords answers in two ways: a false return is an error and ends the parse,
  // while true with handled still false means the keyword is not one of its own and the next group
  // is asked.
  bool handled = false;
  if (!Scalar(kw, &handled)) return false;
  if (!handled && !Row(kw, &handled)) return false;
  if (!handled && !Colour(kw, &handled)) return false;
  if (!handled && !Resource(kw, &handled)) return false;
  if (!handled) return Fail("unknown keyword " + kw);
  return Done();
}

bool Parser::Scalar(const std::string& kw, bool* handled) {
  // The setters below capture p by reference and refer to this call's model, so their table is
  // built anew on each call, unlike the static one in Row.
  XPIPRNINFO& p = m_->info;
  // Keywords that set one number of the printer information.
  const std::pair<const char*, std::function<void(int64_t)>> numbers[] = {
      {"pdl-level", [&](int64_t v) { p.sPDLlevel = SHORT(v); }},
      {"color-mode", [&](int64_t v) { p.sColorMode = SHORT(v); }},
      {"native-sources", [&](int64_t v) { p.dwNativeSrc = DWORD(v); }},
      {"native-destinations", [&](int64_t v) { p.dwNativeDst = DWORD(v); }},
      {"native-options", [&](int64_t v) { p.dwNativeOpt = DWORD(v); }},
      {"pre-sources", [&](int64_t v) { p.dwPreSrc = DWORD(v); }},
      {"pre-destinations", [&](int64_t v) { p.dwPreDst = DWORD(v); }},
      {"pre-options", [&](int64_t v) { p.dwPreOpt = DWORD(v); }},
      {"avail-sources", [&](int64_t v) { p.dwAvailSrc = DWORD(v); }},
      {"avail-destinations", [&](int64_t v) { p.dwAvailDst = DWORD(v); }},
      {"avail-options", [&](int64_t v) { p.dwAvailOpt = DWORD(v); }},
      {"native-memory", [&](int64_t v) { p.sNativeMem = SHORT(v); }},
      {"pre-memory", [&](int64_t v) { p.sPreMem = SHORT(v); }},
      {"disk-memory", [&](int64_t v) { p.sDiskMemory = SHORT(v); }},
      {"logo-bitmap", [&](int64_t v) { p.sLogoBitmap = SHORT(v); }},
      {"main-bitmap", [&](int64_t v) { p.sMainBitmap = SHORT(v); }},
      {"default-source", [&](int64_t v) { p.sDefaultWinSource = SHORT(v); }},
      {"default-destination", [&](int64_t v) { p.sDefaultDstPJLsid = SHORT(v); }},
      {"default-resolution", [&](int64_t v) { p.sDefaultResolution = SHORT(v); }},
      {"default-font-size", [&](int64_t v) { p.sDefaultFontSize = SHORT(v); }},
      {"sid-resolution", [&](int64_t v) { p.sidResolution = SHORT(v); }},
      {"sid-destination", [&](int64_t v) { p.sidDestination = SHORT(v); }},
      {"sid-collate", [&](int64_t v) { p.sidCollate = SHORT(v); }},
      {"default-correction", [&](int64_t v) { p.dwDefaultCorrection = DWORD(v); }},
      {"icc-manufacturer", [&](int64_t v) { p.dwICCManufacturer = DWORD(v); }},
      {"icc-model", [&](int64_t v) { p.dwICCModel = DWORD(v); }},
      {"language-features", [&](int64_t v) { p.dwLanguageFeatures = DWORD(v); }},
      {"intent", [&](int64_t v) { p.dwIntent = DWORD(v); }},
      {"default-color-correction", [&](int64_t v) { p.sDefaultColorCorrection = SHORT(v); }},
      {"sid-logo-url", [&](int64_t v) { p.sidLogoURL = SHORT(v); }},
      {"default-screening", [&](int64_t v) { p.sDefaultScreening = SHORT(v); }},
      {"color-formats", [&](int64_t v) { p.dwColorFormats = DWORD(v); }},
      {"default-color-format", [&](int64_t v) { p.dwDefaultColorFormat = DWORD(v); }},
      {"ppm", [&](int64_t v) { p.sPPM = SHORT(v); }},
      {"default-intent", [&](int64_t v) { p.dwDefaultIntent = DWORD(v); }},
      {"sid-preview", [&](int64_t v) { p.sidPreview = SHORT(v); }},
      {"default-media", [&](int64_t v) { p.sDefaultMediaTypeIndex = SHORT(v); }},
      {"gui-features", [&](int64_t v) { p.dwGUIFeatures = DWORD(v); }},
  };
  for (const auto& [name, set] : numbers) {
    if (kw != name) continue;
    *handled = true;
    int64_t v;
    if (!Num(1, &v)) return false;
    set(v);
    return true;
  }

  *handled = true;
  if (kw == "model") return Text(1, &m_->name);
  if (kw == "default-font") return Text(1, &m_->defaultFont);
  if (kw == "default-prop-font") return Text(1, &m_->defaultPropFont);
  // A known name is translated; another word must be a number, which is stored as given.
  if (kw == "pdl") {
    std::string w;
    if (!Word(1, &w)) return false;
    const std::pair<const char*, int> names[] = {
        {"pcl6", PDL_PCL6}, {"pcl5", PDL_PCL5}, {"postscript", PDL_POSTSCRIPT}, {"image", PDL_IMAGE}};
    for (const auto& [n, v] : names)
      if (w == n) {
        p.sPDL = SHORT(v);
        return true;
      }
    return Num(1, &p.sPDL);
  }
  if (kw == "build") {
    std::string w;
    if (!Word(1, &w)) return false;
    if (w == "fax" || w == "printer") {
      p.sBuild = SHORT(w == "fax" ? XPI_BUILD_FAX : XPI_BUILD_PRINTER);
      return true;
    }
    return Fail("build is fax or printer");
  }
  // Bits are only ever set, so several "papers" lines add up to one set.
  if (kw == "papers") {
    for (size_t i = 1; i < line_->tokens.size(); ++i) {
      std::string w;
      if (!Word(i, &w) || !AddPaper(w, p.bPaper)) return false;
    }
    return true;
  }
  // The smallest size comes first and the largest second; both are required.
  if (kw == "custom-width") return Num(1, &p.sCustomMinWidth) && Num(2, &p.sCustomMaxWidth);
  if (kw == "custom-length") return Num(1, &p.sCustomMinLength) && Num(2, &p.sCustomMaxLength);
  if (kw == "halftone") {
    if (!Num(1, &p.sHalftoneWidth)) return false;
    for (size_t i = 2; i < line_->tokens.size(); ++i) {
      WORD v;
      if (!Num(i, &v)) return false;
      m_->halftone.push_back(v);
    }
    // "halftone 2" needs four values, so "halftone 2 1 2 3" with its three is refused. The test
    // follows the line directly, so the values cannot be spread over several lines.
    if (m_->halftone.size() != size_t(p.sHalftoneWidth) * p.sHalftoneWidth)
      return Fail("halftone needs width x width values");
    return true;
  }
  if (kw == "halftone-data") return HalftoneData();
  *handled = false;
  return true;
}

// "halftone-data ID DIM": the thresholds of a DIM x DIM halftone cell for
// 32 levels (DIM x DIM x 32 bytes), generated as an ordered dither: level k
// of cell (x, y) is the cell's rank in a Bayer order, spread over 0..255
// and shifted by 8 per level.
bool Parser::HalftoneData() {
  int64_t id, dim;
  if (!Num(1, &id) || !Num(2, &dim)) return false;
  if (id < 1 || id > XPI_DATA_ID_MASK) return Fail("halftone-data id is 1 to 16383");
  if (dim < 1 || dim > 32) return Fail("halftone-data dimension is 1 to 32");
  // This must precede the next step, where operator[] creates the entry and would make the id look
  // used.
  if (m_->data.count(int(id)) != 0) return Fail("halftone-data id used twice");
  std::vector<uint8_t>& bytes = m_->data[int(id)];
  const int n = int(dim);
  // The level is the outermost loop, so the byte for cell (x, y) at level k lies at k * n * n + y
  // * n + x.
  for (int k = 0; k < 32; ++k)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Five bits each of x and y are interleaved into a rank of 0 to 1023, the lowest bits
        // weighing most, so neighbouring cells get ranks far apart. At dimension 2 the ranks are 0
        // and 512 in the first row, 768 and 256 in the second.
        int rank = 0;
        for (int bit = 0, xx = x, yy = y; bit < 5; ++bit, xx >>= 1, yy >>= 1)
          rank = (rank << 2) | (((xx ^ yy) & 1) << 1) | (yy & 1);
        // Rank 512 becomes 512 * 255 / 1023 = 127 at level 0 and 135 at level 1. At level 31 the
        // sum is 127 + 248 = 375, which the mask wraps to 119.
        bytes.push_back(uint8_t((rank * 255 / 1023 + 8 * k) & 0xFF));
      }
  return true;
}

bool Parser::Row(const std::string& kw, bool* handled) {
  // Keywords that add a row to one of the model's tables.
  using RowParser = bool (Parser::*)();
  // Member pointers hold nothing of a particular parser, so one static table serves them all.
  static const std::pair<const char*, RowParser> rows[] = {
      {"source", &Parser::SourceRow},
      {"destination", &Parser::DestinationRow},
      {"option", &Parser::OptionRow},
      {"paper", &Parser::PaperRow},
      {"media", &Parser::MediaRow},
      {"memory", &Parser::MemoryRow},
      {"copyright", &Parser::CopyrightRow},
      {"font-sub", &Parser::FontSubRow},
      {"invalid", &Parser::InvalidRow},
      {"margin", &Parser::MarginRow},
      {"margin-fallback", &Parser::MarginFallbackRow},
      {"resolution", &Parser::ResolutionRow},
      {"pjl-option", &Parser::PjlOptionRow},
      {"pjl-value", &Parser::PjlValueRow},
      {"screening", &Parser::ScreeningRow},
      {"scaled-paper", &Parser::ScaledPaperRow},
  };
  for (const auto& [name, parse] : rows) {
    if (kw == name) {
      *handled = true;
      return (this->*parse)();
    }
  }
  *handled = false;
  return true;
}

bool Parser::SourceRow() {
  // The row starts as zeros, here and in the functions that follow, so an optional key that is
  // left out gives 0. Keys are looked up in the order written, and the first one missing is named.
  PAPERSOURCE r{};
  if (!Key("bit", &r.dwBit) || !Key("win", &r.sWinSource) || !Key("name", &r.sidSource)) return false;
  m_->sources.push_back(r);
  return true;
}

bool Parser::DestinationRow() {
  OUTPUTDEST r{};
  if (!Key("bit", &r.dwBit) || !Key("pjl", &r.sidPJLDest) || !Key("name", &r.sidDest)) return false;
  m_->destinations.push_back(r);
  return true;
}

bool Parser::OptionRow() {
  OPTION r{};
  if (!Key("bit", &r.dwBit) || !Key("name", &r.sidOption)) return false;
  m_->options.push_back(r);
  return true;
}

bool Parser::PaperRow() {
  PAPER_SIZE r{};
  if (!Key("name", &r.sidPaper) || !Key("number", &r.sPrnPaper) || !Key("width", &r.sWidth) ||
      !Key("length", &r.sLength) || !Key("metric", &r.sMetric, false))
    return false;
  m_->papers.push_back(r);
  return true;
}

bool Parser::MediaRow() {
  QLMEDIA_TYPE r{};
  std::string word;
  if (!Key("bit", &r.dwBit) || !Key("name", &r.sidMedia) || !KeyText("pjl", &word) ||
      !Key("type", &r.dwMediaType))
    return false;
  // The word must be shorter than the field: the row was zeroed, so at least one zero byte then
  // remains behind the copied text.
  if (word.size() >= sizeof r.cMedia) return Fail("media word longer than 31 characters");
  std::memcpy(r.cMedia, word.data(), word.size());
  m_->media.push_back(r);
  return true;
}

bool Parser::MemoryRow() {
  MEM_CFG r{};
  if (!Key("total", &r.sTotal) || !Key("avail", &r.sAvail)) return false;
  m_->memory.push_back(r);
  return true;
}

bool Parser::CopyrightRow() {
  // One line may list several ids; they are stored in the order given, and further lines continue
  // the list.
  for (size_t i = 1; i < line_->tokens.size(); ++i) {
    SHORT id;
    if (!Num(i, &id)) return false;
    m_->copyright.push_back(id);
  }
  return true;
}

bool Parser::FontSubRow() {
  std::string sys, prt;
  if (!Text(1, &sys) || !Text(2, &prt)) return false;
  m_->fontSubs.emplace_back(sys, prt);
  return true;
}

bool Parser::InvalidRow() {
  INVALIDCOMBO r{};
  // The row records its own size. Apart from the message, its conditions are optional and stay
  // zero when not given.
  r.sSize = sizeof r;
  if (!KeyPapers("papers", r.bPaper) || !KeyPair("custom-width", &r.sCustomMinWidth, &r.sCustomMaxWidth) ||
      !KeyPair("custom-length", &r.sCustomMinLength, &r.sCustomMaxLength) ||
      !Key("sources", &r.dwSrc, false) || !Key("destinations", &r.dwDst, false) ||
      !Key("media", &r.dwMedia, false) || !Key("options", &r.dwOpt, false) ||
      !Key("message", &r.sidUser))
    return false;
  m_->invalidCombos.push_back(r);
  return true;
}

// A margin row; the fallback row (size 0) is the one used where no row fits.
bool Parser::Margin(bool fallback) {
  PRN_MARGIN r{};
  // A nonzero size marks an ordinary row and 0 the row that ends the list.
  r.sSize = fallback ? 0 : SHORT(sizeof r);
  if (!KeyPapers("papers", r.bPaper) || !KeyPair("custom-width", &r.sCustomMinWidth, &r.sCustomMaxWidth) ||
      !KeyPair("custom-length", &r.sCustomMinLength, &r.sCustomMaxLength) ||
      !Key("orientation", &r.sOrientation, false) || !Key("resolution", &r.sResolution) ||
      !Key("left", &r.sLeftOffset) || !Key("top", &r.sTopOffset) || !Key("right", &r.sRightOffset) ||
      !Key("bottom", &r.sBottomOffset))
    return false;
  // There is a single fallback, so a later one replaces an earlier one, while ordinary rows
  // collect in order.
  if (fallback) {
    m_->marginFallback = r;
  } else {
    m_->margins.push_back(r);
  }
  // Set by either kind of row; from then on CheckXpiModel also requires a fallback with a
  // resolution above 0.
  m_->hasMargins = true;
  return true;
}

bool Parser::MarginRow() { return Margin(false); }
bool Parser::MarginFallbackRow() { return Margin(true); }

bool Parser::ResolutionRow() {
  PRNRESOLUTION r{};
  if (!Key("name", &r.sidResolution) || !Key("win", &r.sResolution) || !Key("x", &r.sXResolution) ||
      !Key("y", &r.sYResolution) || !Key("pjl", &r.sidPJL, false) || !Key("halftone-dim", &r.sHalftoneDim, false) ||
      !Key("halftone-data", &r.sHalftoneId, false))
    return false;
  m_->resolutions.push_back(r);
  return true;
}

bool Parser::PjlOptionRow() {
  PJLOPTION r{};
  if (!Key("name", &r.sidOption) || !Key("pjl", &r.sidPJL) || !Key("option", &r.dwOption, false)) return false;
  // The number of values so far is the index the next value will get, so the rows that follow
  // belong to this option. If the first option has three values, the second starts at 3.
  r.sValueIndex = SHORT(m_->pjlValues.size());
  m_->pjlOptions.push_back(r);
  return true;
}

bool Parser::PjlValueRow() {
  // A value stores no link to its option; only its place in the table ties it there, so a value
  // before the first option would belong to none.
  if (m_->pjlOptions.empty()) return Fail("pjl-value before any pjl-option");
  PJLVALUE r{};
  if (!Key("name", &r.sidUser) || !Key("pjl", &r.sidPJL)) return false;
  m_->pjlValues.push_back(r);
  return true;
}

bool Parser::ScreeningRow() {
  OCMVALUE r{};
  if (!Key("name", &r.sidUser) || !Key("value", &r.dwOCMValue)) return false;
  m_->screening.push_back(r);
  return true;
}

bool Parser::ScaledPaperRow() {
  SCALEDPAPER r{};
  if (!Key("name", &r.sidPaper) || !Key("paper", &r.dmPaperSize) || !Key("target", &r.sScaleTarget)) return false;
  m_->scaledPapers.push_back(r);
  return true;
}

bool Parser::Colour(const std::string& kw, bool* handled) {
  *handled = true;
  if (kw == "color-command") {
    std::string name, bytes;
    if (!Word(1, &name) || !Text(2, &bytes)) return false;
    if (m_->commandNames.count(name)) return Fail("color command " + name + " given twice");
    // The offset has to be taken before the bytes are appended. A first command of 5 bytes is
    // recorded as {0, 5}, and the next one starts at 5.
    m_->commandNames[name] = {int(m_->colorCommands.size()), int(bytes.size())};
    m_->colorCommands.insert(m_->colorCommands.end(), bytes.begin(), bytes.end());
  } else if (kw == "color-option") {
    std::string kind;
    if (!Word(1, &kind)) return false;
    const char* kinds[] = {"text", "image", "graphics", "general"};
    int k = -1;
    // The position in this list selects the table in colorOptions, so the order must match the one
    // used for selections below and in the model.
    for (int i = 0; i < 4; ++i)
      if (kind == kinds[i]) k = i;
    if (k < 0) return Fail("color-option kind is text, image, graphics or general");
    COLOR_OPTION r{};
    if (!Key("name", &r.sidOption)) return false;
    // Values of all four kinds go into one table, and an option's rows begin at the table's size
    // when the option is read.
    r.sValueIndex = SHORT(m_->colorValues.size());
    m_->colorOptions[k].push_back(r);
  } else if (kw == "color-value") {
    COLOR_VALUE r{};
    if (!Key("name", &r.sidValue)) return false;
    const Token* header = Find("header");
    const Token* data = Find("data");
    // A value is given either by commands or by a number. With header= or data= present, ocm= is
    // not looked up, so giving it as well ends in "unknown key ocm=".
    if (header != nullptr || data != nullptr) {
      for (auto [tok, off, len] : {std::tuple{header, &r.sHeaderCommandOffset, &r.sHeaderCommandLength},
                                   std::tuple{data, &r.sDataCommandOffset, &r.sDataCommandLength}}) {
        // One of the two commands may be left out; its offset and length then stay 0.
        if (tok == nullptr) continue;
        // The command must have been defined on an earlier line, since its offset and length are
        // copied now.
        auto it = m_->commandNames.find(tok->value);
        if (it == m_->commandNames.end()) return Fail("unknown color command " + tok->value);
        Store(off, it->second.first);
        Store(len, it->second.second);
      }
    } else if (!Key("ocm", &r.dwOCMValue)) {
      return false;
    }
    m_->colorValues.push_back(r);
  } else if (kw == "color-correction") {
    COLOR_CORRECTION r{};
    if (!Key("value", &r.dwColorCorrection) || !Key("name", &r.sidCorrection)) return false;
    // -1 says that no selection has been read for this correction; it remains if none follows.
    r.sSelectionIndex = -1;
    m_->corrections.push_back(r);
  } else if (kw == "color-selection") {
    if (m_->corrections.empty()) return Fail("color-selection before any color-correction");
    COLOR_SELECTION r{};
    std::string type;
    if (!KeyText("type", &type) || !Key("option", &r.sOptionIndex) || !Key("value", &r.sValueIndex))
      return false;
    const char* types[] = {"text", "image", "graphics", "general"};
    // Types are stored from 1 to 4 because 0 is kept for the row that ends a run.
    for (int i = 0; i < 4; ++i)
      if (type == types[i]) r.sObjectType = SHORT(i + 1);
    if (r.sObjectType == 0) return Fail("color-selection type is text, image, graphics or general");
    COLOR_CORRECTION& owner = m_->corrections.back();
    // The first selection of a correction opens its run. The end row of the previous run is added
    // now because only here is it known that no more rows will join it.
    if (owner.sSelectionIndex < 0) {
      // A new run: end the previous one first.
      if (!m_->selections.empty() && m_->selections.back().sObjectType != 0)
        m_->selections.push_back(COLOR_SELECTION{});
      // With two selections for the first correction, its rows are 0 and 1, the end row is 2, and
      // the second correction's run starts at 3.
      owner.sSelectionIndex = SHORT(m_->selections.size());
    } else if (m_->selections.empty() || m_->selections.back().sObjectType == 0) {
      return Fail("color-selection rows of a correction must follow it directly");
    }
    m_->selections.push_back(r);
  } else {
    *handled = false;
  }
  return true;
}

bool Parser::Resource(const std::string& kw, bool* handled) {
  *handled = true;
  if (kw == "language") {
    if (!Num(1, &language_)) return false;
    if (language_ < 0 || language_ > 0x3FF) return Fail("a primary language lies in 0..1023");
    // The first language stays the one whose strings CheckXpiModel uses to resolve names.
    if (m_->firstLanguage < 0) m_->firstLanguage = language_;
    // Creates the table even if no strings follow, which the checker's lookup depends on. Naming a
    // language again continues its existing table.
    m_->strings[language_];
  } else if (kw == "string") {
    if (language_ < 0) return Fail("string before any language");
    int id;
    std::string text;
    if (!Num(1, &id) || !Text(2, &text)) return false;
    if (id < 0) return Fail("string ids are not negative");
    // An id may be used once per language; the same id in another language is its translation and
    // is accepted.
    if (!m_->strings[language_].emplace(id, text).second) return Fail("string given twice");
  } else if (kw == "pjl-string") {
    int id;
    std::string text;
    if (!Num(1, &id) || !Text(2, &text)) return false;
    if (id < 0) return Fail("PJL string ids are not negative");
    if (!m_->pjlStrings.emplace(id, text).second) return Fail("PJL string given twice");
  } else if (kw == "picture") {
    int id;
    std::string file, text, error;
    if (!Num(1, &id) || !Text(2, &file)) return false;
    if (id < 0) return Fail("picture ids are not negative");
    // A path that begins with a slash is used as it stands; others are taken relative to the
    // description's base directory.
    const std::string path = file.size() && file[0] == '/' ? file : base_ + "/" + file;
    mfptool::Picture pic;
    if (!mfptool::ReadTextFile(path, &text)) return Fail("cannot read " + path);
    if (!mfptool::ParsePlainPnm(text, &pic, &error)) return Fail(path + ": " + error);
    // Unlike strings, a second picture with the same id replaces the first.
    m_->pictures[id] = mfptool::BitmapFileImage(pic);
  } else if (kw == "font") {
    return Font();
  } else {
    *handled = false;
  }
  return true;
}

// "font face=... points=... pitch=fixed|variable ...": a printer font
// metrics record with its width table (variable pitch), device and face
// names, optionally padded to size= bytes.
bool Parser::Font() {
  PFMHEADER h{};
  std::string face, pitch = "fixed", device = "PCL";
  int size = 0;
  // These defaults give 224 characters, 32 to 255.
  int first = 32, last = 255;
  if (!KeyText("face", &face) || !Key("points", &h.dfPoints) || !Key("height", &h.dfPixHeight) ||
      !Key("ascent", &h.dfAscent) || !Key("avg-width", &h.dfAvgWidth) ||
      !Key("max-width", &h.dfMaxWidth) || !Key("weight", &h.dfWeight, false) ||
      !Key("charset", &h.dfCharSet, false) || !Key("italic", &h.dfItalic, false) ||
      !Key("first", &first, false) || !Key("last", &last, false) || !Key("size", &size, false))
    return false;
  if (const Token* t = Find("pitch")) pitch = t->value;
  if (pitch != "fixed" && pitch != "variable") return Fail("pitch is fixed or variable");
  if (first < 0 || last > 255 || first > last) return Fail("bad first or last character");
  if (face.size() >= 32) return Fail("face name too long");

  const bool variable = pitch == "variable";
  std::vector<WORD> widths;
  if (variable) {
    const WORD average = h.dfAvgWidth;
    // The table has one entry per character and one more, 225 for 32 to 255. Each starts as the
    // average width, so a shorter widths= list leaves the remaining characters at the average; a
    // longer one is refused.
    widths.assign(size_t(last - first + 2), average);
    if (const Token* t = Find("widths")) {
      std::vector<int64_t> w;
      if (!ParseNumberList(t->value, &w) || w.size() > widths.size()) return Fail("bad widths=");
      for (size_t i = 0; i < w.size(); ++i) widths[i] = WORD(w[i]);
    }
  }
  h.dfVersion = 0x0100;
  h.dfType = 0x0080;  // device font
  h.dfVertRes = 300;
  h.dfHorizRes = 300;
  // A weight left out or given as 0 becomes 400, the normal weight.
  if (h.dfWeight == 0) h.dfWeight = 400;
  // A width of 0 goes with variable pitch, where the widths come from the table behind the header.
  h.dfPixWidth = variable ? 0 : h.dfAvgWidth;
  h.dfPitchAndFamily = variable ? 0x01 : 0x00;  // the low bit marks variable pitch
  h.dfFirstChar = BYTE(first);
  h.dfLastChar = BYTE(last);
  // Both characters are stored relative to the first one: with first=32, '?' (63) becomes 31 and
  // the space 0. If the font starts above them, 0 selects its first character.
  h.dfDefaultChar = BYTE('?' - first > 0 ? '?' - first : 0);
  h.dfBreakChar = BYTE(' ' - first > 0 ? ' ' - first : 0);

  // Room for the header is reserved first and filled at the end, because its offsets and size are
  // known only once the rest has been appended.
  std::vector<uint8_t> rec(sizeof h);
  for (WORD w : widths) {
    // Low byte first, whatever the byte order of the machine running the compiler.
    rec.push_back(uint8_t(w));
    rec.push_back(uint8_t(w >> 8));
  }
  // Offsets count from the start of the record. With 225 widths the device name lies 450 bytes
  // behind the header, and the face name 4 bytes further, after "PCL" and its zero.
  h.dfDevice = DWORD(rec.size());
  rec.insert(rec.end(), device.begin(), device.end());
  rec.push_back(0);
  h.dfFace = DWORD(rec.size());
  rec.insert(rec.end(), face.begin(), face.end());
  rec.push_back(0);
  if (size > 0) {
    // size= can only pad the record with zeros; a smaller value would cut off the names, so it is
    // refused.
    if (size_t(size) < rec.size()) return Fail("size= is smaller than the font record");
    rec.resize(size_t(size), 0);
  }
  // The recorded size includes the padding, so it must be taken after the resize and before the
  // header is copied in.
  h.dfSize = DWORD(rec.size());
  std::memcpy(rec.data(), &h, sizeof h);
  m_->fonts.push_back(std::move(rec));
  return true;
}

}  // namespace

bool ParseXpiModel(const std::string& text, const std::string& baseDir, XpiModel* model,
                   std::string* error) {
  Parser parser(baseDir, model);
  // The first line that fails ends the parse, and the model then holds what was read up to that
  // point.
  if (!mfptool::ForEachScriptLine(
          text, [&](const ScriptLine& line, std::string* why) { return parser.Line(line, why); }, error))
    return false;
  // End rows are otherwise added only when another run opens, so the last run is closed here. A
  // model without selections gets no end row.
  if (!model->selections.empty() && model->selections.back().sObjectType != 0)
    model->selections.push_back(COLOR_SELECTION{});
  return true;
}

bool CompileXpi(const std::string& text, const std::string& baseDir, std::vector<uint8_t>* out,
                std::string* error) {
  // The three steps depend on their order: the check needs the complete model, and the writer runs
  // only on a model that passed. The first step to fail supplies the error, and the later ones do
  // not run.
  XpiModel model;
  return ParseXpiModel(text, baseDir, &model, error) && CheckXpiModel(model, error) &&
         WriteXpi(model, out, error);
}

}  // namespace xpic
