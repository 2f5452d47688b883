// Reading resource scripts.
#include <cstring>

#include "pnm_bitmap.h"
#include "rc_script.h"
#include "script_lexer.h"

namespace rc {

namespace {

using mfptool::ParseNumber;
using mfptool::ScriptLine;
using mfptool::Token;

// Window, dialog and control styles the scripts name.
const std::pair<const char*, uint32_t> kStyles[] = {
    {"WS_POPUP", 0x80000000},      {"WS_CHILD", 0x40000000},      {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},   {"WS_CAPTION", 0x00C00000},    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},   {"WS_VSCROLL", 0x00200000},    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},    {"WS_GROUP", 0x00020000},      {"WS_TABSTOP", 0x00010000},
    {"DS_3DLOOK", 0x0004},         {"DS_SETFONT", 0x0040},        {"DS_MODALFRAME", 0x0080},
    {"DS_CONTROL", 0x0400},        {"DS_CENTER", 0x0800},
    {"BS_PUSHBUTTON", 0x0000},     {"BS_DEFPUSHBUTTON", 0x0001},  {"BS_CHECKBOX", 0x0002},
    {"BS_AUTOCHECKBOX", 0x0003},   {"BS_RADIOBUTTON", 0x0004},    {"BS_GROUPBOX", 0x0007},
    {"BS_AUTORADIOBUTTON", 0x0009}, {"BS_OWNERDRAW", 0x000B},     {"BS_PUSHLIKE", 0x1000},
    {"ES_LEFT", 0x0000},           {"ES_MULTILINE", 0x0004},      {"ES_AUTOHSCROLL", 0x0080},
    {"ES_READONLY", 0x0800},       {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x0000},           {"SS_CENTER", 0x0001},         {"SS_RIGHT", 0x0002},
    {"SS_ICON", 0x0003},           {"SS_BLACKFRAME", 0x0007},     {"SS_GRAYFRAME", 0x0008},
    {"SS_NOPREFIX", 0x0080},       {"SS_SUNKEN", 0x1000},
    {"SS_BLACKRECT", 0x0004},      {"SS_WHITERECT", 0x0006},      {"SS_OWNERDRAW", 0x000D},
    {"SS_NOTIFY", 0x0100},         {"SS_BITMAP", 0x000E},         {"SS_CENTERIMAGE", 0x0200},         {"SBS_HORZ", 0x0000},          {"SBS_VERT", 0x0001},
    {"LBS_NOTIFY", 0x0001},        {"LBS_SORT", 0x0002},
    {"CBS_DROPDOWN", 0x0002},      {"CBS_DROPDOWNLIST", 0x0003},  {"CBS_SORT", 0x0100},
    {"CBS_AUTOHSCROLL", 0x0040},
    {"LVS_REPORT", 0x0001},        {"LVS_SINGLESEL", 0x0004},     {"LVS_SHOWSELALWAYS", 0x0008},
    {"UDS_SETBUDDYINT", 0x0002},   {"UDS_ALIGNRIGHT", 0x0004},    {"UDS_ARROWKEYS", 0x0020},
};

bool ParseStyle(const std::string& text, uint32_t* out, std::string* why) {
  uint32_t style = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) bar = text.size();
    const std::string word = text.substr(start, bar - start);
    int64_t n;
    bool known = false;
    for (const auto& [name, value] : kStyles)
      if (word == name) {
        style |= value;
        known = true;
      }
    if (!known) {
      if (!ParseNumber(word, &n)) {
        *why = "unknown style " + word;
        return false;
      }
      style |= uint32_t(n);
    }
    start = bar + 1;
  }
  *out = style;
  return true;
}

constexpr int kMaxIncludeDepth = 8;

bool ParseNested(const std::string& text, const std::string& baseDir, Script* script, int depth, std::string* error);

class Parser {
 public:
  Parser(const std::string& base, Script* s, int depth) : base_(base), s_(s), depth_(depth) {}
  bool Line(const ScriptLine& line, std::string* why);
  bool Finish(std::string* why) {
    if (dialog_ != nullptr || inVersion_) {
      *why = "missing end";
      return false;
    }
    return true;
  }

