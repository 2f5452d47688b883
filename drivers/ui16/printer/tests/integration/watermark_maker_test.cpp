// The watermark maker request and the maker's runs: the request's keys and
// values (grey for the monochrome file of a colour PCL model), values from
// outside that cannot add keys, the stand-in maker's recordings read back
// by metdump, and makers that hang, fail or are missing.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "watermark_maker_support.h"
#include "watermark_support.h"
#include "win/files.h"
#include "win/profile.h"

namespace {

using wmtest::kColourPclPrinter;
using wmtest::kImagePrinter;

// Turns the request's key list into a lookup by name. The map loses the order of the keys, and a
// repeated name would keep its last value, so order and exact number are checked on the vector
// itself.
std::map<std::string, std::string> AsMap(const std::vector<WatermarkRequestKey>& keys) {
  std::map<std::string, std::string> m;
  for (const auto& k : keys) m[k.name] = k.value;
  return m;
}

// The key names of [MAKEWM] in the file, in file order.
std::vector<std::string> KeysOf(const std::string& request) {
  // With a null key name the profile call returns the section's key names one after another, each
  // ended by a null, and n counts the characters copied. For "Type" and "Angle" the loop steps 5
  // and then 6 bytes. A request that was not written gives the empty default, so n is 0 and the
  // list comes back empty; the refusal test relies on that.
  std::vector<char> names(8192);
  const DWORD n = GetPrivateProfileString(WM_MAKER_SECTION, nullptr, "", names.data(), DWORD(names.size()),
                                          request.c_str());
  std::vector<std::string> out;
  for (const char* p = names.data(); p < names.data() + n && *p; p += std::strlen(p) + 1) out.push_back(p);
  return out;
}

// The helpers take Windows paths, as the driver stores them, and pass them through Linux() before
// touching the disk; the directory c under root_ holds what the driver sees as drive C:.
class WatermarkMakerTest : public wmtest::MakerRoot {
 protected:
  // A little BMP: 24 bits, `w` x `h`, the left half red, the right blue.
  std::string WriteBmp(const char* name, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: 40 pixels need 120 bytes and get 120, while
    // 41 need 123 and get 124.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The 54 bytes in front of the pixels are the 14-byte file header and the 40-byte info header.
    // Fields not set below stay zero, which for the compression field means plain uncompressed
    // pixels.
    std::vector<uint8_t> b(54 + size_t(stride) * h);
    // The 32-bit fields lie at offsets such as 2 and 10 that are not aligned, hence the memcpy. It
    // writes the host's byte order, which has to be little-endian for a valid BMP.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &b[54 + size_t(y) * stride + size_t(x) * 3];
        // Integer halving sets the border: at a width of 40, columns 0 to 19 are red and 20 to 39
        // blue. Rows of a BMP with positive height run from the bottom up, which does not matter
        // here since each row is the same.
        p[0] = x < w / 2 ? 0 : 255, p[2] = x < w / 2 ? 255 : 0;  // blue, green, red
      }
    coretest::WriteFileBytes(root_ + "/c/" + name, b.data(), b.size());
    return std::string("C:\\") + name;
  }
  // metdump's verdict on a recording.
  std::string Metdump(const std::string& windowsPath, int* status) {
    const std::string out = root_ + "/metdump.out";
    *status = coretest::RunToFile({MFP_METDUMP_PROGRAM, "--quiet", Linux(windowsPath)}, out);
    return coretest::ReadFileText(out);
  }
  // An empty name, as a record has when nothing was rendered, counts as no file and is not looked
  // up on the disk.
  bool Exists(const std::string& windowsPath) { return !windowsPath.empty() && access(Linux(windowsPath).c_str(), F_OK) == 0; }
  // What is left in the printer folder besides the settings file.
  int RequestFilesLeft() {
    int n = 0;
    // Counts by the exact extension ".INI", in capitals, because that is what a maker request is
    // called. Tests expect 0 after a run, however the run ended.
    for (const auto& e : std::filesystem::directory_iterator(Linux(folder_)))
      if (e.path().extension() == ".INI") ++n;
    return n;
  }
};

