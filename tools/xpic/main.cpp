// mfp-xpic: compiles a model description text into a model description
// file, or shows what a model description file holds.
//
//   mfp-xpic MODEL.xpt -o MODEL.XPI
//   mfp-xpic --dump MODEL.XPI
#include <cstdio>
#include <cstring>
#include <string>

#include "script_lexer.h"
#include "tool_exit.h"
#include "win/windowsx.h"
#include "ui16/xpi_source.h"
#include "xpi_model.h"

namespace {

constexpr mfptool::Tool kTool{"mfp-xpic", "usage: mfp-xpic MODEL.xpt -o MODEL.XPI\n       mfp-xpic --dump MODEL.XPI\n"};

std::string Name(XpiSource& src, int id) {
  char text[128];
  XpiIdString(src, 9, id, text, sizeof text);
  return text;
}

int Dump(const std::string& path) {
  std::string bytes;
  if (!mfptool::ReadTextFile(path, &bytes)) {
    return kTool.Fail("cannot read " + path);
  }
  XpiBytes src(bytes.data(), DWORD(bytes.size()));
  LPPRNINFO p = XpiLoadInfo(src);
  if (p == nullptr) {
    return kTool.Fail(path + " is not a usable model description file");
  }
  const XPIHEADER* h = reinterpret_cast<const XPIHEADER*>(bytes.data());
  printf("model        %s\n", bytes.c_str() + h->lPrinterName);
  printf("page language %d level %d, colour mode %d\n", p->sPDL, p->sPDLlevel, p->sColorMode);
  printf("papers      ");
  for (int n = 0; n < 256; ++n)
    if (PaperBit(p->bPaper, n)) printf(n == 0 ? " custom" : " %d", n);
  printf("\n");
  for (int i = 0; i < p->nPaperSource; ++i)
    printf("source       bit 0x%X bin %d \"%s\"\n", p->lpPaperSource[i].dwBit,
           p->lpPaperSource[i].sWinSource, Name(src, p->lpPaperSource[i].sidSource).c_str());
  for (int i = 0; i < p->nOptions; ++i)
    printf("option       bit 0x%X \"%s\"\n", p->lpOptions[i].dwBit, Name(src, p->lpOptions[i].sidOption).c_str());
  for (int i = 0; i < p->nMediaType; ++i)
    printf("media        \"%s\" pjl %.32s\n", Name(src, p->lpMediaType[i].sidMedia).c_str(),
           p->lpMediaType[i].cMedia);
  for (int i = 0; i < p->nResolutions; ++i) {
    printf("resolution   %d x %d \"%s\"", p->lpResolutions[i].sXResolution,
           p->lpResolutions[i].sYResolution, Name(src, p->lpResolutions[i].sidResolution).c_str());
    if (p->lpPrnResolutions != nullptr)
      printf(" pjl %d halftone %d x %d data %d", p->lpPrnResolutions[i].sidPJL, p->lpPrnResolutions[i].sHalftoneDim,
             p->lpPrnResolutions[i].sHalftoneDim, p->lpPrnResolutions[i].sHalftoneId);
    printf("\n");
  }
  printf("fonts        %d in %d groups\n", p->sNumResidentFonts, p->nFontGroups);
  printf("pjl options  %d, colour corrections %d, invalid combinations %d, margins %d\n",
         p->nPJLOptions, p->nColorCorrections, p->nInvalidCombo, p->nPrinterMargin);
  GlobalFreePtr(p);
  return mfptool::kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) return Dump(argv[2]);
  if (argc != 4 || std::strcmp(argv[2], "-o") != 0) return kTool.Usage();

  const std::string input = argv[1];
  std::string text, error;
  if (!mfptool::ReadTextFile(input, &text)) {
    return kTool.Fail("cannot read " + input);
  }
  const size_t slash = input.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : input.substr(0, slash);
  std::vector<uint8_t> out;
  if (!xpic::CompileXpi(text, dir, &out, &error)) {
    fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    return mfptool::kFailed;
  }
  if (!mfptool::WriteBinaryFile(argv[3], out)) return kTool.Fail(std::string("cannot write ") + argv[3]);
  return mfptool::kOk;
}
