// The font substitution table as list lines and back (font_sub_table.h).
#include "ui16/font_sub_table.h"

#include <cstring>

#include "ui16/trace.h"

namespace {

constexpr char kSuffix[] = " (";

std::string Bounded(const char* at, const char* end) { return std::string(at, strnlen(at, size_t(end - at))); }

bool HasPair(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& face) {
  for (const auto& pair : pairs)
    if (pair.first == face) return true;
  return false;
}

}  // namespace

std::vector<std::string> FontSubLines(const char* table, DWORD size) {
  std::vector<std::string> lines;
  if (!table) return lines;
  const char* end = table + size;
  std::string previousDisplay, previousPrinter;
  for (const char* at = table; at < end && *at;) {
    const std::string display = Bounded(at, end);
    at += display.size() + 1;
    const std::string printer = at < end ? Bounded(at, end) : std::string();
    at += printer.size() + 1;
    const bool twin = !previousDisplay.empty() && printer == previousPrinter &&
                      previousDisplay.compare(0, display.size() + 2, display + kSuffix) == 0;
    if (printer.empty() || twin) {
      Tracef(1, "   Not displaying entry '%s'\n", display.c_str());
    } else {
      std::string line = display + FONTSUB_SEPARATOR + printer;
      if (line.size() >= FONTSUB_LINE) line.resize(FONTSUB_LINE - 1);
      lines.push_back(line);
    }
    previousDisplay = display;
    previousPrinter = printer;
  }
  return lines;
}

std::vector<char> FontSubTable(const std::vector<std::string>& lines, const std::vector<FaceCharSet>& resident,
                               const std::vector<FaceCharSet>& display) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t split = line.find(FONTSUB_SEPARATOR);
    if (split == std::string::npos) {
      Tracef(3, "ERROR: Invalid font sub table entry. count=%d  i=%d  string='%s'\n", int(lines.size()), int(i),
             line.c_str());
      continue;
    }
    const std::string face = line.substr(0, split), printer = line.substr(split + std::strlen(FONTSUB_SEPARATOR));
    pairs.emplace_back(face, printer);
    const size_t suffix = face.find(kSuffix);
    if (suffix != std::string::npos) pairs.emplace_back(face.substr(0, suffix), printer);
  }
  std::string previous;
  for (const FaceCharSet& font : resident) {
    if (font.face == previous) continue;
    previous = font.face;
    for (const FaceCharSet& shown : display) {
      if (shown.face != font.face || shown.charSet != font.charSet || HasPair(pairs, shown.face)) continue;
      Tracef(1, "   Adding delete entry for '%s'\n", shown.face.c_str());
      pairs.emplace_back(shown.face, std::string());
    }
  }
  std::vector<char> table;
  for (const auto& [face, printer] : pairs) {
    table.insert(table.end(), face.begin(), face.end());
    table.push_back('\0');
    table.insert(table.end(), printer.begin(), printer.end());
    table.push_back('\0');
  }
  table.push_back('\0');
  return table;
}
