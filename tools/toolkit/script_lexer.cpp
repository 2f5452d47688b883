// Splitting scripts into lines of tokens.
#include "script_lexer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mfptool {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting after its opening quote.
bool ReadQuoted(const std::string& line, size_t* pos, std::string* out, std::string* why) {
  size_t i = *pos;
  while (i < line.size() && line[i] != '"') {
    char c = line[i++];
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (i >= line.size()) break;
    char e = line[i++];
    switch (e) {
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case '0': out->push_back('\0'); break;
      case '\\': out->push_back('\\'); break;
      case '"': out->push_back('"'); break;
      case 'x': {
        int hi = i < line.size() ? HexDigit(line[i]) : -1;
        int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
          *why = "bad \\x escape";
          return false;
        }
        out->push_back(char(hi * 16 + lo));
        i += 2;
        break;
      }
      default:
        *why = std::string("unknown escape \\") + e;
        return false;
    }
  }
  if (i >= line.size()) {
    *why = "unclosed quote";
    return false;
  }
  *pos = i + 1;
  return true;
}

}  // namespace

bool LexScript(const std::string& text, std::vector<ScriptLine>* lines, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ScriptLine out;
    out.number = number;
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == '#') break;
      Token tok;
      std::string why;
      if (c == '"') {
        ++i;
        tok.quoted = true;
        if (!ReadQuoted(line, &i, &tok.value, &why)) {
          *error = "line " + std::to_string(number) + ": " + why;
          return false;
        }
      } else {
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') {
          if (line[i] == '=' && tok.key.empty() && !word.empty()) {
            tok.key = word;
            word.clear();
            ++i;
            if (i < line.size() && line[i] == '"') {
              ++i;
              tok.quoted = true;
              if (!ReadQuoted(line, &i, &word, &why)) {
                *error = "line " + std::to_string(number) + ": " + why;
                return false;
              }
              break;
            }
            continue;
          }
          word.push_back(line[i++]);
        }
        tok.value = word;
      }
      out.tokens.push_back(tok);
    }
    if (!out.tokens.empty()) lines->push_back(out);
  }
  return true;
}

bool ForEachScriptLine(const std::string& text,
                       const std::function<bool(const ScriptLine& line, std::string* why)>& handle,
                       std::string* error) {
  std::vector<ScriptLine> lines;
  if (!LexScript(text, &lines, error)) return false;
  for (const ScriptLine& line : lines) {
    std::string why;
    if (!handle(line, &why)) {
      *error = "line " + std::to_string(line.number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = strtoll(p, &end, 0);
  if (errno != 0 || end == p || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseNumberList(const std::string& s, std::vector<int64_t>* out) {
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    int64_t v;
    if (!ParseNumber(s.substr(start, comma - start), &v)) return false;
    out->push_back(v);
    start = comma + 1;
  }
  return true;
}

bool ReadTextFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (fclose(f) != 0 || !ok) {
    remove(tmp.c_str());
    return false;
  }
  return rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace mfptool
