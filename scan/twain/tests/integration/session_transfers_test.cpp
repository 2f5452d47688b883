// The three transfers through the source manager, their images decoded by
// netpbm and libtiff's tools and compared pixel for pixel with the
// simulated scanner's image; faults of the device in the middle of a scan
// and the user's cancel.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "image_files.h"
#include "session_fixture.h"
#include "win/gdi.h"

namespace {

// The figures of a memory strip in plain fields: the record is packed to 2,
// so its 32-bit fields may not be bound to references (as EXPECT_EQ does).
struct StripFigures {
  // The order matters, because Figures fills these by position.
  TW_UINT32 bytesPerRow, columns, rows, yOffset, bytesWritten;
};
// Returns copies, so the result stays valid and unchanged when the strip record is used again.
StripFigures Figures(const TW_IMAGEMEMXFER& strip) {
  return {strip.BytesPerRow, strip.Columns, strip.Rows, strip.YOffset, strip.BytesWritten};
}

using mfp::test::CompareWithScan;
using mfp::test::DecodeWithNetpbm;
using mfp::test::Pnm;
using mfp::twain::TakeMessageBoxes;

// Splits a number into a signed whole part and a fraction in 65536ths. 0.66 gives 43254, so whole
// 0 and fraction 43254. For -0.5 the rounded value is -32768, which gives whole -1 and fraction
// 32768, that is -1 + 0.5.
TW_FIX32 Fix(double v) {
  const long n = std::lround(v * 65536);
  return {static_cast<TW_INT16>(n >> 16), static_cast<TW_UINT16>(n & 0xFFFF)};
}

// The kinds of CompareWithScan by pixel type.
int KindOf(TW_UINT16 pixelType) { return pixelType == TWPT_RGB ? 3 : pixelType == TWPT_GRAY ? 2 : 0; }

// The tests follow one path: Configure sets type, resolution and frame on the open source, Enable
// makes a transfer ready, and then scans run one after another without enabling again.
class Transfer : public mfp::test::OpenSession {
 protected:
  void TearDown() override {
    // The variable belongs to the process, not to the session. Clearing it here also covers a test
    // that stopped early, so no later scan is cancelled by it.
    unsetenv("MFP_SCAN_CANCEL");
    OpenSession::TearDown();
  }
  // 150 dpi; a frame from the bed's corner of `right` x `bottom` inches.
  void Configure(TW_UINT16 pixelType, double right, double bottom) {
    // A failed assertion in this helper leaves only the helper, and the calling test goes on with
    // the settings made so far.
    ASSERT_EQ(dsm_.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, pixelType), TWRC_SUCCESS);
    ASSERT_EQ(dsm_.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, 150), TWRC_SUCCESS);
    TW_IMAGELAYOUT layout = {};
    // The frame is left, top, right, bottom. At 150 dpi, 0.66 x 0.5 inches gives 99 x 75 pixels
    // and 1.0 x 0.5 gives 150 x 75.
    layout.Frame = {Fix(0), Fix(0), Fix(right), Fix(bottom)};
    ASSERT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
  }
  void Enable() { ASSERT_EQ(dsm_.EnableSource(false), TWRC_SUCCESS); }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // What the scan left in the temporary directory.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    // With the error code a missing directory yields an empty list; without it the iterator would
    // throw.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/c/TEMP", ec))
      names.push_back(e.path().filename().string());
    return names;
  }
  TW_UINT16 FileScan(const std::string& path, TW_UINT16 format) {
    // A refused set-up is recorded as a failure, but the transfer is still tried and its code
    // returned.
    EXPECT_EQ(dsm_.SetupFileTransfer(path, format), TWRC_SUCCESS);
    return dsm_.FileTransfer();
  }
};