TEST_F(WatermarkMakerTest, RequestKeysFollowTheModelAndTheRun) {
  watermark red = wmtest::Text("DRAFT");
  // Red sits in the lowest byte of the colour value, so this is 255 in decimal, the "text.Color"
  // expected wherever the colour is kept. The mono run of the PCL model expects 73 in each of the
  // three bytes instead, 4802889 as a number.
  red.ulWMColor = 0x0000FF;
  red.sWMResolution = 600;
  const watermark picture = wmtest::Image("Logo", "C:\\LOGO.BMP");
  const struct {
    const char* what;
    WatermarkMakerTarget target;
    const watermark* record;
    bool colourRun;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"pcl mono run: grey", {kColourPclPrinter, "C:\\F", PDL_PCL5, 1, 600}, &red, false,
       {{"Type", "1"}, {"ImageDriver", "0"}, {"text.Color", std::to_string(73 | 73 << 8 | 73 << 16)},
        {"Angle", "450"}, {"text.AutoFontChange", "0"}, {"Result", "-1"}}},
      {"pcl colour run: the colour", {kColourPclPrinter, "C:\\F", PDL_PCL5, 1, 600}, &red, true,
       {{"text.Color", "255"}, {"text.FontChange", "0"}}},
      {"image language: the colour", {kImagePrinter, "C:\\F", PDL_IMAGE, 1, 600}, &red, false,
       {{"ImageDriver", "1"}, {"text.Color", "255"}, {"Resolution", "600"}}},
      {"picture", {kImagePrinter, "C:\\F", PDL_IMAGE, 1, 600}, &picture, false,
       {{"Type", "2"}, {"image.File", "C:\\LOGO.BMP"}, {"image.Scale.x", "150"}, {"image.Scale.y", "75"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto keys = AsMap(WatermarkRequestKeys(c.target, *c.record, "C:\\F\\0000ABCD.WM", c.colourRun));
    // Only the keys a case lists are compared. The count test comes first because at() would throw
    // on an absent key and end the test without naming it.
    for (const auto& [k, v] : c.expected) EXPECT_EQ(keys.count(k) ? keys.at(k) : "(missing)", v) << k;
    EXPECT_EQ(keys.at("OutputFile"), "C:\\F\\0000ABCD.WM");
    // Text keys and picture keys exclude each other: a picture's request must have no
    // "text.String", and a text's request no "image.File".
    EXPECT_EQ(keys.count("text.String") == 0, c.record->ulWMType == WM_KIND_IMAGE);
    EXPECT_EQ(keys.count("image.File") == 1, c.record->ulWMType == WM_KIND_IMAGE);
  }
  // The keys in the order the maker's request has them.
  const auto ordered = WatermarkRequestKeys({kImagePrinter, "C:\\F", PDL_IMAGE, 1, 600}, red, "C:\\F\\A.WM", false);
  std::vector<std::string> names;
  for (const auto& k : ordered) names.push_back(k.name);
  // Comparing the whole list also catches a key that was added, dropped or repeated, which the map
  // lookups above would let through.
  EXPECT_EQ(names, (std::vector<std::string>{"Printer", "OutputFile", "Type", "Resolution", "ImageDriver", "Angle",
                                             "text.String", "text.Face", "text.CharSet", "text.Outline",
                                             "text.PtSize", "text.Color", "text.Bold", "text.Italic",
                                             "text.AutoFontChange", "text.RightToLeft", "Size.x", "Size.y",
                                             "Result"}));
}

// Values from stored lists and settings files: a line break would start a
// new key (an "OutputFile" of the attacker's), so such a request is
// refused; "=", "[", quotes and blanks at the ends read back as they are,
// and a full field without its terminator is taken up to its size.
TEST_F(WatermarkMakerTest, OutsideValuesCannotAddKeys) {
  const WatermarkMakerTarget target = Target(kImagePrinter, PDL_IMAGE, 1);
  const std::string request = std::string(folder_) + "\\0000BEEF.INI";
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {"DRAFT\r\nOutputFile=C:\\EVIL.WM", false},
      {"DRAFT\nResult=0", false},
      {"tab\there", false},
      {"del\x7F", false},
      {"a=b", true},
      {"[MAKEWM]", true},
      {"x]\n", false},
      {"=OutputFile=C:\\EVIL.WM", true},
      {" lead and trail ", true},
      {"'single'", true},
      {"\"double\"", true},
      {std::string(66, 'W'), true},  // the whole field, no terminator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    watermark w = wmtest::Text("x");
    // The text is copied by length, not as a string, so that the 66-character case fills the field
    // to its last byte. The terminator is then written only where there is room for it.
    std::memcpy(w.tcWMString, c.text.data(), std::min(c.text.size(), sizeof w.tcWMString));
    if (c.text.size() < sizeof w.tcWMString) w.tcWMString[c.text.size()] = '\0';
    // The file of an earlier accepted case would still hold its keys, and a refused case would
    // then find them and fail, so each round starts without a file.
    DeleteFile(request.c_str());
    const auto keys = WatermarkRequestKeys(target, w, "C:\\F\\0000BEEF.WM", false);
    EXPECT_EQ(WriteWatermarkRequest(request, keys), c.accepted);
    // A refusal has to come before the first key is written: a request cut off halfway would leave
    // some names in the section.
    if (!c.accepted) {
      EXPECT_TRUE(KeysOf(request).empty());
      continue;
    }
    std::vector<std::string> names;
    for (const auto& k : keys) names.push_back(k.name);
    // The names read back must equal the names handed in, in the same order, so a value such as
    // "=OutputFile=..." has not turned into a key of its own.
    EXPECT_EQ(KeysOf(request), names);
    char back[128] = {}, output[128] = {};
    // A profile read drops blanks at the ends and one pair of enclosing quotes. Texts like " lead
    // and trail " or "'single'" therefore come back whole only if the writer allowed for that.
    GetPrivateProfileString(WM_MAKER_SECTION, "text.String", "", back, sizeof back, request.c_str());
    GetPrivateProfileString(WM_MAKER_SECTION, "OutputFile", "", output, sizeof output, request.c_str());
    EXPECT_EQ(std::string(back), c.text.substr(0, 66));
    EXPECT_STREQ(output, "C:\\F\\0000BEEF.WM");
  }
  // A printer name or picture path with a line break is refused too.
  watermark picture = wmtest::Image("Logo", "C:\\A.BMP\r\nOutputFile=C:\\EVIL.WM");
  EXPECT_FALSE(WriteWatermarkRequest(request, WatermarkRequestKeys(target, picture, "C:\\F\\X.WM", false)));
  WatermarkMakerTarget badName = target;
  badName.device = "Image\nOutputFile=C:\\EVIL.WM";
  EXPECT_FALSE(WriteWatermarkRequest(request, WatermarkRequestKeys(badName, wmtest::Text("x"), "C:\\F\\X.WM", false)));
  // Through MakeWatermarkFiles: nothing is started and nothing is left.
  DeleteFile(request.c_str());
  watermark injected = wmtest::Text("DRAFT\r\nOutputFile=C:\\EVIL.WM");
  WatermarkMakerOutcome outcome{};
  // A refused request returns 0, the same value as a successful run. Only the outcome tells the
  // two apart, so callers that need to know have to pass it.
  EXPECT_EQ(MakeWatermarkFiles(target, &injected, TRUE, &outcome), 0u);
  EXPECT_EQ(outcome, WatermarkMakerOutcome::kRefused);
  EXPECT_EQ(injected.tcMonoName[0], '\0');
  EXPECT_FALSE(Exists("C:\\EVIL.WM"));
  // Zero is a fair expectation only because the request file left by the loop above was deleted
  // before this run.
  EXPECT_EQ(RequestFilesLeft(), 0);
}

TEST_F(WatermarkMakerTest, TheStandInRendersRecordingsThatMetdumpReads) {
  const std::string bmp = WriteBmp("LOGO.BMP", 40, 20);
  const struct {
    const char* what;
    const char* printer;
    SHORT pdl;
    watermark record;
    bool colourFile;  // a .CWM apart from the .WM
  } cases[] = {
      {"text, image language", kImagePrinter, PDL_IMAGE, wmtest::Text("CONFIDENTIAL"), false},
      {"picture, image language", kImagePrinter, PDL_IMAGE, wmtest::Image("Logo", bmp.c_str()), false},
      {"text, colour PCL", kColourPclPrinter, PDL_PCL5, wmtest::Text("DRAFT"), true},
      {"picture, colour PCL", kColourPclPrinter, PDL_PCL5, wmtest::Image("Logo", bmp.c_str()), true},
  };
  // Each case is copied because the maker run writes file names, sizes and flags into the record,
  // and the table is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    WatermarkMakerOutcome outcome{};
    EXPECT_EQ(MakeWatermarkFiles(Target(c.printer, c.pdl, 1), &c.record, FALSE, &outcome), 0u);
    EXPECT_EQ(outcome, WatermarkMakerOutcome::kDone);
    const std::string mono = c.record.tcMonoName, colour = c.record.tcColorName;
    EXPECT_NE(mono.find(".WM"), std::string::npos) << mono;
    // Fewer than 65 characters leaves room for the terminating null in the 65-byte field.
    EXPECT_LT(mono.size(), 65u) << "the job's watermark record holds 65 bytes";
    // In the image language both names are the same, so one file serves both; the colour PCL model
    // gets a separate colour file.
    EXPECT_EQ(colour != mono, c.colourFile) << colour;
    EXPECT_EQ(coretest::Packed(c.record.sWMResolution), 600);
    EXPECT_GT(coretest::Packed(c.record.lWidth), 0);
    EXPECT_GT(coretest::Packed(c.record.lHeight), 0);
    EXPECT_EQ(coretest::Packed(c.record.bChanged), c.record.ulWMType == WM_KIND_TEXT ? 0 : 1);  // the face was there
    // Where both names are equal the same file is simply checked twice.
    for (const std::string& file : {mono, colour}) {
      ASSERT_TRUE(Exists(file)) << file;
      int status = -1;
      const std::string dump = Metdump(file, &status);
      EXPECT_EQ(status, 0) << dump;
      EXPECT_NE(dump.find("recording: 4 record(s), 1 page(s), ended, 0 problem(s)"), std::string::npos) << dump;
    }
    EXPECT_EQ(RequestFilesLeft(), 0);
    // Deletion has to cope with both names pointing to one file as well as with two separate
    // files; the checks below hold in either case.
    DeleteWatermarkFiles(folder_, &c.record);
    EXPECT_FALSE(Exists(mono));
    EXPECT_FALSE(Exists(colour));
  }
  // A picture at 150 % of a 96-dpi BMP at 600 dpi; the text's box grows
  // with its size.
  watermark picture = wmtest::Image("Logo", bmp.c_str());
  MakeWatermarkFiles(Target(kImagePrinter, PDL_IMAGE, 1), &picture, TRUE);
  // The width is 40 * 150 * 600 / 9600 = 375 dots. The height is 20 * 75 * 600 / 9600 = 93.75,
  // which integer division cuts to 93, so the maker must round down too.
  EXPECT_EQ(coretest::Packed(picture.lWidth), 40 * 150 * 600 / (100 * 96));
  EXPECT_EQ(coretest::Packed(picture.lHeight), 20 * 75 * 600 / (100 * 96));
}

