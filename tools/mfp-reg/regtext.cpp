// Writing and reading the text forms of keys and values.
#include "regtext.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cp1252_edge.h"
#include "win/registry.h"

namespace mfpreg {
namespace {

using mfptool::Cp1252ToUtf8;
using mfptool::Utf8ToCp1252;

bool Undefined1252(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

std::string HexByte(unsigned char b) {
  char buf[3];
  snprintf(buf, sizeof buf, "%02x", b);
  return buf;
}

// "01,02,ff"; in files a line break follows every 24 bytes.
std::string HexList(std::string_view data, bool wrap) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out += (wrap && i % 24 == 0) ? ",\\\n  " : ",";
    out += HexByte(static_cast<unsigned char>(data[i]));
  }
  return out;
}

bool TextForm(std::string_view data) {
  return !data.empty() && data.back() == '\0' && data.find('\0') == data.size() - 1;
}

bool ListForm(std::string_view data) {
  return data == std::string_view("\0", 1) ||
         (data.size() >= 2 && data.substr(data.size() - 2) == std::string_view("\0\0", 2));
}

// The strings of a string list in ListForm.
std::vector<std::string> ListItems(std::string_view data) {
  std::vector<std::string> items;
  if (data.size() < 2) return items;
  std::string_view body = data.substr(0, data.size() - 2);
  size_t start = 0;
  for (;;) {
    size_t end = body.find('\0', start);
    items.emplace_back(body.substr(start, end == std::string_view::npos ? body.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return items;
}

std::string JoinQuoted(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + Quote(items[i]);
  return out;
}

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes written as pairs of hex digits, in groups parted by commas or blanks.
bool ParseHex(std::string_view text, std::string& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ',' || c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && HexDigit(text[i]) >= 0) ++i;
    size_t len = i - start;
    if (len == 0 || len % 2 != 0 || (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t')) {
      error = "bad hexadecimal bytes \"" + std::string(text.substr(start, std::max<size_t>(len, 1))) +
              "\" (two hex digits per byte)";
      return false;
    }
    for (size_t k = start; k < i; k += 2) out += static_cast<char>(HexDigit(text[k]) * 16 + HexDigit(text[k + 1]));
  }
  return true;
}

// Quoted text at `pos` (which holds the opening quote); `pos` ends past the
// closing quote.
bool ParseQuoted(std::string_view s, size_t& pos, std::string& out, std::string& error) {
  out.clear();
  std::string run;  // UTF-8 text since the last escape
  auto flush = [&]() {
    std::string bytes;
    size_t bad = 0;
    if (!Utf8ToCp1252(run, bytes, &bad)) {
      error = "text \"" + run + "\" holds a character that Windows-1252 lacks (or bad UTF-8)";
      return false;
    }
    out += bytes;
    run.clear();
    return true;
  };
  ++pos;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '"') return flush();
    if (c != '\\') {
      run += c;
      continue;
    }
    if (!flush()) return false;
    if (pos >= s.size()) break;
    char e = s[pos++];
    switch (e) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        int hi = pos < s.size() ? HexDigit(s[pos]) : -1;
        int lo = pos + 1 < s.size() ? HexDigit(s[pos + 1]) : -1;
        if (hi < 0 || lo < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + e;
        return false;
    }
  }
  error = "missing closing quote";
  return false;
}

void SkipBlanks(std::string_view s, size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

// A key path of a key line: %HH escapes, the rest UTF-8.
bool ParseKeyText(std::string_view text, std::string& out, std::string& error) {
  out.clear();
  std::string run;
  auto flush = [&]() {
    std::string bytes;
    if (!Utf8ToCp1252(run, bytes)) {
      error = "key name holds a character that Windows-1252 lacks (or bad UTF-8)";
      return false;
    }
    out += bytes;
    run.clear();
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      run += text[i];
      continue;
    }
    int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      error = "'%' in a key name must be followed by two hex digits (write %25 for '%')";
      return false;
    }
    if (!flush()) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return flush();
}

std::string EncodeList(const std::vector<std::string>& items) {
  if (items.empty()) return std::string(1, '\0');
  std::string data;
  for (const std::string& item : items) data += item + '\0';
  data += '\0';
  return data;
}

// The data after "type:" of a value line.
bool ParseData(std::string_view word, std::string_view text, DWORD& type, std::string& data, std::string& error) {
  auto quotedOnly = [&](DWORD t) {
    size_t pos = 0;
    SkipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != '"') {
      error = "expected quoted text";
      return false;
    }
    if (!ParseQuoted(text, pos, data, error)) return false;
    SkipBlanks(text, pos);
    if (pos != text.size()) {
      error = "unexpected text after the closing quote";
      return false;
    }
    data += '\0';
    type = t;
    return true;
  };
  if (word == "sz") return quotedOnly(REG_SZ);
  if (word == "expand_sz") return quotedOnly(REG_EXPAND_SZ);
  if (word == "multi_sz") {
    type = REG_MULTI_SZ;
    std::vector<std::string> items;
    size_t pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size()) {
      if (text[pos] != '"') {
        error = "expected quoted text in the string list";
        return false;
      }
      std::string item;
      if (!ParseQuoted(text, pos, item, error)) return false;
      items.push_back(item);
      SkipBlanks(text, pos);
      if (pos < text.size()) {
        if (text[pos] != ',') {
          error = "expected ',' between the strings of the list";
          return false;
        }
        ++pos;
        SkipBlanks(text, pos);
      }
    }
    data = EncodeList(items);
    return true;
  }
  if (word == "dword") {
    std::string digits(text);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.pop_back();
    bool ok = !digits.empty() && digits.size() <= 8;
    for (char c : digits) ok = ok && HexDigit(c) >= 0;
    if (!ok) {
      error = "dword needs 1 to 8 hex digits";
      return false;
    }
    DWORD v = static_cast<DWORD>(strtoul(digits.c_str(), nullptr, 16));
    data.assign(reinterpret_cast<const char*>(&v), 4);
    type = REG_DWORD;
    return true;
  }
  if (word == "binary" || word == "none") {
    type = word == "binary" ? REG_BINARY : REG_NONE;
    return ParseHex(text, data, error);
  }
  if (word.size() > 5 && word.substr(0, 4) == "hex(" && word.back() == ')') {
    std::string number(word.substr(4, word.size() - 5));
    char* end = nullptr;
    unsigned long long n = strtoull(number.c_str(), &end, 10);
    if (number.empty() || *end || n > 0xFFFFFFFFull) {
      error = "hex(N) needs a decimal type number";
      return false;
    }
    type = static_cast<DWORD>(n);
    return ParseHex(text, data, error);
  }
  error = "unknown type \"" + std::string(word) + "\"";
  return false;
}

