// Command lines: splitting into words by the Windows rules and back.
#include <cstring>

#include "win/process.h"

namespace mfp {
namespace {

// Splits a command line into words and joins words into one, with two sets of quoting rules. The
// first word, the program name, knows no escapes; in the later words backslashes and doubled
// quotes can stand for a literal quote. Splitting and finding the tail share the same two
// scanners, so they agree on where the program name ends.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program name: quotes only group, backslashes are plain.
const char* ScanProgramName(const char* p, std::string* word) {
  // A quote left open makes the name run to the end of the line. With a null `word` the scan only
  // finds the end.
  bool quoted = false;
  for (; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsBlank(*p)) break;
    if (word) *word += *p;
  }
  return p;
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> words;
  if (!commandLine) return words;
  const char* p = SkipBlanks(commandLine);
  if (!*p) return words;
  std::string word;
  p = ScanProgramName(p, &word);
  words.push_back(word);
  for (;;) {
    p = SkipBlanks(p);
    if (!*p) break;
    word.clear();
    bool quoted = false;
    while (*p && (quoted || !IsBlank(*p))) {
      if (*p == '\\') {
        size_t n = 0;
        while (*p == '\\') {
          ++n;
          ++p;
        }
        // Backslashes count as escapes only before a quote: three and a quote give one backslash
        // and a literal quote, while two give one backslash and leave the quote to open or close a
        // group.
        if (*p == '"') {
          word.append(n / 2, '\\');
          if (n % 2) {
            word += '"';
            ++p;
          }
        } else {
          word.append(n, '\\');
        }
        continue;
      }
      if (*p == '"') {
        if (quoted && p[1] == '"') {
          word += '"';
          p += 2;
          continue;
        }
        quoted = !quoted;
        ++p;
        continue;
      }
      word += *p++;
    }
    // Pushed even when empty, so "" on the line stays an argument.
    words.push_back(word);
  }
  return words;
}

std::string QuoteCommandLineWord(const std::string& word) {
  // An empty word needs quotes or it would vanish between blanks.
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Doubles the pending backslashes and adds one to escape the quote: one backslash and a
      // quote become three and a quote.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');  // doubled so the closing quote stays a quote
  out += '"';
  return out;
}

std::string BuildCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == 0) {
      // The program name cannot escape anything: quotes only group it.
      const std::string& name = words[0];
      if (name.empty() || name.find_first_of(" \t") != std::string::npos)
        line += "\"" + name + "\"";
      else
        line += name;
    } else {
      line += ' ';
      line += QuoteCommandLineWord(words[i]);
    }
  }
  return line;
}

// Answers a pointer into the caller's own text, with quotes and escapes still in place.
const char* CommandLineTail(const char* commandLine) {
  if (!commandLine) return "";
  const char* p = SkipBlanks(commandLine);
  p = ScanProgramName(p, nullptr);
  return SkipBlanks(p);
}

}  // namespace mfp
