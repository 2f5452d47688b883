// mfp-print: prints a text file as an application does, through the GDI
// layer and the printer's driver: every page is framed by a rectangle, each
// line is written with TextOut, and a form feed starts a new page.
//   mfp-print <printer> <text file> [--output <Windows path>] [--title <text>]
// The file is UTF-8 (taken into Windows-1252); --output names the file a
// printer on "FILE:" prints to. Exit 0 when the document was printed, 1 when
// the GDI layer or the driver refused it, 2 for a bad command line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/errors.h"
#include "win/gdi.h"
#include "win/strings.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "mfp-print: %s\nusage: mfp-print <printer> <text file> [--output <file>] [--title <text>]\n",
               why.c_str());
  return 2;
}

// The lines of each page: the text split at line ends and form feeds.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (const char c : text) {
    if (c == '\f' || c == '\n') {
      if (c == '\n' || !line.empty()) pages.back().push_back(line);
      line.clear();
      if (c == '\f') pages.emplace_back();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) pages.back().push_back(line);
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

bool Print(HDC dc, const std::string& title, const std::string& output,
           const std::vector<std::vector<std::string>>& pages) {
  DOCINFOA doc{int(sizeof(DOCINFOA)), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  if (StartDoc(dc, &doc) <= 0) return false;
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  const int margin = GetDeviceCaps(dc, LOGPIXELSX) / 2, step = GetDeviceCaps(dc, LOGPIXELSY) / 6;
  for (const std::vector<std::string>& lines : pages) {
    if (StartPage(dc) <= 0) break;
    Rectangle(dc, margin / 2, margin / 2, width - margin / 2, height - margin / 2);
    int y = margin;
    for (const std::string& line : lines) {
      TextOutA(dc, margin, y, line.c_str(), int(line.size()));
      y += step;
    }
    if (EndPage(dc) <= 0) break;
    if (&lines == &pages.back()) return EndDoc(dc) > 0;
  }
  AbortDoc(dc);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::string output, title;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--output" && i + 1 < argc) output = argv[++i];
    else if (arg == "--title" && i + 1 < argc) title = argv[++i];
    else if (arg.rfind("--", 0) == 0) return Usage("unknown option " + arg);
    else words.push_back(arg);
  }
  if (words.size() != 2) return Usage("a printer and a file are needed");
  std::ifstream in(words[1], std::ios::binary);
  if (!in) return Usage("cannot read " + words[1]);
  std::ostringstream text;
  text << in.rdbuf();
  if (title.empty()) title = words[1].substr(words[1].rfind('/') + 1);
  HDC dc = CreateDC(nullptr, mfp::Utf8ToCp1252(words[0]).c_str(), nullptr, nullptr);
  if (!dc) {
    std::fprintf(stderr, "mfp-print: the printer \"%s\" cannot be opened (%lu)\n", words[0].c_str(),
                 static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  const bool printed =
      Print(dc, mfp::Utf8ToCp1252(title), mfp::Utf8ToCp1252(output), Pages(mfp::Utf8ToCp1252(text.str())));
  DeleteDC(dc);
  if (!printed) std::fprintf(stderr, "mfp-print: the document was not printed\n");
  return printed ? 0 : 1;
}