bool HexLike(std::string_view word) { return word == "binary" || word == "none" || word.substr(0, 4) == "hex("; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

std::string KeyText(std::string_view path) {
  std::string out;
  std::string run;
  for (char ch : path) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F || b == '%' || Undefined1252(b)) {
      out += Cp1252ToUtf8(run);
      run.clear();
      out += "%" + HexByte(b);
    } else {
      run += ch;
    }
  }
  return out + Cp1252ToUtf8(run);
}

std::string KeyLine(std::string_view path) { return "[" + KeyText(path) + "]"; }

std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  std::string run;
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    const char* escape = b == '\\'   ? "\\\\"
                         : b == '"'  ? "\\\""
                         : b == '\n' ? "\\n"
                         : b == '\r' ? "\\r"
                         : b == '\t' ? "\\t"
                                     : nullptr;
    if (!escape && !(b < 0x20 || b == 0x7F || Undefined1252(b))) {
      run += ch;
      continue;
    }
    out += Cp1252ToUtf8(run);
    run.clear();
    out += escape ? std::string(escape) : "\\x" + HexByte(b);
  }
  return out + Cp1252ToUtf8(run) + "\"";
}

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE:
      return "REG_NONE";
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_DWORD:
      return "REG_DWORD";
    case REG_DWORD_BIG_ENDIAN:
      return "REG_DWORD_BIG_ENDIAN";
    case REG_LINK:
      return "REG_LINK";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    default:
      return "type " + std::to_string(type);
  }
}