TEST_F(WatermarkMakerTest, TheMakersResultAndFontChangeReachTheRecord) {
  const WatermarkMakerTarget target = Target(kImagePrinter, PDL_IMAGE, 1);
  const struct {
    const char* what;
    SHORT points;
    SHORT outline;
    const char* face;
    DWORD result;
    SHORT fontChange;
  } cases[] = {
      {"plain", 12, 0, "Times New Roman", 0, 0},
      {"outlined, large", 72, 1, "Times New Roman", 0, 0},
      {"outlined, thin", 12, 1, "Times New Roman", 1, 0},
      {"a face that is not there", 20, 0, "No Such Face", 0, 1},
  };
  // The table separates two kinds of answer. A thin outline gives result 1 and leaves the font
  // flag at 0, whereas a face that is not there still gives result 0 and only sets bChanged to 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = wmtest::Text("Outline");
    w.sWMPtSize = c.points;
    w.bOutline = c.outline;
    std::strcpy(w.tcWMFace, c.face);
    EXPECT_EQ(MakeWatermarkFiles(target, &w, TRUE), c.result);
    EXPECT_EQ(coretest::Packed(w.bChanged), c.fontChange);
    DeleteWatermarkFiles(folder_, &w);
  }
  // A picture that cannot be read is the maker's to report.
  watermark missing = wmtest::Image("Gone", "C:\\NOWHERE.BMP");
  // The maker's own code 4 comes back unchanged as the return value, and no rendered file may be
  // left under the recorded name.
  EXPECT_EQ(MakeWatermarkFiles(target, &missing, TRUE), 4u);
  EXPECT_FALSE(Exists(missing.tcMonoName));
}