TEST_F(Transfer, ImageInformationBeforeTheScan) {
  Configure(TWPT_RGB, 1.0, 0.5);
  Enable();
  TW_IMAGEINFO info;
  ASSERT_EQ(dsm_.ImageInfo(info), TWRC_SUCCESS);
  EXPECT_EQ(info.XResolution.Whole, 150);
  EXPECT_EQ(info.YResolution.Whole, 150);
  // 150 dpi times 1.0 inch; the length below is 150 times 0.5.
  EXPECT_EQ(info.ImageWidth, 150);
  EXPECT_EQ(info.ImageLength, 75);
  EXPECT_EQ(info.SamplesPerPixel, 3);
  EXPECT_EQ(info.BitsPerSample[0], 8);
  EXPECT_EQ(info.BitsPerSample[2], 8);
  // Only three samples are in use, so the entry after them must be zero.
  EXPECT_EQ(info.BitsPerSample[3], 0);
  EXPECT_EQ(info.BitsPerPixel, 24);
  EXPECT_EQ(info.PixelType, TWPT_RGB);
  EXPECT_EQ(info.Compression, TWCP_NONE);
  EXPECT_EQ(info.Planar, 0);
}

TEST_F(Transfer, FilesOfEveryKindAreTheSimulatorsImage) {
  // 99 pixels: gray rows pad by 1 byte, B/W lines of 13 bytes pad to 16.
  const struct {
    TW_UINT16 pixelType, format;
    const char* tool;
  } cases[] = {
      {TWPT_RGB, TWFF_TIFF, "tifftopnm"}, {TWPT_GRAY, TWFF_TIFF, "tifftopnm"}, {TWPT_BW, TWFF_TIFF, "tifftopnm"},
      {TWPT_RGB, TWFF_BMP, "bmptopnm"},   {TWPT_GRAY, TWFF_BMP, "bmptopnm"},   {TWPT_BW, TWFF_BMP, "bmptopnm"},
  };
  Configure(TWPT_RGB, 0.66, 0.5);
  Enable();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " of pixel type " + std::to_string(c.pixelType));
    // The pixel type is changed while the source stays enabled, and the next scan must follow it.
    ASSERT_EQ(dsm_.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType), TWRC_SUCCESS);
    // Cases of one format share a name, so a later scan has to replace the earlier file
    // completely.
    const std::string path = Path(c.format == TWFF_TIFF ? "scan.tif" : "scan.bmp");
    ASSERT_EQ(FileScan(path, c.format), TWRC_XFERDONE);
    Pnm image;
    ASSERT_TRUE(DecodeWithNetpbm(c.tool, path, image));
    // An empty answer means that the images agree; otherwise the text names the difference.
    EXPECT_EQ(CompareWithScan(image, KindOf(c.pixelType), 99, 75), "");
    // The message part is evaluated only on failure, when the list has at least one entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(TemporaryFiles().empty()) << TemporaryFiles().front();
  }
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Transfer, TiffTagsAsLibtiffReadsThem) {
  Configure(TWPT_RGB, 1.0, 0.5);
  Enable();
  const std::string path = Path("tags.tif");
  ASSERT_EQ(FileScan(path, TWFF_TIFF), TWRC_XFERDONE);
  // The tool's output goes to a file beside the image and is read back from there.
  ASSERT_EQ(mfp::test::RunProgram({"tiffinfo", path}, path + ".txt"), 0);
  const std::string info = mfp::test::ReadFileBytes(path + ".txt");
  for (const char* field :
       {"Image Width: 150 Image Length: 75", "Resolution: 150, 150 pixels/inch", "Bits/Sample: 8",
        "Compression Scheme: None", "Photometric Interpretation: RGB color", "Orientation: row 0 top, col 0 lhs",
        "Samples/Pixel: 3", "Planar Configuration: single image plane"})
    EXPECT_NE(info.find(field), std::string::npos) << field << " in\n" << info;
  // Gray and B/W: minimum is black.
  ASSERT_EQ(dsm_.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW), TWRC_SUCCESS);
  // Same path as before: the B/W file takes the place of the RGB one, and the tool's output is
  // replaced as well.
  ASSERT_EQ(FileScan(path, TWFF_TIFF), TWRC_XFERDONE);
  ASSERT_EQ(mfp::test::RunProgram({"tiffinfo", path}, path + ".txt"), 0);
  EXPECT_NE(mfp::test::ReadFileBytes(path + ".txt").find("Photometric Interpretation: min-is-black"),
            std::string::npos);
}

