// Driving the data source.
#include "scan_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image_output.h"
#include "twain_harness.h"
#include "win/dialog.h"
#include "win/profile.h"
#include "win/scansim.h"
#include "win/uiscript.h"
#include "win/usbscan.h"

namespace {

using mfp::twain::SourceManagerHarness;

// Picks the scanner and takes one image from it through the TWAIN data source. ChooseDevice has to
// run before RunScan, because it settles which devices the source can find. RunScan then opens the
// source, negotiates the settings, enables it and hands over to FileScan for TIFF and BMP or to
// MemoryScan for PNG and PNM. Failed steps are reported by Fail and become a non-zero exit status,
// and once the source is open RunScan goes on to its closing steps whatever that status is.
constexpr int kDeviceNumbers = 15;  // the numbers the data source tries

// The bed in millimetres, should the source not say.
constexpr double kBedWidthMm = 215.9, kBedHeightMm = 355.6;

void ShowBoxes() {
  for (const auto& box : mfp::twain::TakeMessageBoxes())
    std::fprintf(stderr, "mfp-scanimage: %s: %s\n", box.caption.c_str(), box.text.c_str());
}

// Gives only the wording; Fail prints the number too, so codes that end up as plain "failure" can
// still be told apart.
const char* ConditionText(TW_UINT16 code) {
  switch (code) {
    case TWCC_LOWMEMORY: return "not enough memory";
    case TWCC_MAXCONNECTIONS: return "the scanner is in use by another session";
    case TWCC_OPERATIONERROR: return "the scanner failed or does not answer";
    case TWCC_BADCAP: return "a capability the source does not have";
    case TWCC_WRITEERROR: return "the image could not be written";
    case TWCC_BADPROTOCOL: return "a request the source does not take";
    case TWCC_BADVALUE: return "a value the source does not take";
    case TWCC_SEQERROR: return "a request out of sequence";
    default: return "failure";
  }
}

// Reports a failed step with the source's condition code.
int Fail(SourceManagerHarness& dsm, const char* what) {
  // The source's own messages come first, as they often say more than the condition code printed
  // below them.
  ShowBoxes();
  // Without a loaded source there is nobody to ask for a status, so the general failure code
  // stands in.
  const TW_UINT16 code = dsm.Loaded() ? dsm.Status().ConditionCode : TWCC_BUMMER;
  std::fprintf(stderr, "mfp-scanimage: %s: %s (condition %u)\n", what, ConditionText(code), code);
  return 1;
}

// TWAIN's fixed-point number: a signed whole part and a fraction in 65536ths. 2.54 becomes 166461,
// which splits into 2 and 35389. A negative value rounds its whole part down and keeps a positive
// fraction, so -0.5 is -1 and 32768.
TW_FIX32 Fix(double v) {
  const long n = std::lround(v * 65536);
  return {static_cast<TW_INT16>(n >> 16), static_cast<TW_UINT16>(n & 0xFFFF)};
}

// The container starts with a two-byte item type, then the whole part and the fraction, low byte
// first. Value bytes 15 00 0A 97 (hex) are 21 and 38666/65536, about 21.59. A container too short
// for that gives 0.
double FixValue(const std::vector<BYTE>& oneValue) {
  if (oneValue.size() < 6) return 0;
  const int whole = static_cast<int16_t>(oneValue[2] | oneValue[3] << 8);
  return whole + (oneValue[4] | oneValue[5] << 8) / 65536.0;
}

// The area in centimetres, as the image layout takes it.
bool SetArea(SourceManagerHarness& dsm, const ScanOptions& o) {
  // With no area asked for, neither the units nor the source's own frame is touched.
  if (o.left < 0 && o.top < 0 && o.width < 0 && o.height < 0) return true;
  // The units have to be set before anything else here, since the bed size read below and the
  // frame are both expressed in them.
  if (dsm.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS) != TWRC_SUCCESS) return false;
  auto bed = [&](TW_UINT16 cap, double fallback) {
    auto answer = dsm.Capability(cap, MSG_GET);
    // The source answers in centimetres, while the options and the fallback are in millimetres.
    return answer.rc == TWRC_SUCCESS && answer.conType == TWON_ONEVALUE ? FixValue(answer.container) * 10 : fallback;
  };
  const double left = o.left < 0 ? 0 : o.left, top = o.top < 0 ? 0 : o.top;
  // A missing width runs from the left offset to the bed's edge: with an offset of 25.4 on a bed
  // 215.9 wide, 190.5 remain.
  const double width = o.width < 0 ? bed(ICAP_PHYSICALWIDTH, kBedWidthMm) - left : o.width;
  const double height = o.height < 0 ? bed(ICAP_PHYSICALHEIGHT, kBedHeightMm) - top : o.height;
  TW_IMAGELAYOUT layout = {};
  // A frame holds edges, not sizes: -l 25.4 -x 25.4 gives a left edge of 2.54 and a right edge of
  // 5.08.
  layout.Frame = {Fix(left / 10), Fix(top / 10), Fix((left + width) / 10), Fix((top + height) / 10)};
  return dsm.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout) == TWRC_SUCCESS;
}

