// An overlay through the whole chain: a printer of the image-language
// sample model set up with mfp-printer; the overlays dialog, opened from the
// Paper page of the printer's sheet (scripted), sets capture, mfp-lp prints a form and the creation dialog names it, so the
// job lands in the overlay folder as an overlay file; the dialog then
// chooses that overlay, over or under the page, and mfp-lp prints a letter
// and a picture. The job's record stream (kept with MetCapture, read by
// metdump) carries the overlay, and the pages the image engine draws show
// it over or under their own content. An overlay that went missing, was
// cut short or was made for another model is left out with a trace: the
// document still prints.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "dialog_session_support.h"
#include "sheet_script.h"
#include "whole_chain_support.h"
#include "ui16/defaults.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_values.h"
#include "ui16/sheet_pages.h"
#include "win/paths.h"
#include "win/printerdata.h"
#include "win/spooler.h"

namespace {

const char kPrinter[] = "Image Office";

using pagetest::Picture;
using pagetest::ReadPng;

// A 100 x 100 grey picture (PGM), white but for a black quarter: the top
// left one or the bottom right one.
std::string QuarterPicture(bool topLeft) {
  std::string pgm = "P5\n100 100\n255\n";
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) pgm += (topLeft ? x < 50 && y < 50 : x >= 50 && y >= 50) ? '\0' : '\xFF';
  return pgm;
}

class OverlayJobTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    mfp::MakeDirs(root_ + "/c/OUT");
    ASSERT_EQ(Run("mfp-printer", {"add", kPrinter, "VERANTOC8800", "--port", "C:\\OUT\\IMAGE.PRN"}), 0)
        << Output("mfp-printer");
    Write("form.pgm", QuarterPicture(true));
    Write("page.pgm", QuarterPicture(false));
    Write("letter.txt", "Quarterly figures\nare attached.\n");
    Write("capture.txt", "dialog 1072\nset 1532 \"Letterhead\"\nclick 1743\n");
  }
  int Run(const std::string& program, std::vector<std::string> args) {
    return pagetest::RunProgram(root_, program, std::move(args));
  }
  std::string Output(const std::string& program) { return pagetest::ProgramOutput(root_, program); }
  void Write(const std::string& name, const std::string& bytes) {
    coretest::WriteFileBytes(root_ + "/" + name, bytes.data(), bytes.size());
  }
  // Plays `script` on the overlays dialog, opened from the Paper page of
  // the printer's own sheet over the printer's defaults, presses OK in the
  // dialog and in the sheet, which stores the choice as the printer's
  // settings.
  void ChooseOverlays(const std::string& script) {
    auto* handed = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
    ASSERT_NE(handed, nullptr);
    GetDefaultDevMode(kPrinter, kPrinter, handed, FALSE);
    const std::string sheet = "dialog \"" + std::string(kPrinter) + "\"\n";
    dialogtest::Played(sheet + "page 1\nclick 5306\ndialog 1070\n" + script + "click 1702\n" + sheet + "click OK\n",
                       [&] { return INT_PTR(GUIPROMPT(nullptr, handed, &handed->gui, nullptr, 0, 1, DM_UPDATE)); });
    GUICLEANUPPROMPT(handed, &handed->gui);
    const std::vector<BYTE> stored = sheetscript::StoredDefaults(kPrinter, sizeof(QLDEVMODE) + 16);
    ASSERT_EQ(stored.size(), sizeof(QLDEVMODE));
    QLDEVMODE record{};
    std::memcpy(&record, stored.data(), sizeof record);
    resolution_ = int(record.gui.ulResolution);
    ASSERT_TRUE(mfp::MapPath(record.gui.gui_info.tcOverlayDir, overlayFolder_));
  }
  // Captures form.pgm as the overlay "Letterhead"; answers its file name.
  std::string Capture() {
    ChooseOverlays("select 1343 \"Create an overlay from the next job\"\n");
    EXPECT_EQ(Run("mfp-lp", {"-d", kPrinter, "-q", "--ui-script", root_ + "/capture.txt", root_ + "/form.pgm"}), 0)
        << Output("mfp-lp");
    const std::vector<std::string> names = Overlays();
    EXPECT_EQ(names.size(), 1u) << Output("mfp-lp");
    return names.empty() ? "" : names[0];
  }
  // The names in `folder` that end with `suffix`.
  static std::vector<std::string> Files(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) names.push_back(name);
    }
    closedir(dir);
    return names;
  }
  // The overlay files in the overlay folder.
  std::vector<std::string> Overlays() { return Files(overlayFolder_, ".OVL"); }
  // What metdump says of the record stream of the last job (the copy that
  // MetCapture keeps in C:\OUT); each job's copy is removed once read.
  std::string LastStream() {
    const std::vector<std::string> copies = Files(root_ + "/c/OUT", ".met");
    EXPECT_EQ(copies.size(), 1u);
    if (copies.empty()) return "";
    const std::string path = root_ + "/c/OUT/" + copies[0], out = root_ + "/metdump.out";
    EXPECT_EQ(coretest::RunToFile({MFP_METDUMP_PROGRAM, path}, out), 0) << coretest::ReadFileText(out);
    unlink(path.c_str());
    return coretest::ReadFileText(out);
  }
  // Prints the letter and the picture with the stored settings; the two
  // page pictures.
  std::vector<Picture> PrintLetterAndPicture(const std::string& tag) {
    const std::string preview = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures/overlay-job-" + tag;
    mfp::MakeDirs(preview);
    std::vector<Picture> pages(2);
    EXPECT_EQ(Run("mfp-lp", {"-d", kPrinter, "-q", "--preview", preview, root_ + "/letter.txt", root_ + "/page.pgm"}),
              0)
        << Output("mfp-lp");
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(ReadPng(preview + "/page-00" + std::to_string(i + 1) + ".png", &pages[size_t(i)])) << tag;
    return pages;
  }
  // The centre of a quarter of the square that mfp-lp scales a square
  // picture to: inside the half-inch margins, as wide as the page allows,
  // in the middle.
  bool QuarterIsInk(const Picture& page, bool topLeft) const {
    const int margin = resolution_ / 2;
    const int areaW = page.width - 2 * margin, areaH = page.height - 2 * margin;
    const int side = std::min(areaW, areaH);
    const int x0 = margin + (areaW - side) / 2, y0 = margin + (areaH - side) / 2;
    const int x = x0 + (topLeft ? side / 4 : 3 * side / 4), y = y0 + (topLeft ? side / 4 : 3 * side / 4);
    return page.At(x, y)[0] < 60;
  }
  // Ink in the top margin's band of text lines (the letter's text).
  static bool TextAtTop(const Picture& page, int resolution) {
    long ink = 0;
    for (int y = resolution / 2; y < resolution; ++y)
      for (int x = resolution / 2; x < page.width / 2; ++x) ink += page.Paper(x, y) ? 0 : 1;
    return ink > 100;
  }

  std::string overlayFolder_;
  int resolution_ = 0;
};

