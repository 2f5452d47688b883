// The scan session on the source's own routines against the simulated
// scanner: the image stream after turns and the sharpness filter, the
// reading loop's limits and its writer thread's failures, the disk check.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adjust_lut.h"
#include "adjust_settings.h"
#include "brightness_contrast.h"
#include "capability_state.h"
#include "image_stream.h"
#include "image_writers.h"
#include "pixel_lines.h"
#include "raw_scan.h"
#include "scan_session.h"
#include "scan_settings.h"
#include "scanner_device.h"
#include "test_support.h"
#include "transfer_state.h"
#include "win/files.h"
#include "win/scansim.h"

namespace {

using mfp::usb::ScannerSimulator;
using mfp::usb::SimulatorOptions;

// A scanned image as the image file holds it: colour red, green, blue;
// gray; B/W bits (1 white), most significant first.
struct ImageFile {
  DWORD width = 0, lines = 0, bytesPerLine = 0, bits = 0;
  std::vector<BYTE> bytes;
  int At(DWORD x, DWORD y, int c = 0) const {
    const BYTE* line = bytes.data() + static_cast<size_t>(y) * bytesPerLine;
    if (bits == 24) return line[3 * x + c];
    if (bits == 8) return line[x];
    return (line[x / 8] >> (7 - x % 8)) & 1;
  }
};

class Scan : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    Attach(SimulatorOptions());
    Settings() = ScanSettings();
    ResetAdjustments(Adjustments());
    IdentityTables(AdjustmentTables());
    ClearHueRecords(AdjustmentTables());
    Session() = ScanSession();
    Capabilities().indicators = false;
    ProbeScanner(nullptr);
    ASSERT_EQ(Limits().maxXResolution, 600);
  }
  void TearDown() override {
    EndTransfer();
    FinishRawScanRelease();
    CloseScanner();
    mfp::usb::DetachAllDevices();
    RootFixture::TearDown();
  }
  void Attach(const SimulatorOptions& o) {
    CloseScanner();
    scanner_ = std::make_shared<ScannerSimulator>(o);
    mfp::usb::AttachDevice(0, scanner_);
  }
  // A custom frame in hundredths of an inch at `dpi`.
  void Frame(int mode, int dpi, int width, int length) {
    ScanSettings& s = Settings();
    s.mode = mode;
    s.resolution = static_cast<SHORT>(dpi);
    s.originalSize = kSizeCustom;
    s.left = s.top = 0;
    s.width = s.right = width;
    s.length = s.bottom = length;
    DeriveSettings(s);
  }
  ScanResult Run(ImageFile& out) {
    if (!PrepareScan()) return Session().prepareFailure;
    const ScanResult r = StartFinalScan();
    if (r != ScanResult::kDone) return r;
    // The raw file is open under the stream, but its name is gone already:
    // nothing of it outlives the process.
    EXPECT_TRUE(TemporaryFiles().empty()) << TemporaryFiles().front();
    const ScanGeometry& g = Geometry();
    out.width = g.width;
    out.lines = g.lines;
    out.bytesPerLine = g.bytesPerLine;
    out.bits = g.bits;
    out.bytes.assign(static_cast<size_t>(g.lines) * g.bytesPerLine, 0);
    // In uneven pieces, so that reads across the stream's bands are met.
    for (DWORD line = 0, piece = 1; line < g.lines; line += piece, piece = piece * 2 + 1) {
      piece = std::min(piece, g.lines - line);
      EXPECT_EQ(ReadImageLines(out.bytes.data() + static_cast<size_t>(line) * g.bytesPerLine, piece),
                ScanResult::kDone);
    }
    // Nothing past the last line.
    BYTE spare[8];
    EXPECT_NE(ReadImageLines(spare, 1), ScanResult::kDone);
    return r;
  }
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/c/TEMP", ec))
      names.push_back(e.path().filename().string());
    return names;
  }
  std::shared_ptr<ScannerSimulator> scanner_;
};

// The sample the simulator sends at (x, y) as the image file holds it.
int Source(int mode, int x, int y, int c) {
  if (mode == 0) return mfp::usb::SimulatedColorSample(c, x, y);
  if (mode == 1) return mfp::usb::SimulatedGraySample(x, y);
  return mfp::usb::SimulatedBlack(0, x, y) ? 0 : 1;
}

