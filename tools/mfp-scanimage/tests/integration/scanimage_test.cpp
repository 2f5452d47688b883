// mfp-scanimage end to end: every format and mode decoded by programs of
// their own and compared with the simulated scanner's image, the device
// list, the progress, the user's cancel and full disks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_files.h"
#include "program_process.h"
#include "test_support.h"

namespace {

using mfp::test::CompareWithScan;
using mfp::test::DecodeWithNetpbm;
using mfp::test::Pnm;
using mfp::test::ProgramProcess;

class ScanImage : public mfp::test::RootFixture {
 protected:
  struct Result {
    int status;
    std::string output;  // standard output and error
  };
  Result Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    ProgramProcess tool("mfp-scanimage", std::move(args), std::move(env), true);
    Result r;
    r.status = tool.Finish();
    r.output = tool.Output();
    return r;
  }
  // Through a file system of `size` over `folder`.
  Result RunFull(const std::string& size, const std::string& folder, std::vector<std::string> args) {
    std::vector<std::string> all = {size, folder, std::string(MFP_BUILD_DIR_PATH) + "/bin/mfp-scanimage"};
    all.insert(all.end(), args.begin(), args.end());
    ProgramProcess tool("tmpfs_run", std::move(all), {}, true);
    Result r;
    r.status = tool.Finish();
    r.output = tool.Output();
    return r;
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  bool Empty(const std::string& folder) const {
    std::error_code ec;
    return std::filesystem::is_empty(folder, ec) || !std::filesystem::exists(folder);
  }
  // One inch by half an inch at 150 dpi: 150 x 75 pixels.
  const std::vector<std::string> kArea = {"--resolution", "150", "-x", "25.4", "-y", "12.7"};
};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ScanImage, HelpAndWrongArguments) {
  Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--resolution", "--mode", "--format", "--output-file", "--list-devices", "-l, -t"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  for (auto args : std::vector<std::vector<std::string>>{
           {"--mode", "Sepia"}, {"--format", "jpeg"}, {"--resolution", "0"}, {"-x", "-3"}, {"--brightness=1001"},
           {"--bogus"}, {"-o"}}) {
    r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.output.find("Try `mfp-scanimage --help'"), std::string::npos) << r.output;
  }
}