TEST_F(Transfer, NativeBitmapIsTheSimulatorsImage) {
  Configure(TWPT_RGB, 0.66, 0.5);
  Enable();
  for (TW_UINT16 type : {TWPT_RGB, TWPT_GRAY, TWPT_BW}) {
    SCOPED_TRACE("pixel type " + std::to_string(type));
    ASSERT_EQ(dsm_.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, type), TWRC_SUCCESS);
    TW_HANDLE dib = nullptr;
    ASSERT_EQ(dsm_.NativeTransfer(dib), TWRC_XFERDONE);
    ASSERT_NE(dib, nullptr);
    // A packed bitmap: the file header in front of it makes a BMP file.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(dib);
    // Four bytes for each palette entry: none for RGB, 1024 for gray, 8 for B/W.
    const DWORD palette = header->biClrUsed * 4;
    EXPECT_EQ(header->biWidth, 99);
    EXPECT_EQ(header->biHeight, 75);
    // Dots per inch to dots per metre in whole numbers: 1500000 / 254 is cut to 5905. Rounding to
    // the nearest would give 5906 and fail.
    EXPECT_EQ(header->biXPelsPerMeter, 150 * 10000 / 254);
    EXPECT_EQ(header->biClrUsed, type == TWPT_RGB ? 0u : type == TWPT_GRAY ? 256u : 2u);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    // The pixels begin after the file header, the 40 bytes of the info header and the palette. For
    // gray that is 14 + 40 + 1024 = 1078.
    file.bfOffBits = sizeof file + 40 + palette;
    file.bfSize = file.bfOffBits + header->biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    // Relies on biSizeImage being filled in. A gray image has 75 rows of 100 bytes, so 7500 bytes
    // follow the palette.
    bytes.append(static_cast<const char*>(dib), 40 + palette + header->biSizeImage);
    // The header pointer looks into this block, so it may not be used after this; the bytes were
    // copied before.
    free(dib);
    const std::string path = Path("native.bmp");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the decoder opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    Pnm image;
    ASSERT_TRUE(DecodeWithNetpbm("bmptopnm", path, image));
    EXPECT_EQ(CompareWithScan(image, KindOf(type), 99, 75), "");
  }
  EXPECT_TRUE(TemporaryFiles().empty());
}