TEST_F(OverlayJobTest, AnOverlayCapturedFromOneJobIsPrintedOverOrUnderAnother) {
  const std::string name = Capture();
  ASSERT_FALSE(name.empty()) << Output("mfp-lp");
  // The system's own name: eight hexadecimal digits and the extension.
  EXPECT_EQ(name.size(), 12u);
  EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), 8u) << name;
  struct stat st;
  EXPECT_NE(stat((root_ + "/c/OUT/IMAGE.PRN").c_str(), &st), 0) << "a capture prints nothing";

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
  const char capture[] = "C:\\OUT\\job%u.met";
  ASSERT_EQ(SetPrinterDataA(printer, const_cast<LPSTR>("MetCapture"), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char*>(capture)), sizeof capture),
            DWORD(ERROR_SUCCESS));
  ClosePrinter(printer);

  const struct {
    const char* tag;
    const char* choice;
    bool under;
  } kPlacements[] = {
      {"over", "", false},
      {"under", "check 1822\n", true},
  };
  for (const auto& p : kPlacements) {
    SCOPED_TRACE(p.tag);
    ChooseOverlays(std::string("select 1343 \"Print with an overlay\"\nselect 1407 \"Letterhead\"\n") + p.choice);
    const std::vector<Picture> pages = PrintLetterAndPicture(p.tag);
    // The stream carries the recording (id 4 on its page size record) and
    // places it on both pages.
    const std::string stream = LastStream();
    EXPECT_NE(stream.find("id=4 res="), std::string::npos) << stream;
    const std::string ref = std::string("id=4 placement=0x") + (p.under ? "1" : "2");
    size_t refs = 0;
    for (size_t at = stream.find(ref); at != std::string::npos; at = stream.find(ref, at + 1)) ++refs;
    EXPECT_EQ(refs, 2u) << stream;
    // The letter's page: its text and the form's black quarter, whichever
    // way (the text has no background).
    EXPECT_TRUE(TextAtTop(pages[0], resolution_));
    EXPECT_TRUE(QuarterIsInk(pages[0], true));
    EXPECT_FALSE(QuarterIsInk(pages[0], false));
    // The picture's page: the form and the picture cover each other, so
    // only the one on top shows.
    EXPECT_EQ(QuarterIsInk(pages[1], true), !p.under);
    EXPECT_EQ(QuarterIsInk(pages[1], false), p.under);
  }
}

// The lines of a trace that tell of errors.
std::string Errors(const std::string& trace) {
  std::string out;
  for (size_t at = trace.find("ERROR"); at != std::string::npos; at = trace.find("ERROR", at + 1))
    out += trace.substr(at, trace.find('\n', at) - at + 1);
  return out;
}

// The chosen overlay spoiled after it was chosen: gone, cut short (a copy
// that stopped part way), or its description line naming another model.
// The document prints without it, and the trace says why.
TEST_F(OverlayJobTest, AnOverlayThatCannotBeUsedIsLeftOutAndTheJobPrints) {
  const std::string name = Capture();
  ASSERT_FALSE(name.empty());
  const std::string path = overlayFolder_ + "/" + name;
  const std::string good = coretest::ReadFileText(path);
  ASSERT_NE(good.find(",VERANTOC8800.XPI,"), std::string::npos);
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* traced;
  } kCases[] = {
      {"missing", [&] { unlink(path.c_str()); }, "not found"},
      {"cut short",
       [&] { coretest::WriteFileBytes(path, good.data(), good.size() - 20); },
       "is damaged"},
      {"of another model",
       [&] {
         std::string other = good;
         other.replace(other.find("C8800"), 5, "C7300");
         coretest::WriteFileBytes(path, other.data(), other.size());
       },
       "is not an overlay of"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    coretest::WriteFileBytes(path, good.data(), good.size());
    ChooseOverlays("select 1343 \"Print with an overlay\"\nselect 1407 \"Letterhead\"\n");
    c.spoil();
    const std::vector<Picture> pages = PrintLetterAndPicture(std::string("spoilt-") + c.what);
    EXPECT_TRUE(TextAtTop(pages[0], resolution_));
    EXPECT_FALSE(QuarterIsInk(pages[0], true)) << "no overlay";
    EXPECT_TRUE(QuarterIsInk(pages[1], false)) << "the picture";
    const std::string trace = Trace();
    const size_t at = trace.find(name);
    ASSERT_NE(at, std::string::npos) << Errors(trace);
    EXPECT_NE(trace.find(c.traced, at), std::string::npos) << trace.substr(at, 200);
    unlink((root_ + "/c/TEMP/trace.out").c_str());
  }
}

}  // namespace