TEST_F(ScanImage, ListsTheDevicesAndWhatIsWrongWithTheirConfiguration) {
  Result r = Run({"-L"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("No devices are configured"), std::string::npos) << r.output;
  r = Run({"--list-devices"}, {"MFP_USBSCAN=0=simulator;3=simulator:serial=desk"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("device `0' is a simulated scanner (vendor 0x0000, product 0x0423)"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("device `3' is a simulated scanner (vendor 0x0000, product 0x0423, serial desk)"),
            std::string::npos)
      << r.output;
  r = Run({"-L"}, {"MFP_USBSCAN=0=simulator;1=camera"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("The device configuration is not used: MFP_USBSCAN: line 1, entry \"1=camera\": unknown "
                          "device kind \"camera\""),
            std::string::npos)
      << r.output;
  // A scan with such a configuration names the fault instead of using
  // another scanner.
  r = Run(With({"-o", Path("x.pnm")}, kArea), {"MFP_USBSCAN=0=simulator;1=camera"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("the device configuration is not used"), std::string::npos) << r.output;
}

TEST_F(ScanImage, EveryFormatAndModeIsTheSimulatorsImage) {
  const struct {
    const char* format;
    const char* tool;  // nullptr: read as PNM directly
  } formats[] = {{"tiff", "tifftopnm"}, {"bmp", "bmptopnm"}, {"png", "pngtopnm"}, {"pnm", nullptr}};
  const struct {
    const char* mode;
    int kind;
  } modes[] = {{"Color", 3}, {"Gray", 2}, {"Lineart", 0}};
  for (const auto& f : formats) {
    for (const auto& m : modes) {
      SCOPED_TRACE(std::string(f.format) + " " + m.mode);
      const std::string path = Path(std::string("scan.") + f.format);
      Result r = Run(With({"--mode", m.mode, "--format", f.format, "-o", path}, kArea));
      ASSERT_EQ(r.status, 0) << r.output;
      Pnm image;
      if (f.tool)
        ASSERT_TRUE(DecodeWithNetpbm(f.tool, path, image));
      else
        ASSERT_TRUE(mfp::test::ParsePnm(mfp::test::ReadFileBytes(path), image));
      EXPECT_EQ(CompareWithScan(image, m.kind, 150, 75), "");
    }
  }
  EXPECT_TRUE(Empty(root_ + "/c/TEMP"));
}

TEST_F(ScanImage, StandardOutputOffsetsAndBrightness) {
  // To standard output, from an offset on the bed.
  ProgramProcess tool("mfp-scanimage", {"--mode", "Gray", "--resolution", "150", "-l", "25.4", "-t", "25.4", "-x",
                                        "25.4", "-y", "12.7"});
  ASSERT_EQ(tool.Finish(), 0);
  Pnm image;
  ASSERT_TRUE(mfp::test::ParsePnm(tool.Output(), image));
  // The simulator's image starts at the window's corner, wherever it is.
  EXPECT_EQ(CompareWithScan(image, 2, 150, 75), "");

  uint8_t table[256];
  for (int x = 0; x < 256; ++x) table[x] = static_cast<uint8_t>(std::min(255, x + 96));
  Result r = Run(With({"--brightness", "500", "--format", "tiff", "-o", Path("b.tif")}, kArea));
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(DecodeWithNetpbm("tifftopnm", Path("b.tif"), image));
  EXPECT_EQ(CompareWithScan(image, 3, 150, 75, table), "");
}

TEST_F(ScanImage, HalftoneIsTheDevicesDitheredMode) {
  Result r = Run(With({"--mode", "Halftone", "-o", Path("h.pnm")}, kArea));
  ASSERT_EQ(r.status, 0) << r.output;
  Pnm image;
  ASSERT_TRUE(mfp::test::ParsePnm(mfp::test::ReadFileBytes(Path("h.pnm")), image));
  ASSERT_TRUE(image.bitmap);
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(image.At(x, y), mfp::usb::SimulatedBlack(1, x, y) ? 1 : 0) << x << "," << y;
}

TEST_F(ScanImage, ProgressAndTheUsersCancel) {
  Result r = Run(With({"-p", "--format", "pnm", "-o", Path("p.pnm")}, kArea));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Scanning True Color: 0%"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Progress: 100.0%"), std::string::npos) << r.output;
  r = Run(With({"-p", "--format", "tiff", "-o", Path("p.tif")}, kArea));
  EXPECT_NE(r.output.find("Transferring image data: 100%"), std::string::npos) << r.output;

  for (const char* format : {"tiff", "png"}) {
    SCOPED_TRACE(format);
    const std::string path = Path(std::string("c.") + format);
    r = Run(With({"--format", format, "-o", path}, kArea), {"MFP_SCAN_CANCEL=0:Scanning"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("the scan was cancelled"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_TRUE(Empty(root_ + "/c/TEMP"));
}

TEST_F(ScanImage, FullDisksFailWithoutLeavingAnything) {
  // The image on a disk too small for it.
  const std::string small = Path("small");
  std::filesystem::create_directories(small);
  // (Uncompressed formats: the simulator's gradients make a PNG too small.)
  for (const char* format : {"tiff", "bmp", "pnm"}) {
    SCOPED_TRACE(format);
    Result r = RunFull("16k", small, With({"--format", format, "-o", small + "/out"}, kArea));
    if (r.status == 127) GTEST_SKIP() << "no file system of the test's own: " << r.output;
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output.find("left: "), std::string::npos) << r.output;
    if (std::string(format) == "tiff" || std::string(format) == "bmp") {
      EXPECT_NE(r.output.find("(condition 7)"), std::string::npos) << r.output;
      EXPECT_NE(r.output.find("Disk access (or write) error."), std::string::npos) << r.output;
    } else {
      EXPECT_NE(r.output.find("the image could not be written"), std::string::npos) << r.output;
    }
  }
  // A disk that fills while a TIFF is written, after some of its blocks
  // are in the file: 1800 x 1800 colour pixels, 9.7 MB.
  Result r = RunFull("4m", small, {"--mode", "Color", "--format", "tiff", "--resolution", "600", "-x", "76.2", "-y", "76.2", "-o",
                                  small + "/big.tif"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(r.output.find("left: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(condition 7)"), std::string::npos) << r.output;
  // The temporary directory too small for the scan's own files.
  std::filesystem::create_directories(root_ + "/c/TEMP");
  r = RunFull("64k", root_ + "/c/TEMP",
                     {"--mode", "Gray", "--resolution", "600", "-x", "50.8", "-y", "50.8", "-o", Path("t.pnm")});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("C: disk spaces not enough to scan !"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(condition 7)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("left: "), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(Path("t.pnm")));
}

}  // namespace

namespace {

// --show-ui: the source's dialogs played by a UI script headless; the
// scan the dialog starts is transferred as without them.
TEST_F(ScanImage, TheDialogsScanWhatTheScriptChose) {
  const std::string script = Path("gray.uis");
  std::ofstream(script) << "dialog 710\n"
                           "select 711 \"Custom\"\n"
                           "select 712 \"Gray\"\n"
                           "select 713 \"150 dpi\"\n"
                           "picture \"settings.png\"\n"
                           "click 718\n";
  // The area on the command line is the dialog's frame to begin with.
  Result r = Run(With({"--ui-script", script, "--picture-dir", root_, "-o", Path("gray.pnm")}, kArea));
  ASSERT_EQ(r.status, 0) << r.output;
  Pnm image;
  ASSERT_TRUE(mfp::test::ParsePnm(mfp::test::ReadFileBytes(Path("gray.pnm")), image));
  EXPECT_EQ(image.channels, 1);  // gray, as the dialog chose over --mode Color
  // The frame goes through the preview's pixels (about 5 hundredths of an
  // inch each, 7 pixels at 150 dpi).
  EXPECT_NEAR(image.width, 150, 8);
  EXPECT_NEAR(image.height, 75, 8);
  EXPECT_TRUE(std::filesystem::exists(Path("settings.png")));

  // Closing the dialogs scans nothing.
  std::ofstream(script) << "dialog 710\nclick 2\n";
  r = Run({"--ui-script", script, "-o", Path("none.pnm")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("closed without a scan"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(Path("none.pnm")));
  // A statement that cannot be played is the tool's failure too.
  std::ofstream(script) << "dialog 710\nclick 999\n";
  r = Run({"--ui-script", script, "-o", Path("bad.pnm")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("has no control 999"), std::string::npos) << r.output;
  // Without a script the dialogs' default button scans.
  r = Run(With({"--show-ui", "-o", Path("default.pnm")}, kArea));
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