TEST_F(Scan, QuarterTurnsOfEveryDepthInBothDirections) {
  // 150 dpi, 99 x 75 pixels; with and without raw lines beyond the image.
  for (int mode : {0, 1, 5}) {
    for (int turn : {1, 2}) {
      for (unsigned extra : {0u, 5u}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " turn " + std::to_string(turn) + " extra " +
                     std::to_string(extra));
        SimulatorOptions o;
        o.extraLines = extra;
        Attach(o);
        Frame(mode, 150, 66, 50);
        Settings().rotation = turn;
        ImageFile image;
        ASSERT_EQ(Run(image), ScanResult::kDone);
        ASSERT_EQ(image.width, 75u);
        ASSERT_EQ(image.lines, 99u);
        const int channels = mode == 0 ? 3 : 1;
        for (DWORD y = 0; y < image.lines; ++y)
          for (DWORD x = 0; x < image.width; ++x)
            for (int c = 0; c < channels; ++c) {
              // Right: the first line is the rightmost column; left: the
              // leftmost, its first pixel at the bottom.
              const int sx = turn == 1 ? static_cast<int>(y) : 98 - static_cast<int>(y);
              const int sy = turn == 1 ? 74 - static_cast<int>(x) : static_cast<int>(x);
              ASSERT_EQ(image.At(x, y, c), Source(mode, sx, sy, c)) << x << "," << y << " channel " << c;
            }
        EndTransfer();
        EXPECT_TRUE(TemporaryFiles().empty());
      }
    }
  }
}

TEST_F(Scan, ThirteenBlackAndWhiteLinesTurnRight) {
  SimulatorOptions o;
  ASSERT_TRUE(mfp::usb::ParseSimulatorOptions("params=16:13:16:13", o));
  Attach(o);
  Frame(5, 150, 66, 50);
  Settings().rotation = 1;
  ImageFile image;
  ASSERT_EQ(Run(image), ScanResult::kDone);
  EXPECT_EQ(image.width, 13u);
  EXPECT_EQ(image.lines, 16u);
  EXPECT_EQ(image.bytesPerLine, 2u);
  for (DWORD y = 0; y < 16; ++y)
    for (DWORD x = 0; x < 13; ++x) ASSERT_EQ(image.At(x, y), Source(5, y, 12 - x, 0)) << x << "," << y;
}

TEST_F(Scan, SharpnessFilterAcrossProcessingRoundsThenTheTables) {
  // 600 dpi, 5100 x 600 pixels: more lines than one round holds, with a
  // brightness table, which takes the filtered samples; colour and gray,
  // a sharpening and the smoothing over all nine neighbours; as sent (raw
  // lines longer than the image's) and turned right (the lines filtered
  // on their way out).
  for (int mode : {0, 1}) {
    for (int sharp : {1, -2}) {
      for (int turn : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " sharp " + std::to_string(sharp) + " turn " +
                     std::to_string(turn));
        Frame(mode, 600, 850, 100);
        Settings().sharp = static_cast<SHORT>(sharp);
        Settings().rotation = static_cast<SHORT>(turn);
        IdentityTables(AdjustmentTables());
        MakeCapabilityTables(ICAP_BRIGHTNESS, 300, AdjustmentTables());
        const BYTE* table = AdjustmentTables().lut[mode == 0 ? kClassColor : kClassGray];
        ASSERT_GT(table[128], 128);
        ImageFile image;
        ASSERT_EQ(Run(image), ScanResult::kDone);
        const unsigned imageWidth = turn ? 600 : 5100, lines = turn ? 5100 : 600;
        ASSERT_EQ(image.width, imageWidth);
        ASSERT_EQ(image.lines, lines);
        // The reference: the lines the filter sees (the raw ones with their
        // filler 0x55 beyond the width, or the turned ones) filtered whole,
        // the first and last repeated as context.
        const unsigned width = turn ? 600 : 5104, channels = mode == 0 ? 3 : 1, stride = width * channels;
        auto unfiltered = [&](unsigned x, unsigned y, unsigned c) {
          if (turn) return Source(mode, static_cast<int>(y), static_cast<int>(599 - x), static_cast<int>(c));
          return x >= 5100 ? 0x55 : Source(mode, static_cast<int>(x), static_cast<int>(y), static_cast<int>(c));
        };
        std::vector<BYTE> source((lines + 2) * stride);
        for (unsigned y = 0; y < lines + 2; ++y) {
          const unsigned sy = y == 0 ? 0 : y == lines + 1 ? lines - 1 : y - 1;
          for (unsigned x = 0; x < width; ++x)
            for (unsigned c = 0; c < channels; ++c)
              source[y * stride + x * channels + c] = static_cast<BYTE>(unfiltered(x, sy, c));
        }
        std::vector<BYTE> expected(source.begin() + stride, source.end() - stride);
        const WORD rows = static_cast<WORD>(lines + 2);
        for (unsigned c = 0; c < channels; ++c) {
          BYTE* d = expected.data() + c;
          const BYTE* s = source.data() + c;
          if (mode == 0)
            (sharp == 1 ? SharpenLowRgb : SmoothHighRgb)(d, s, rows, static_cast<WORD>(width),
                                                          static_cast<WORD>(stride));
          else
            (sharp == 1 ? SharpenLowGray : SmoothHighGray)(d, s, rows, static_cast<WORD>(width));
        }
        for (unsigned y = 0; y < lines; ++y)
          for (unsigned x = 0; x < imageWidth; ++x)
            for (unsigned c = 0; c < channels; ++c)
              ASSERT_EQ(image.At(x, y, c), table[256 * c + expected[y * stride + x * channels + c]])
                  << x << "," << y << " channel " << c;
        EndTransfer();
      }
    }
  }
}