std::string ValueLine(const Value& v) {
  std::string line = (v.name.empty() ? std::string("@") : Quote(v.name)) + "=";
  const std::string& d = v.data;
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && TextForm(d))
    return line + (v.type == REG_SZ ? "sz:" : "expand_sz:") + Quote(std::string_view(d).substr(0, d.size() - 1));
  if (v.type == REG_MULTI_SZ && ListForm(d)) return line + "multi_sz:" + JoinQuoted(ListItems(d), ",");
  if (v.type == REG_DWORD && d.size() == 4) {
    DWORD n;
    memcpy(&n, d.data(), 4);
    char buf[16];
    snprintf(buf, sizeof buf, "%08x", n);
    return line + "dword:" + buf;
  }
  if (v.type == REG_BINARY) return line + "binary:" + HexList(d, true);
  if (v.type == REG_NONE) return line + "none:" + HexList(d, true);
  return line + "hex(" + std::to_string(v.type) + "):" + HexList(d, true);
}

std::string Describe(const Value& v, std::string_view indent) {
  const std::string& d = v.data;
  std::string name = TypeName(v.type);
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && TextForm(d))
    return name + " " + Quote(std::string_view(d).substr(0, d.size() - 1));
  if (v.type == REG_MULTI_SZ && ListForm(d)) {
    std::vector<std::string> items = ListItems(d);
    return items.empty() ? name + " (empty list)" : name + " " + JoinQuoted(items, ", ");
  }
  if (v.type == REG_DWORD && d.size() == 4) {
    DWORD n;
    memcpy(&n, d.data(), 4);
    char buf[40];
    snprintf(buf, sizeof buf, " 0x%08x (%u)", n, n);
    return name + buf;
  }
  if (d.empty()) return name + " (no data)";
  if (d.size() <= 16) {
    std::string out = name;
    for (char c : d) out += " " + HexByte(static_cast<unsigned char>(c));
    return out;
  }
  std::string out = name + " (" + std::to_string(d.size()) + " bytes)";
  for (size_t row = 0; row < d.size(); row += 16) {
    char offset[24];
    snprintf(offset, sizeof offset, "%04zx ", row);
    out += "\n" + std::string(indent) + offset;
    for (size_t i = row; i < d.size() && i < row + 16; ++i) out += " " + HexByte(static_cast<unsigned char>(d[i]));
  }
  return out;
}

namespace {

constexpr char kNotRegFile[] = "not an mfp-reg file (the first line must be \"MFPREG 1\")";

// The file's lines, a UTF-8 byte-order mark dropped.
std::vector<std::string_view> FileLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// "[path]" creates a key, "[-path]" deletes it.
bool ParseKeyLine(std::string_view line, ImportStep& step, std::string& why) {
  if (line.back() != ']' || line.size() < 3) {
    why = "a key line is [path]";
    return false;
  }
  std::string_view inner = line.substr(1, line.size() - 2);
  bool remove = inner[0] == '-';
  if (remove) inner.remove_prefix(1);
  if (!ParseKeyText(inner, step.key, why)) return false;
  if (step.key.find('\0') != std::string::npos) {
    why = "a key name cannot hold a zero byte";
    return false;
  }
  step.kind = remove ? ImportStep::kDeleteKey : ImportStep::kCreateKey;
  return true;
}

// The value name ("@" or a quoted name) and the '=' after it; `pos` ends
// at the first character after the '=' and its blanks.
bool ParseValueName(std::string_view line, size_t& pos, std::string& name, std::string& why) {
  pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else if (line[0] == '"') {
    if (!ParseQuoted(line, pos, name, why)) {
      why = "value name: " + why;
      return false;
    }
    if (name.find('\0') != std::string::npos) {
      why = "a value name cannot hold a zero byte";
      return false;
    }
  } else {
    why = "expected [key], \"name\"=... or @=...";
    return false;
  }
  SkipBlanks(line, pos);
  if (pos >= line.size() || line[pos] != '=') {
    why = "expected '=' after the value name";
    return false;
  }
  ++pos;
  SkipBlanks(line, pos);
  return true;
}

// A value line: "name=-" deletes the value, "name=type:data" sets it; hex
// data ending in '\' goes on on the next lines, past which `i` moves.
bool ParseValueLine(const std::vector<std::string_view>& lines, size_t& i, ImportStep& step, std::string& why) {
  std::string_view line = Trim(lines[i]);
  size_t pos = 0;
  if (!ParseValueName(line, pos, step.value.name, why)) return false;
  std::string_view rest = line.substr(pos);
  if (rest == "-") {
    step.kind = ImportStep::kDeleteValue;
    return true;
  }
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) {
    why = "expected type:data after '='";
    return false;
  }
  std::string_view word = rest.substr(0, colon);
  std::string dataText(rest.substr(colon + 1));
  if (HexLike(word)) {
    while (!dataText.empty() && dataText.back() == '\\') {
      dataText.pop_back();
      if (++i >= lines.size() || Trim(lines[i]).empty()) {
        why = "the data breaks off after '\\'";
        return false;
      }
      dataText += std::string(Trim(lines[i]));
    }
  }
  step.kind = ImportStep::kSetValue;
  return ParseData(word, dataText, step.value.type, step.value.data, why);
}

}  // namespace