 private:
  const Token* Find(const char* key) {
    for (const Token& t : line_->tokens)
      if (t.key == key) return &t;
    return nullptr;
  }
  bool Int(const char* key, int* out, bool required = true) {
    const Token* t = Find(key);
    if (t == nullptr) return !required || Fail(std::string("missing ") + key + "=");
    int64_t v;
    if (!ParseNumber(t->value, &v) || v < -32768 || v > 65535) return Fail(std::string("bad ") + key + "=");
    *out = int(v);
    return true;
  }
  bool Style(uint32_t* out) {
    const Token* t = Find("style");
    if (t == nullptr) return true;
    std::string why;
    return ParseStyle(t->value, out, &why) || Fail(why);
  }
  bool Word(size_t i, std::string* out, bool quoted = false) {
    if (i >= line_->tokens.size() || !line_->tokens[i].key.empty() || line_->tokens[i].quoted != quoted)
      return Fail(quoted ? "missing quoted text" : "missing word");
    *out = line_->tokens[i].value;
    return true;
  }
  bool Id(size_t i, int* id) {
    std::string w;
    int64_t v;
    if (!Word(i, &w) || !ParseNumber(w, &v) || v < 0 || v > 65535) return Fail("bad resource id");
    *id = int(v);
    return true;
  }
  bool VersionNumber(size_t i, uint16_t out[4]) {
    std::string w;
    if (!Word(i, &w)) return false;
    int parts[4] = {};
    if (sscanf(w.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
      return Fail("a version reads a.b.c.d");
    for (int k = 0; k < 4; ++k) out[k] = uint16_t(parts[k]);
    return true;
  }
  bool Fail(const std::string& why) {
    if (why_->empty()) *why_ = why;
    return false;
  }
  bool ControlLine();
  bool DialogStart();
  bool VersionLine(const std::string& kw);

  std::string base_;
  Script* s_;
  int depth_;
  const ScriptLine* line_ = nullptr;
  std::string* why_ = nullptr;
  Dialog* dialog_ = nullptr;
  bool inVersion_ = false;
};

bool Parser::Line(const ScriptLine& line, std::string* why) {
  line_ = &line;
  why_ = why;
  std::string kw;
  if (!Word(0, &kw)) return false;
  if (kw == "end") {
    if (dialog_ == nullptr && !inVersion_) return Fail("end without dialog or version");
    dialog_ = nullptr;
    inVersion_ = false;
    return true;
  }
  if (dialog_ != nullptr) return kw == "control" ? ControlLine() : Fail("only control lines in a dialog");
  if (inVersion_) return VersionLine(kw);

  if (kw == "string") {
    int id;
    std::string text;
    if (!Id(1, &id) || !Word(2, &text, true)) return false;
    if (text.size() > 255) return Fail("a string holds at most 255 characters");
    if (!s_->strings.emplace(id, text).second) return Fail("string given twice");
    return true;
  }
  if (kw == "bitmap") {
    int id;
    std::string file, text, error;
    if (!Id(1, &id) || !Word(2, &file, true)) return false;
    const std::string path = file[0] == '/' ? file : base_ + "/" + file;
    mfptool::Picture pic;
    if (!mfptool::ReadTextFile(path, &text)) return Fail("cannot read " + path);
    if (!mfptool::ParsePlainPnm(text, &pic, &error)) return Fail(path + ": " + error);
    std::vector<uint8_t> image = mfptool::BitmapFileImage(pic);
    image.erase(image.begin(), image.begin() + 14);  // a resource bitmap has no file header
    s_->bitmaps[id] = image;
    return true;
  }
  if (kw == "icon" || kw == "cursor") {
    const bool cursor = kw == "cursor";
    int id;
    std::string file, text, error;
    if (!Id(1, &id) || !Word(2, &file, true)) return false;
    if ((cursor ? s_->cursors : s_->icons).count(id)) return Fail(kw + " given twice");
    const std::string path = file[0] == '/' ? file : base_ + "/" + file;
    mfptool::Picture pic;
    if (!mfptool::ReadTextFile(path, &text)) return Fail("cannot read " + path);
    if (!mfptool::ParsePlainPnm(text, &pic, &error)) return Fail(path + ": " + error);
    IconImage image;
    if (!MakeIconImage(pic, cursor, &image, &error)) return Fail(path + ": " + error);
    if (cursor) {
      if (!Int("hotspot-x", &image.hotX, false) || !Int("hotspot-y", &image.hotY, false)) return false;
      if (image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height)
        return Fail("the hot spot lies outside the cursor");
    }
    (cursor ? s_->cursors : s_->icons)[id] = image;
    return true;
  }
  if (kw == "include") {
    std::string file, text, error;
    if (!Word(1, &file, true)) return false;
    const std::string path = file[0] == '/' ? file : base_ + "/" + file;
    if (depth_ >= kMaxIncludeDepth) return Fail("includes nested deeper than " + std::to_string(kMaxIncludeDepth));
    if (!mfptool::ReadTextFile(path, &text)) return Fail("cannot read " + path);
    const size_t slash = path.find_last_of('/');
    if (!ParseNested(text, slash == std::string::npos ? "." : path.substr(0, slash), s_, depth_ + 1, &error))
      return Fail(path + ": " + error);
    return true;
  }
  if (kw == "dialog") return DialogStart();
  if (kw == "version") {
    if (s_->hasVersion) return Fail("one version block per module");
    s_->hasVersion = inVersion_ = true;
    return true;
  }
  return Fail("unknown keyword " + kw);
}

bool Parser::DialogStart() {
  int id;
  if (!Id(1, &id)) return false;
  if (s_->dialogs.count(id)) return Fail("dialog given twice");
  Dialog d;
  if (!Int("x", &d.x) || !Int("y", &d.y) || !Int("width", &d.width) || !Int("height", &d.height) ||
      !Style(&d.style) || !Int("font", &d.pointSize, false))
    return false;
  if (const Token* t = Find("caption")) d.caption = t->value;
  if (const Token* t = Find("face")) d.face = t->value;
  if (d.pointSize > 0) {
    if (d.face.empty()) d.face = "MS Sans Serif";
    d.style |= 0x0040;  // DS_SETFONT
  }
  dialog_ = &(s_->dialogs[id] = d);
  return true;
}

bool Parser::ControlLine() {
  rc::Control c;
  if (!Word(1, &c.className) || !Int("id", &c.id) || !Int("x", &c.x) || !Int("y", &c.y) ||
      !Int("width", &c.width) || !Int("height", &c.height) || !Style(&c.style))
    return false;
  if (const Token* t = Find("text")) c.text = t->value;
  c.style |= 0x40000000 | 0x10000000;  // WS_CHILD | WS_VISIBLE
  if (dialog_->controls.size() == 255) return Fail("a dialog holds at most 255 controls");
  for (const rc::Control& other : dialog_->controls)
    if (other.id == c.id && c.id != -1 && c.id != 0xFFFF) return Fail("control id given twice");
  dialog_->controls.push_back(c);
  return true;
}

bool Parser::VersionLine(const std::string& kw) {
  Version& v = s_->version;
  if (kw == "file-version") return VersionNumber(1, v.file);
  if (kw == "product-version") return VersionNumber(1, v.product);
  if (kw == "value") {
    std::string name, text;
    if (!Word(1, &name, true) || !Word(2, &text, true)) return false;
    v.values.emplace_back(name, text);
    return true;
  }
  if (kw == "translation") {
    std::string a, b;
    int64_t lang, cp;
    if (!Word(1, &a) || !Word(2, &b) || !ParseNumber(a, &lang) || !ParseNumber(b, &cp))
      return Fail("translation LANGUAGE CODEPAGE");
    v.translations.emplace_back(uint16_t(lang), uint16_t(cp));
    return true;
  }
  return Fail("unknown version line " + kw);
}

bool ParseNested(const std::string& text, const std::string& baseDir, Script* script, int depth, std::string* error) {
  Parser parser(baseDir, script, depth);
  if (!mfptool::ForEachScriptLine(
          text, [&](const ScriptLine& line, std::string* why) { return parser.Line(line, why); }, error))
    return false;
  return parser.Finish(error);
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& baseDir, Script* script,
                 std::string* error) {
  return ParseNested(text, baseDir, script, 0, error);
}

}  // namespace rc
