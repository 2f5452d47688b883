// Profile file text: parsing into lines, reads, and line-level edits.
#include "ini_document.h"

#include <unordered_set>

#include "win/strings.h"

namespace mfp::ini {
namespace {

constexpr const char* kNewLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

unsigned char FoldCase(unsigned char c) { return mfp::LowerCp1252(c); }

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  return folded;
}

// Remembers names without case; Add answers false for a name seen before.
class NameSet {
 public:
  bool Add(std::string_view name) { return seen_.insert(FoldName(name)).second; }

 private:
  std::unordered_set<std::string> seen_;
};

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

Document::Line Document::MakeLine(std::string text, std::string end) {
  Line line;
  line.text = std::move(text);
  line.end = std::move(end);
  std::string_view t = TrimBlanks(line.text);
  if (!t.empty() && t[0] == '[') {
    size_t close = t.rfind(']');
    std::string_view inner = close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1);
    line.kind = Kind::kSection;
    line.name = TrimBlanks(inner);
  } else if (!t.empty() && t[0] == ';') {
    line.kind = Kind::kComment;
  } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
    std::string_view key = TrimBlanks(t.substr(0, eq));
    if (!key.empty()) {
      line.kind = Kind::kEntry;
      line.name = key;
      line.value = TrimBlanks(t.substr(eq + 1));
    }
  } else if (!t.empty()) {
    line.kind = Kind::kBare;
    line.name = t;
  }
  return line;
}

Document::Document(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t i = start;
    while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
    std::string end;
    if (i < bytes.size()) {
      end = (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? "\r\n"
                                                                               : std::string(1, bytes[i]);
    }
    lines_.push_back(MakeLine(std::string(bytes.substr(start, i - start)), end));
    start = i + end.size();
  }
}

std::string Document::Bytes() const {
  std::string out;
  for (const Line& l : lines_) out += l.text + l.end;
  return out;
}

size_t Document::FindSection(std::string_view name, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::kSection && SameName(lines_[i].name, name)) return i;
  return lines_.size();
}

size_t Document::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::kSection) ++i;
  return i;
}

size_t Document::SectionContentEnd(size_t header) const {
  size_t end = SectionEnd(header);
  while (end > header + 1 && TrimBlanks(lines_[end - 1].text).empty()) --end;
  return end;
}

std::vector<std::string> Document::SectionNames() const {
  std::vector<std::string> names;
  NameSet seen;
  for (const Line& l : lines_)
    if (l.kind == Kind::kSection && seen.Add(l.name)) names.push_back(l.name);
  return names;
}

std::optional<std::string> Document::Value(std::string_view section, std::string_view key) const {
  size_t h = FindSection(section);
  if (h == lines_.size()) return std::nullopt;
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
    if (lines_[i].kind == Kind::kEntry && SameName(lines_[i].name, key)) return lines_[i].value;
  return std::nullopt;
}

bool Document::KeyNames(std::string_view section, std::vector<std::string>& out) const {
  out.clear();
  size_t h = FindSection(section);
  if (h == lines_.size()) return false;
  NameSet seen;
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i)
    if (lines_[i].kind == Kind::kEntry && seen.Add(lines_[i].name)) out.push_back(lines_[i].name);
  return true;
}

bool Document::Entries(std::string_view section, std::vector<std::string>& out) const {
  out.clear();
  size_t h = FindSection(section);
  if (h == lines_.size()) return false;
  NameSet seen;
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
    const Line& l = lines_[i];
    if (l.kind == Kind::kEntry && seen.Add(l.name)) out.push_back(l.name + "=" + l.value);
    if (l.kind == Kind::kBare) out.push_back(l.name);  // no key: every such line as it stands
  }
  return true;
}

void Document::InsertLines(size_t at, std::vector<Line> added) {
  if (added.empty()) return;
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = kNewLineEnd;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
}

void Document::AppendSection(std::string_view section, const std::vector<std::string>& lines) {
  std::vector<Line> added;
  if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) added.push_back(MakeLine("", kNewLineEnd));
  added.push_back(MakeLine("[" + std::string(section) + "]", kNewLineEnd));
  for (const std::string& l : lines) added.push_back(MakeLine(l, kNewLineEnd));
  InsertLines(lines_.size(), std::move(added));
}

bool Document::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  size_t h = FindSection(section);
  std::string entry = std::string(key) + "=" + std::string(value);
  if (h == lines_.size()) {
    AppendSection(section, {entry});
    return true;
  }
  for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
    Line& l = lines_[i];
    if (l.kind != Kind::kEntry || !SameName(l.name, key)) continue;
    // The stored spelling of the key stays.
    std::string text = l.name + "=" + std::string(value);
    if (text == l.text) return false;
    l = MakeLine(std::move(text), l.end);
    return true;
  }
  std::vector<Line> added;
  added.push_back(MakeLine(std::move(entry), kNewLineEnd));
  InsertLines(SectionContentEnd(h), std::move(added));
  return true;
}

bool Document::DeleteKey(std::string_view section, std::string_view key) {
  size_t h = FindSection(section);
  if (h == lines_.size()) return false;
  bool changed = false;
  for (size_t i = SectionEnd(h); i > h + 1; --i) {
    const Line& l = lines_[i - 1];
    if (l.kind == Kind::kEntry && SameName(l.name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
      changed = true;
    }
  }
  return changed;
}

bool Document::DeleteSection(std::string_view section) {
  bool changed = false;
  for (size_t h = FindSection(section); h < lines_.size(); h = FindSection(section, h)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
    changed = true;
  }
  return changed;
}

bool Document::ReplaceSection(std::string_view section, const std::vector<std::string>& lines) {
  size_t h = FindSection(section);
  if (h == lines_.size()) {
    AppendSection(section, lines);
    return true;
  }
  std::string before = Bytes();
  // Later sections of the name go first, so that `h` stays valid.
  for (size_t d = FindSection(section, h + 1); d < lines_.size(); d = FindSection(section, d))
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(d),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(d)));
  // The body up to its last non-blank line is replaced; blank lines that
  // separate it from the next section stay.
  size_t contentEnd = SectionContentEnd(h);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(contentEnd));
  std::vector<Line> added;
  for (const std::string& l : lines) added.push_back(MakeLine(l, kNewLineEnd));
  InsertLines(h + 1, std::move(added));
  return Bytes() != before;
}

}  // namespace mfp::ini