// Strips into buffers of every ownership: the rows, padded to 4 bytes
// with zeros, put together give the image.
TEST_F(Transfer, MemoryStripsInEveryOwnership) {
  Configure(TWPT_GRAY, 0.66, 0.5);
  Enable();
  TW_SETUPMEMXFER setup = {};
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
  // Two padded rows: 99 gray pixels pad to 100 bytes each.
  EXPECT_EQ(setup.MinBufSize, 200u);
  EXPECT_EQ(setup.MaxBufSize, 65535u);
  EXPECT_EQ(setup.Preferred, 65000u);
  const TW_UINT32 flagSets[] = {TWMF_APPOWNS | TWMF_POINTER, TWMF_APPOWNS | TWMF_HANDLE, TWMF_DSMOWNS | TWMF_POINTER,
                                TWMF_DSOWNS | TWMF_POINTER, TWMF_DSOWNS | TWMF_HANDLE};
  for (TW_UINT32 flags : flagSets) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    // The filler is not zero, so a padding byte that reads zero in the caller's buffer was written
    // by the source.
    std::vector<BYTE> own(1000, 0xEE);  // room for 10 rows
    Pnm image;
    image.width = 99;
    image.height = 75;
    image.channels = 1;
    TW_UINT16 rc = TWRC_SUCCESS;
    int strips = 0;
    // The source answers success while rows remain and transfer done with the last strip, which
    // still carries rows and is handled like the others.
    while (rc == TWRC_SUCCESS) {
      TW_IMAGEMEMXFER strip = {};
      // For memory owned by the source a null pointer goes in, and the source puts its own address
      // into the record.
      strip.Memory = {flags, static_cast<TW_UINT32>(own.size()), flags & TWMF_DSOWNS ? nullptr : own.data()};
      rc = dsm_.MemoryTransfer(strip);
      // Any other code must stop the test here, before the strip's memory is read.
      ASSERT_TRUE(rc == TWRC_SUCCESS || rc == TWRC_XFERDONE) << rc << " condition " << Condition();
      // Read the same way for pointers and handles: here a handle is the address of the memory
      // itself.
      const BYTE* rows = static_cast<const BYTE*>(strip.Memory.TheMem);
      ASSERT_NE(rows, nullptr);
      const StripFigures f = Figures(strip);
      EXPECT_EQ(f.bytesPerRow, 100u);
      EXPECT_EQ(f.columns, 99u);
      // Each strip before this one held 10 rows, so the third one starts at row 20.
      EXPECT_EQ(f.yOffset, static_cast<TW_UINT32>(strips * 10));
      EXPECT_EQ(f.bytesWritten, f.rows * 100);
      for (TW_UINT32 r = 0; r < f.rows; ++r) {
        EXPECT_EQ(rows[r * 100 + 99], 0) << "padding of row " << r;
        // Copies the 99 pixels and leaves out the padding byte, as the comparison expects rows
        // without gaps.
        image.samples.insert(image.samples.end(), rows + r * 100, rows + r * 100 + 99);
      }
      ++strips;
    }
    EXPECT_EQ(rc, TWRC_XFERDONE);
    // 75 rows in strips of 10 make seven full strips and one of 5 rows, which has 500 bytes.
    EXPECT_EQ(strips, 8);
    EXPECT_EQ(CompareWithScan(image, 2, 99, 75), "");
    // The scan's temporary file is gone once the last strip is delivered, so the next ownership
    // starts a new scan.
    EXPECT_TRUE(TemporaryFiles().empty());
  }
}

TEST_F(Transfer, MemoryBuffersThatCannotTakeAStrip) {
  Configure(TWPT_GRAY, 0.66, 0.5);
  Enable();
  std::vector<BYTE> own(1000);
  // One padded row is not enough.
  TW_IMAGEMEMXFER strip = {};
  strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, 100, own.data()};
  EXPECT_EQ(dsm_.MemoryTransfer(strip), TWRC_CANCEL);
  // No rows are delivered, but the row size is still filled in, which tells the application how
  // large a row is.
  EXPECT_EQ(Figures(strip).rows, 0u);
  EXPECT_EQ(Figures(strip).bytesPerRow, 100u);
  EXPECT_EQ(OnlyBox(), "Setting Area and Resolution is Too Big.");
  // Flags naming neither a pointer nor a handle, and no memory.
  const TW_MEMORY refused[] = {
      {TWMF_APPOWNS, 1000, own.data()}, {TWMF_DSOWNS, 1000, nullptr}, {TWMF_APPOWNS | TWMF_POINTER, 1000, nullptr}};
  for (const TW_MEMORY& m : refused) {
    strip = {};
    strip.Memory = m;
    EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip), TWRC_FAILURE);
    EXPECT_EQ(Condition(), TWCC_BADVALUE);
    // Refused before a scan leaves anything behind.
    EXPECT_TRUE(TemporaryFiles().empty());
  }
  // Afterwards a proper transfer runs from the first line.
  strip = {};
  strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, 1000, own.data()};
  // Success and not transfer done, since 65 of the 75 rows are still to come. The offset of zero
  // shows that the refused calls used up no rows.
  EXPECT_EQ(dsm_.MemoryTransfer(strip), TWRC_SUCCESS);
  EXPECT_EQ(Figures(strip).yOffset, 0u);
  EXPECT_EQ(Figures(strip).rows, 10u);
}