// A file of the source's file transfer, then copied to standard output
// when no output file was named.
int FileScan(SourceManagerHarness& dsm, const ScanOptions& o) {
  std::string path = o.outputFile;
  if (path.empty()) {
    const char* tmp = getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/mfp-scanimage-XXXXXX";
    // mkstemp creates the file and writes the final name over the X's in path. The descriptor is
    // not needed, because the source is given the name.
    int fd = mkstemp(path.data());
    if (fd < 0) {
      std::perror("mfp-scanimage: temporary file");
      return 1;
    }
    close(fd);
  }
  const TW_UINT16 format = o.format == "tiff" ? TWFF_TIFF : TWFF_BMP;
  if (dsm.SetupFileTransfer(path, format) != TWRC_SUCCESS) return Fail(dsm, "file transfer set-up");
  const TW_UINT16 rc = dsm.FileTransfer();
  int status = 0;
  if (rc == TWRC_CANCEL) {
    std::fprintf(stderr, "mfp-scanimage: the scan was cancelled\n");
    status = 1;
  } else if (rc != TWRC_XFERDONE) {
    status = Fail(dsm, "scan");
  } else if (o.outputFile.empty()) {
    FILE* in = std::fopen(path.c_str(), "rb");
    char buffer[65536];
    for (size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      if (std::fwrite(buffer, 1, n, stdout) != n) status = 1;
    // The flush brings out write errors that fwrite has only buffered so far.
    if (!in || std::fflush(stdout) != 0) status = 1;
    if (in) std::fclose(in);
  }
  // The temporary file goes whether or not the copy worked; a file the user named goes only after
  // a failure, so no partial image stays behind.
  if (o.outputFile.empty() || status != 0) unlink(path.c_str());
  return status;
}

// Strips of the memory transfer into a PNM or PNG writer.
int MemoryScan(SourceManagerHarness& dsm, const ScanOptions& o) {
  TW_IMAGEINFO info;
  if (dsm.ImageInfo(info) != TWRC_SUCCESS) return Fail(dsm, "image information");
  TW_SETUPMEMXFER setup = {};
  if (dsm.Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS) return Fail(dsm, "memory set-up");
  // The kind comes from the source and not from o.mode, because a choice made in the dialogs can
  // differ from the command line.
  const PixelKind kind = info.PixelType == TWPT_RGB    ? PixelKind::kColor
                         : info.PixelType == TWPT_GRAY ? PixelKind::kGray
                                                       : PixelKind::kBlackWhite;
  // Opened only after both queries have succeeded, so a failure there does not empty an existing
  // file.
  FILE* out = o.outputFile.empty() ? stdout : std::fopen(o.outputFile.c_str(), "wb");
  if (!out) {
    std::perror(("mfp-scanimage: " + o.outputFile).c_str());
    return 1;
  }
  auto writer = MakeImageWriter(o.format, out, static_cast<uint32_t>(info.ImageWidth),
                                static_cast<uint32_t>(info.ImageLength), kind, info.XResolution.Whole);
  std::vector<BYTE> buffer(setup.Preferred);
  TW_UINT16 rc = TWRC_SUCCESS;
  int status = 0;
  long long delivered = 0;
  while (rc == TWRC_SUCCESS && status == 0) {
    TW_IMAGEMEMXFER strip = {};
    strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, static_cast<TW_UINT32>(buffer.size()), buffer.data()};
    rc = dsm.MemoryTransfer(strip);
    // TWRC_XFERDONE comes with the last strip, whose rows must still be written; the loop
    // condition ends the loop afterwards.
    if (rc != TWRC_SUCCESS && rc != TWRC_XFERDONE) break;
    // Rows lie BytesPerRow apart in the buffer, which may be more than the pixels need; the writer
    // takes only the bytes its width calls for.
    for (TW_UINT32 r = 0; r < strip.Rows && status == 0; ++r)
      if (!writer->Row(buffer.data() + static_cast<size_t>(r) * strip.BytesPerRow)) status = 1;
    delivered += strip.Rows;
    // After 30 of 75 rows this prints 40.0%. The test on the length keeps the division away from
    // zero and negative lengths.
    if (o.progress && info.ImageLength > 0)
      std::fprintf(stderr, "Progress: %.1f%%\n", 100.0 * static_cast<double>(delivered) / info.ImageLength);
  }
  if (rc == TWRC_CANCEL) {
    std::fprintf(stderr, "mfp-scanimage: the scan was cancelled\n");
    status = 1;
  } else if (rc != TWRC_XFERDONE && status == 0) {
    status = Fail(dsm, "scan");
  }
  if (status == 0 && !writer->Finish()) status = 1;
  if (status != 0 && rc == TWRC_XFERDONE) std::fprintf(stderr, "mfp-scanimage: the image could not be written\n");
  // The writer holds the file pointer, so it goes before the file is closed.
  writer.reset();
  // Closing can still fail when the last buffered bytes do not fit, which also makes the scan a
  // failure. Standard output is left open.
  if (out != stdout && std::fclose(out) != 0) status = 1;
  if (status != 0 && !o.outputFile.empty()) unlink(o.outputFile.c_str());
  return status;
}