bool ParseFile(std::string_view text, std::vector<ImportStep>& steps, std::string& error) {
  steps.clear();
  const std::vector<std::string_view> lines = FileLines(text);
  bool header = false;
  bool inKey = false;  // a key is open for values (not after a deletion)
  std::string key;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    std::string_view line = Trim(lines[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (!header) {
      if (line != kFileHeader) {
        error = LineError(lineNo, kNotRegFile);
        return false;
      }
      header = true;
      continue;
    }
    ImportStep step;
    step.line = lineNo;
    std::string why;
    if (line[0] == '[') {
      if (!ParseKeyLine(line, step, why)) {
        error = LineError(lineNo, why);
        return false;
      }
      key = step.key;
      inKey = step.kind == ImportStep::kCreateKey;
    } else if (!inKey) {
      error = LineError(lineNo, "a value line needs a [key] line before it");
      return false;
    } else {
      step.key = key;
      if (!ParseValueLine(lines, i, step, why)) {
        error = LineError(lineNo, why);
        return false;
      }
    }
    steps.push_back(step);
  }
  if (!header) {
    error = kNotRegFile;
    return false;
  }
  return true;
}

bool ParseTypeWord(std::string_view word, DWORD& type) {
  std::string w(word);
  if (strncasecmp(w.c_str(), "REG_", 4) == 0) w = w.substr(4);
  struct Name {
    const char* word;
    DWORD type;
  } names[] = {{"sz", REG_SZ},       {"expand_sz", REG_EXPAND_SZ}, {"multi_sz", REG_MULTI_SZ},
               {"dword", REG_DWORD}, {"binary", REG_BINARY},       {"none", REG_NONE}};
  for (const Name& n : names) {
    if (strcasecmp(w.c_str(), n.word) == 0) {
      type = n.type;
      return true;
    }
  }
  return false;
}

bool DataFromArgument(DWORD type, std::string_view arg, std::string_view separator, std::string& data,
                      std::string& error) {
  auto convert = [&](std::string_view text, std::string& out) {
    if (Utf8ToCp1252(text, out)) return true;
    error = "\"" + std::string(text) + "\" holds a character that Windows-1252 lacks (or bad UTF-8)";
    return false;
  };
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      if (!convert(arg, data)) return false;
      data += '\0';
      return true;
    case REG_MULTI_SZ: {
      std::vector<std::string> items;
      if (separator.empty()) {
        error = "the list separator is empty";
        return false;
      }
      for (size_t start = 0; !arg.empty();) {
        size_t end = arg.find(separator, start);
        std::string item;
        if (!convert(arg.substr(start, end == arg.npos ? arg.npos : end - start), item)) return false;
        items.push_back(item);
        if (end == arg.npos) break;
        start = end + separator.size();
      }
      data = EncodeList(items);
      return true;
    }
    case REG_DWORD: {
      std::string s(arg);
      char* end = nullptr;
      errno = 0;
      unsigned long long n = strtoull(s.c_str(), &end, 0);
      if (s.empty() || s[0] == '-' || s[0] == '+' || *end || errno || n > 0xFFFFFFFFull) {
        error = "dword data is a number from 0 to 4294967295 (decimal or 0x hex)";
        return false;
      }
      DWORD v = static_cast<DWORD>(n);
      data.assign(reinterpret_cast<const char*>(&v), 4);
      return true;
    }
    default:
      return ParseHex(arg, data, error);
  }
}

}  // namespace mfpreg