// The image file written line by line through libtiff's scanline calls,
// with the fields the file transfer sets.
std::string ScanlineTiff(const ImageFile& image, const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return std::string();
  const int samples = image.bits == 24 ? 3 : 1;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.lines));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(image.bits / samples));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(samples));
  TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, "");
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, image.bits == 24 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(Geometry().xResolution));
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(Geometry().yResolution));
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<BYTE> row(image.bytesPerLine);
  for (DWORD y = 0; y < image.lines; ++y) {
    std::copy_n(image.bytes.begin() + static_cast<size_t>(y) * image.bytesPerLine, image.bytesPerLine, row.begin());
    TIFFWriteScanline(tif, row.data(), y, 0);
  }
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Scan, TiffFileInStripsEqualsTheOneWrittenLineByLine) {
  // Every depth, small and over several of the transfer's blocks (more
  // than its writer has, so blocks are filled again), turned.
  struct Case {
    int mode, dpi, width, length, turn;
  } cases[] = {{0, 150, 66, 50, 0},    {1, 150, 66, 50, 1},    {5, 150, 66, 50, 2},
               {0, 300, 850, 200, 1},  {5, 600, 850, 300, 0},  {1, 600, 850, 400, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " dpi " + std::to_string(c.dpi));
    Frame(c.mode, c.dpi, c.width, c.length);
    Settings().rotation = c.turn;
    Settings().sharp = c.mode == 0 ? 1 : 0;
    ImageFile image;
    ASSERT_EQ(Run(image), ScanResult::kDone);
    EndTransfer();
    // The same scan again, written by the transfer.
    ASSERT_TRUE(PrepareScan());
    ASSERT_EQ(StartFinalScan(), ScanResult::kDone);
    const std::string path = root_ + "/strips.tif";
    ASSERT_EQ(WriteTiffFile(path), ScanResult::kDone);
    std::ifstream in(path, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    const std::string expected = ScanlineTiff(image, root_ + "/scanlines.tif");
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(got == expected) << got.size() << " bytes against " << expected.size();
    EndTransfer();
  }
}

TEST_F(Scan, LongLinesAreReadOneADeviceCommand) {
  SimulatorOptions o;
  ASSERT_TRUE(mfp::usb::ParseSimulatorOptions("params=13334:3:13334:3", o));
  Attach(o);
  Frame(0, 600, 100, 100);
  ASSERT_TRUE(PrepareScan());
  EXPECT_EQ(Geometry().rawLineBytes, 40002u);
  ASSERT_EQ(StartFinalScan(), ScanResult::kDone);
  EXPECT_EQ(scanner_->CommandCount(kReadScanData), 3u);
}

TEST_F(Scan, AWriterThatCannotMakeItsFileFailsTheScanWithoutWaiting) {
  Frame(1, 150, 66, 50);
  // A folder where the raw file goes.
  std::filesystem::create_directories(root_ + "/c/TEMP/XXZRBXX0.tmp");
  ImageFile image;
  EXPECT_EQ(Run(image), ScanResult::kDiskError);
  EXPECT_FALSE(Session().imageOpen);
  std::filesystem::remove(root_ + "/c/TEMP/XXZRBXX0.tmp");
  EXPECT_TRUE(TemporaryFiles().empty()) << TemporaryFiles().front();
  // The device was left in a state to scan again.
  EXPECT_EQ(Run(image), ScanResult::kDone);
}

TEST_F(Scan, DiskCheckRefusesWhatTheDriveCannotHold) {
  Frame(1, 150, 66, 50);
  Session().requiredKilobytes = 1e15;
  EXPECT_FALSE(PrepareScan());
  EXPECT_EQ(Session().prepareFailure, ScanResult::kDiskError);
  // The message names the drive of the temporary directory.
  std::ifstream log(root_ + "/run/messagebox.log");
  const std::string shown((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(shown.find("C: disk spaces not enough to scan !"), std::string::npos) << shown;
  Session().requiredKilobytes = 0;
  EXPECT_TRUE(PrepareScan());
}

}  // namespace