// Whether the source announced a transfer (its dialogs may have asked to
// be closed instead).
bool ReadyToTransfer(const SourceManagerHarness& dsm) {
  for (const auto& n : dsm.Notifications())
    if (n.msg == MSG_XFERREADY) return true;
  return false;
}

}  // namespace

// The exit status follows the configuration problem alone: an empty list without a problem still
// gives 0.
int ListDevices(FILE* out) {
  const std::string problem = mfp::usb::ConfigurationProblem();
  if (!problem.empty()) std::fprintf(out, "The device configuration is not used: %s\n", problem.c_str());
  int found = 0;
  for (int n = 0; n < kDeviceNumbers; ++n) {
    auto device = mfp::usb::FindDevice(n);
    if (!device) continue;
    ++found;
    auto* sim = dynamic_cast<mfp::usb::ScannerSimulator*>(device.get());
    if (sim) {
      const auto o = sim->Options();
      std::fprintf(out, "device `%d' is a simulated scanner (vendor 0x%04x, product 0x%04x%s%s)\n", n, o.vendorId,
                   o.productId, o.serial.empty() ? "" : ", serial ", o.serial.c_str());
    } else {
      std::fprintf(out, "device `%d' is a still-image device%s%s\n", n, device->Identity().empty() ? "" : " ",
                   device->Identity().c_str());
    }
  }
  if (found == 0) std::fprintf(out, "No devices are configured (the scan uses the simulated scanner).\n");
  return problem.empty() ? 0 : 1;
}

bool ChooseDevice(const std::string& device, std::string& error) {
  // An entry for the simulator replaces the configuration, so this comes before the check for
  // problems in it. "simulator:serial=desk" is configured as "0=simulator:serial=desk".
  if (device.rfind("simulator", 0) == 0) return mfp::usb::ConfigureDevices("0=" + device, &error);
  const std::string problem = mfp::usb::ConfigurationProblem();
  if (!problem.empty()) {
    error = "the device configuration is not used: " + problem;
    return false;
  }
  if (!device.empty()) {
    char* end = nullptr;
    const long n = std::strtol(device.c_str(), &end, 10);
    // The whole text must be a number, and the range is tested before the cast to int. The lookup
    // comes before the detaching below, so a wrong number leaves the devices as they were.
    auto chosen = *end == 0 && n >= 0 && n < kDeviceNumbers ? mfp::usb::FindDevice(static_cast<int>(n)) : nullptr;
    if (!chosen) {
      error = "no device `" + device + "' is configured";
      return false;
    }
    // The data source takes the first device it finds: only this one.
    mfp::usb::DetachAllDevices();
    mfp::usb::AttachDevice(static_cast<int>(n), chosen);
    return true;
  }
  // One configured device is enough to leave the set as it is; the simulator steps in only when
  // there is none.
  for (int n = 0; n < kDeviceNumbers; ++n)
    if (mfp::usb::FindDevice(n)) return true;
  return mfp::usb::ConfigureDevices("0=simulator", &error);
}

