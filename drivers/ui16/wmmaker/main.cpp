// WM.EXE: the watermark maker. It renders one watermark of a printer's
// watermark list into a recording the printer driver embeds into jobs:
//   wmmaker <Windows path of the request file>
// The request is section [MAKEWM] of a profile file: "OutputFile" (the
// recording to write: a ".WM" or ".CWM" file beside the request), "Type"
// (1 text, 2 picture), "Resolution" (dots per inch), "Angle" (tenths of a
// degree), the text keys "text.String", "text.Face", "text.CharSet" (the
// code page of the text's codes), "text.PtSize", "text.Bold",
// "text.Italic", "text.Outline", "text.RightToLeft" (the text reads from
// right to left), "text.Color" (0x00BBGGRR, the ink) or the picture keys "image.File" (a BMP file),
// "image.Scale.x" and "image.Scale.y" (percent). Pictures go to a ".WM"
// file in grey, to a ".CWM" file in colour; a picture is not turned.
//
// It answers in the same section: "Size.x" and "Size.y" (the recording's
// size in dots), "Result" and, for a text, "text.FontChange" (1 when the
// font engine drew another face than the one asked for). Result 0: made;
// 1: made, but an outline below 24 points is too thin to print well; 2: the
// request is incomplete or names an output file elsewhere; 3: too large;
// 4: the picture cannot be read; 5: the output file cannot be written.
// The exit code is the result.
#include <cstdio>
#include <cstring>
#include <string>

#include "recording_file.h"
#include "watermark_art.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/strings.h"

namespace {

constexpr int kMade = 0, kThinOutline = 1, kBadRequest = 2, kTooLarge = 3, kNoPicture = 4, kNotWritten = 5;
constexpr int kThinOutlinePoints = 24;
const char kSection[] = "MAKEWM";

struct Request {
  std::string path;
  std::string Text(const char* key) const {
    char value[1024] = {};
    GetPrivateProfileStringA(kSection, key, "", value, sizeof value, path.c_str());
    return value;
  }
  long Number(const char* key, long fallback) const {
    const std::string text = Text(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? value : fallback;
  }
  void Put(const char* key, long value) const {
    WritePrivateProfileStringA(kSection, key, std::to_string(value).c_str(), path.c_str());
  }
};

// The folder of a Windows path, as the Linux folder it names (short and
// long names of one folder are the same folder).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string folder;
  if (slash == std::string::npos || !mfp::MapPath(path.substr(0, slash).c_str(), folder)) return "";
  return folder;
}

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  return text.size() >= n && lstrcmpiA(text.c_str() + text.size() - n, tail) == 0;
}

int Answer(const Request& request, int result, int width, int height, const char* why) {
  if (why) std::fprintf(stderr, "wmmaker: %s\n", why);
  request.Put("Size.x", width);
  request.Put("Size.y", height);
  request.Put("Result", result);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wmmaker <request file>\n");
    return kBadRequest;
  }
  const Request request{argv[1]};
  const std::string output = request.Text("OutputFile");
  const long type = request.Number("Type", 0), resolution = request.Number("Resolution", 0);
  // The output goes beside the request, as a recording of this system's
  // own name form, and nowhere else.
  const bool colour = EndsWith(output, ".CWM");
  const std::string folder = FolderOf(request.path);
  if (output.empty() || folder.empty() || FolderOf(output) != folder ||
      !(colour || EndsWith(output, ".WM")) || (type != 1 && type != 2) || resolution < 72 || resolution > 4800)
    return Answer(request, kBadRequest, -1, -1, "the request is incomplete or names another folder");

  wmmaker::Art art;
  std::string why;
  int result = kMade;
  if (type == 1) {
    wmmaker::TextRequest text;
    text.text = request.Text("text.String");
    text.face = request.Text("text.Face");
    text.charSet = int(request.Number("text.CharSet", 0));
    text.pointSize = int(request.Number("text.PtSize", 0));
    text.angleTenths = int(request.Number("Angle", 0) % 3600);
    text.resolution = int(resolution);
    text.bold = request.Number("text.Bold", 0) != 0;
    text.italic = request.Number("text.Italic", 0) != 0;
    text.outline = request.Number("text.Outline", 0) != 0;
    text.rightToLeft = request.Number("text.RightToLeft", 0) != 0;
    text.colour = uint32_t(request.Number("text.Color", 0)) & 0xFFFFFF;
    if (text.text.empty() || text.pointSize < 1 || text.pointSize > 1000)
      return Answer(request, kBadRequest, -1, -1, "no text or no size");
    bool faceChanged = false;
    if (!wmmaker::DrawText(text, &art, &faceChanged, &why)) return Answer(request, kTooLarge, -1, -1, why.c_str());
    request.Put("text.FontChange", faceChanged ? 1 : 0);
    if (text.outline && text.pointSize < kThinOutlinePoints) result = kThinOutline;
  } else if (!wmmaker::ReadPicture(request.Text("image.File"), !colour, int(request.Number("image.Scale.x", 100)),
                                   int(request.Number("image.Scale.y", 100)), int(resolution), &art, &why)) {
    return Answer(request, kNoPicture, -1, -1, why.c_str());
  }
  if (!wmmaker::WriteRecording(output, art, int(resolution), &why))
    return Answer(request, kNotWritten, -1, -1, why.c_str());
  return Answer(request, result, art.drawWidth, art.drawHeight, nullptr);
}