TEST_F(Transfer, NegotiatedBrightnessReachesTheImage) {
  Configure(TWPT_RGB, 1.0, 0.5);
  // Negotiated before the source is enabled.
  ASSERT_EQ(dsm_.SetCapability(ICAP_BRIGHTNESS, TWTY_FIX32, 500), TWRC_SUCCESS);
  Enable();
  uint8_t table[256];
  // The expected effect of brightness 500: 96 is added to each sample and the sum stops at 255, so
  // 100 becomes 196 and everything from 159 up becomes 255. Without the limit the cast would wrap
  // round to dark values.
  for (int x = 0; x < 256; ++x) table[x] = static_cast<uint8_t>(std::min(255, x + 96));
  const std::string path = Path("bright.tif");
  ASSERT_EQ(FileScan(path, TWFF_TIFF), TWRC_XFERDONE);
  Pnm image;
  ASSERT_TRUE(DecodeWithNetpbm("tifftopnm", path, image));
  EXPECT_EQ(CompareWithScan(image, 3, 150, 75, table), "");
}

TEST_F(Transfer, AFormatTheSourceDoesNotWrite) {
  Configure(TWPT_GRAY, 0.66, 0.5);
  Enable();
  EXPECT_EQ(dsm_.SetupFileTransfer(Path("x.pct"), TWFF_PICT), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BUMMER);
  // The transfer is refused as well, with a code of its own, so it does not fall back to a format
  // the source can write.
  EXPECT_EQ(dsm_.FileTransfer(), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_BADCAP);
  EXPECT_EQ(OnlyBox(), "General failure in response to DAT_IMAGEFILEXFER.  Bad capabilities error.");
  EXPECT_FALSE(std::filesystem::exists(Path("x.pct")));
  // Without a file set up: "TWAIN.TMP" of the current directory, in the
  // capability's format.
  TW_SETUPFILEXFER setup = {};
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_GETDEFAULT, &setup), TWRC_SUCCESS);
  EXPECT_EQ(setup.Format, TWFF_BMP);
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_GET, &setup), TWRC_SUCCESS);
  EXPECT_STREQ(setup.FileName, "TWAIN.TMP");
}

// Each fault is run through both file formats and the native transfer. None may leave a file, a
// temporary file or a handle, and the session must stay usable for the next round.
TEST_F(Transfer, DeviceFaultsInTheMiddleOfAScanFail) {
  const struct {
    const char* options;
    const char* box;
  } cases[] = {
      {"status-scan=1@1", "Document JAM on machine"},
      {"status-scan=2@1", "Machine Error"},
      {"stall=14@0", "Read Data Error"},
      {"short=14:100", "Read Data Error"},
      {"params=64:10:99:75", "Machine Error"},  // raw lines fewer than image lines
  };
  Configure(TWPT_GRAY, 0.66, 0.5);
  Enable();
  // A fresh device for each fault; the pending-transfer query closes the
  // pipes of the one before.
  auto attach = [&](const char* options) {
    mfp::usb::SimulatorOptions o;
    // Leaves only the lambda on failure; the test itself goes on.
    ASSERT_TRUE(mfp::usb::ParseSimulatorOptions(options, o));
    mfp::usb::AttachDevice(0, std::make_shared<mfp::usb::ScannerSimulator>(o));
    TW_PENDINGXFERS pending = {};
    dsm_.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, &pending);
    // Drops boxes from changing the device, so that the first box seen later belongs to the scan.
    TakeMessageBoxes();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    for (TW_UINT16 format : {TWFF_TIFF, TWFF_BMP}) {
      // Attached again for each format, because a simulator that has already run a scan would be
      // past the point where its fault is set.
      attach(c.options);
      const std::string path = Path("fault.img");
      EXPECT_EQ(FileScan(path, format), TWRC_FAILURE);
      EXPECT_EQ(Condition(), TWCC_OPERATIONERROR);
      auto boxes = TakeMessageBoxes();
      ASSERT_FALSE(boxes.empty());
      // Only the first box is compared; others may follow it.
      EXPECT_EQ(boxes.front().text, c.box);
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_TRUE(TemporaryFiles().empty());
    }
    attach(c.options);
    // A value other than null, so that the null expected below shows that the source cleared the
    // handle.
    TW_HANDLE dib = reinterpret_cast<TW_HANDLE>(1);
    EXPECT_EQ(dsm_.NativeTransfer(dib), TWRC_FAILURE);
    EXPECT_EQ(dib, nullptr);
    EXPECT_EQ(Condition(), TWCC_OPERATIONERROR);
    TakeMessageBoxes();
  }
  // The device well again: the next scan works.
  attach("");
  // The session was never closed or enabled again since the faults, so the recovery needs only a
  // sound device.
  EXPECT_EQ(FileScan(Path("good.tif"), TWFF_TIFF), TWRC_XFERDONE);
}