int RunScan(const ScanOptions& o) {
  SourceManagerHarness dsm;
  TW_IDENTITY id;
  if (dsm.QueryIdentity(id) != TWRC_SUCCESS) {
    std::fprintf(stderr, "mfp-scanimage: no data source: %s\n", dsm.LoadError().c_str());
    return 1;
  }
  // The device's dithered mode has no pixel type of its own: it is the
  // scan type the source's dialog keeps in its settings.
  if (o.mode == "Halftone") WritePrivateProfileStringA(id.ProductName, "Mode", "2", "UAXXXX.INI");
  if (dsm.OpenSource() != TWRC_SUCCESS) return Fail(dsm, "the scanner could not be opened");
  ShowBoxes();
  const TW_UINT16 type = o.mode == "Color" ? TWPT_RGB : o.mode == "Gray" ? TWPT_GRAY : TWPT_BW;
  int status = 0;
  // The chain ends at the first refused setting. Halftone skips the pixel type, since the TWPT_BW
  // worked out for it above is the one Lineart asks for.
  if (o.mode != "Halftone" && dsm.SetCapability(ICAP_PIXELTYPE, TWTY_UINT16, type) != TWRC_SUCCESS)
    status = Fail(dsm, "mode");
  else if (dsm.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, static_cast<TW_UINT16>(o.resolution)) != TWRC_SUCCESS)
    status = Fail(dsm, "resolution");
  else if (o.brightnessSet &&
           dsm.SetCapability(ICAP_BRIGHTNESS, TWTY_FIX32, static_cast<TW_UINT16>(o.brightness)) != TWRC_SUCCESS)
    status = Fail(dsm, "brightness");
  else if (o.contrastSet &&
           dsm.SetCapability(ICAP_CONTRAST, TWTY_FIX32, static_cast<TW_UINT16>(o.contrast)) != TWRC_SUCCESS)
    status = Fail(dsm, "contrast");
  else if (!SetArea(dsm, o))
    status = Fail(dsm, "scan area");
  std::unique_ptr<mfp::UiScript> script;
  if (status == 0 && !o.uiScript.empty()) {
    std::string error;
    script = mfp::UiScript::Load(o.uiScript, &error);
    if (!script) {
      std::fprintf(stderr, "mfp-scanimage: %s\n", error.c_str());
      // The same status main gives for a wrong command line. The scan is skipped, but the source
      // is still closed below.
      status = 2;
    } else {
      script->SetPictureFolder(o.pictureDir);
      // The driver is a plain pointer, so script has to outlive the dialogs and is unhooked below
      // before it is destroyed.
      mfp::SetDialogDriver(script.get());
    }
  }
  if (status == 0) {
    if (o.progress) setenv("MFP_SCAN_PROGRESS", "1", 1);
    if (dsm.EnableSource(o.showUi) != TWRC_SUCCESS) {
      status = Fail(dsm, "the scanner could not be enabled");
    } else if (!ReadyToTransfer(dsm)) {
      std::fprintf(stderr, "mfp-scanimage: the dialogs were closed without a scan\n");
      status = 1;
      // Enabling did succeed here, so it must be undone, but there is no transfer to end.
      dsm.DisableSource();
    } else {
      status = o.format == "tiff" || o.format == "bmp" ? FileScan(dsm, o) : MemoryScan(dsm, o);
      TW_PENDINGXFERS pending = {};
      // Runs after a failed or cancelled scan too: TWAIN wants the transfer ended before the
      // source is disabled, and the source disabled before it is closed.
      dsm.EndTransfer(pending);
      dsm.DisableSource();
    }
  }
  ShowBoxes();
  dsm.CloseSource();
  if (script) {
    mfp::SetDialogDriver(nullptr);
    const std::string error = script->Error();
    if (!error.empty()) {
      std::fprintf(stderr, "mfp-scanimage: ui script %s: %s\n", o.uiScript.c_str(), error.c_str());
      // A script error turns a successful scan into a failure but does not replace an earlier
      // status.
      if (status == 0) status = 1;
    }
  }
  return status;
}