TEST_F(WatermarkMakerTest, MakersThatHangFailOrAreMissingAreBoundedAndReported) {
  const WatermarkMakerTarget target = Target(kImagePrinter, PDL_IMAGE, 1);
  // Shortens the wait to 300 ms so that the hanging maker does not hold up the run, and keeps the
  // former value for restoring. The blocks up to that point use EXPECT, not ASSERT: an early
  // return would leave the short wait in force for later tests.
  const DWORD wait = SetWatermarkMakerWait(300);
  {
    SCOPED_TRACE("a maker that never ends");
    // exec puts sleep in place of the shell, so the process that gets stopped is the sleeping one
    // itself and no child of a shell lives on.
    InstallMakerScript("#!/bin/sh\nexec sleep 600\n");
    watermark w = wmtest::Text("DRAFT");
    WatermarkMakerOutcome outcome{};
    EXPECT_EQ(MakeWatermarkFiles(target, &w, FALSE, &outcome), 0u);
    EXPECT_EQ(outcome, WatermarkMakerOutcome::kTimedOut);
    EXPECT_EQ(w.tcMonoName[0], '\0');
    EXPECT_EQ(RequestFilesLeft(), 0);
    EXPECT_TRUE(Traced("ERROR: the watermark maker did not end within 300 ms and was stopped\n"));
  }
  {
    SCOPED_TRACE("a maker that writes nothing");
    InstallMakerScript("#!/bin/sh\nexit 3\n");
    watermark w = wmtest::Text("DRAFT");
    WatermarkMakerOutcome outcome{};
    // The request starts out with "Result" at -1, and a maker that ends without writing leaves it
    // there; as an unsigned 16-bit number that is 65535. The script's exit status 3 plays no part,
    // and the outcome is still kDone because the maker ended by itself.
    EXPECT_EQ(MakeWatermarkFiles(target, &w, FALSE, &outcome), 65535u);
    EXPECT_EQ(outcome, WatermarkMakerOutcome::kDone);
    EXPECT_EQ(coretest::Packed(w.lWidth), 65535);
    EXPECT_EQ(coretest::Packed(w.lHeight), 65535);
    EXPECT_FALSE(Exists(w.tcMonoName));
    EXPECT_EQ(RequestFilesLeft(), 0);
  }
  SetWatermarkMakerWait(wait);
  {
    SCOPED_TRACE("no maker among the driver files");
    // This printer is set up without a maker being installed for it, so the run ends before a
    // process is started; the trace names the printer.
    coretest::InstallSamplePrinter(root_, "Bare", "VERANTOC8800");
    const WatermarkMakerTarget bare = Target("Bare", PDL_IMAGE, 1);
    watermark w = wmtest::Text("DRAFT");
    WatermarkMakerOutcome outcome{};
    EXPECT_EQ(MakeWatermarkFiles(bare, &w, FALSE, &outcome), 0u);
    EXPECT_EQ(outcome, WatermarkMakerOutcome::kNoMaker);
    EXPECT_TRUE(Traced("ERROR: no watermark maker among the driver files of 'Bare'\n"));
  }
}