TEST_F(Transfer, TheUsersCancelInEveryPhaseLeavesNothing) {
  Configure(TWPT_GRAY, 0.66, 0.5);
  Enable();
  for (const char* phase : {"0:Scanning", "50:Transferring Gray", "0:Transferring image data"}) {
    SCOPED_TRACE(phase);
    // The last argument replaces the value of the phase before.
    setenv("MFP_SCAN_CANCEL", phase, 1);
    const std::string path = Path("cancelled.tif");
    EXPECT_EQ(FileScan(path, TWFF_TIFF), TWRC_CANCEL);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(TemporaryFiles().empty());
    // The native transfer is cancelled in the same phase, and the handle again starts as something
    // other than null.
    TW_HANDLE dib = reinterpret_cast<TW_HANDLE>(1);
    EXPECT_EQ(dsm_.NativeTransfer(dib), TWRC_CANCEL);
    EXPECT_EQ(dib, nullptr);
    // A cancel is the user's own choice and is answered by the return code alone.
    EXPECT_TRUE(TakeMessageBoxes().empty());
  }
  // Without indicators there is nothing to cancel.
  ASSERT_EQ(dsm_.SetCapability(CAP_INDICATORS, TWTY_BOOL, 0), TWRC_SUCCESS);
  // The variable still asks for a cancel in the last phase, so this scan completes only because
  // the indicators are off.
  EXPECT_EQ(FileScan(Path("shown.tif"), TWFF_TIFF), TWRC_XFERDONE);
}

// Enable is not called, so the source is open but no transfer is ready. The set-up queries answer
// in that state and the image calls do not.
TEST_F(Transfer, SetUpsAnswerInTheirStates) {
  Configure(TWPT_GRAY, 0.66, 0.5);
  // All bits set beforehand, so the group read back must have been written by the source.
  TW_UINT32 group = 0xFFFFFFFF;
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_XFERGROUP, MSG_GET, &group), TWRC_SUCCESS);
  EXPECT_EQ(group, DG_IMAGE);
  // Starts at 7 so that the zero below is an answer and not a leftover.
  TW_PENDINGXFERS pending = {7, 7};
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, &pending), TWRC_SUCCESS);
  EXPECT_EQ(pending.Count, 0);
  // The image information only once a transfer is ready.
  TW_IMAGEINFO info;
  EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_SEQERROR);
  EXPECT_EQ(OnlyBox(), "General failure in transfer.  DG DAT MSG is out of expected sequence.");
  TW_HANDLE dib;
  EXPECT_EQ(dsm_.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_FAILURE);
  EXPECT_EQ(Condition(), TWCC_SEQERROR);
  EXPECT_EQ(OnlyBox(), "General failure in response to DAT_IMAGENATIVEXFER.  DG DAT MSG is out of expected sequence.");
  // Closed, the set-ups are out of sequence.
  ASSERT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
  mfp::twain::SourceManagerHarness other;
  // Loaded but never opened, which gives a source to ask while no session exists; closing the
  // fixture's source first ends the session it held.
  ASSERT_TRUE(other.Load());
  TW_SETUPMEMXFER setup;
  EXPECT_EQ(other.Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
  EXPECT_EQ(other.Status().ConditionCode, TWCC_SEQERROR);
  EXPECT_EQ(OnlyBox(),
            "General failure in response to DAT_SETUPMEMXFER, not supported.  DG DAT MSG is out of expected sequence.");
}

}  // namespace