// Only files this system rendered, in the printer folder, are deleted:
// the paths come from stored lists and settings files.
TEST_F(WatermarkMakerTest, OnlyOwnRenderedFilesAreDeleted) {
  // The returned target is not needed here, but the call has to stay ahead of the first use of
  // folder_.
  Target(kImagePrinter, PDL_IMAGE, 1);
  std::string shortFolder = folder_;
  {
    // The short form is written over the buffer it is given, so the work is done on a copy and
    // folder_ keeps its long form for the comparisons.
    char s[260];
    std::strcpy(s, folder_);
    MakeShortPathName(s, sizeof s);
    shortFolder = s;
  }
  const std::string f = folder_;
  const struct {
    std::string path;
    bool own;
  } cases[] = {
      {f + "\\0123ABCD.WM", true},   {shortFolder + "\\0123abcd.cwm", true}, {f + "\\0123ABCD.INI", false},
      {f + "\\SETTINGS.WM", false},  {f + "\\0123ABC.WM", false},           {"C:\\0123ABCD.WM", false},
      {f + "\\..\\0123ABCD.WM", false}, {f + "\\sub\\0123ABCD.WM", false},
  };
  // An own file has a name of eight hex digits with .WM or .CWM, in either case, directly in the
  // folder, which may be given in its long or short form. "SETTINGS" has eight characters but they
  // are not hex digits, "0123ABC" has only seven, and paths through ".." or a subfolder do not
  // count even though they begin with the folder.
  for (const auto& c : cases) EXPECT_EQ(IsOwnWatermarkFile(folder_, c.path.c_str()), c.own) << c.path;

  // The file really exists outside the printer folder, so finding it afterwards shows that the
  // deletion was refused. The record's name is cleared all the same.
  coretest::WriteFileBytes(root_ + "/c/0123ABCD.WM", "x", 1);
  watermark stranger = wmtest::Text("DRAFT");
  std::strcpy(stranger.tcMonoName, "C:\\0123ABCD.WM");
  DeleteWatermarkFiles(folder_, &stranger);
  EXPECT_TRUE(Exists("C:\\0123ABCD.WM"));
  EXPECT_EQ(stranger.tcMonoName[0], '\0');
  EXPECT_TRUE(Traced("ERROR: 'C:\\0123ABCD.WM' is no watermark file of the printer folder: not deleted\n"));
  // Drawn by the printer: the marker is the text itself, no file.
  watermark drawn = wmtest::Text("0123ABCD.WM");
  // A file with the very name of the marker is put into the printer folder. It would disappear if
  // the bare name were joined to the folder before deleting.
  coretest::WriteFileBytes(Linux(f) + "/0123ABCD.WM", "x", 1);
  std::strcpy(drawn.tcMonoName, "0123ABCD.WM");
  DeleteWatermarkFiles(folder_, &drawn);
  EXPECT_EQ(drawn.tcMonoName[0], '\0');
  EXPECT_TRUE(Exists(f + "\\0123ABCD.WM"));
}

}  // namespace
