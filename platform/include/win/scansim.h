// The simulated scanner: a still-image device that answers the scanner's
// whole command protocol with generated test images and can inject faults.
// docs/scanner-simulator.md records what it decides where the protocol
// leaves the device's behaviour open.
#pragma once

#include <array>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "win/usbscan.h"

namespace mfp::usb {

struct SimulatedParameters {
  WORD rawPixels = 0, rawLines = 0, pixels = 0, lines = 0;
};

struct SimulatorOptions {
  WORD vendorId = 0x0000;
  WORD productId = 0x0423;
  WORD release = 0x0100;
  WORD language = 0x0409;
  bool descriptorFails = false;

  // Status byte answered while no window is set (the probe), after a
  // window (preparing a scan), and from the start of a scan once
  // `scanStatusAfterReads` data reads were made. 0 ready, 1 jam, 2 machine
  // error, 3 busy.
  BYTE statusIdle = 0;
  BYTE statusArmed = 0;
  BYTE statusScanning = 0;
  unsigned scanStatusAfterReads = 0;

  // Device-state bits.
  bool documentInFeeder = false;
  bool paperJam = false;

  // Replies of command `shortReplyCode` carry only `shortReplyBytes` bytes;
  // replies of `longReplyCode` carry `longReplyExtra` bytes more.
  int shortReplyCode = -1;
  unsigned shortReplyBytes = 0;
  int longReplyCode = -1;
  unsigned longReplyExtra = 0;

  // After `stallAfter` answered commands of code `stallCode` the device
  // answers nothing any more (reads time out).
  int stallCode = -1;
  unsigned stallAfter = 0;

  // Parameters answered instead of the ones the window gives.
  bool overrideParameters = false;
  SimulatedParameters parameters;

  // Raw pixels per line are image pixels rounded up to this multiple;
  // raw lines are image lines plus `extraLines`.
  unsigned pixelAlign = 16;
  unsigned extraLines = 0;

  // A transfer size that differs from the window's image size is refused
  // with machine error (status 2) unless this is false.
  bool strictTransferSize = true;

  // A serial number makes the simulator stand for one physical device:
  // its identity is then "<vid>-<pid>-<serial>", so that processes with
  // simulators of one serial contend for one device.
  std::string serial;
};

// Parses options such as "pid=0x0999,status-probe=3,stall=14@2"; false on
// an unknown or malformed option, which `problem` then names.
bool ParseSimulatorOptions(const std::string& text, SimulatorOptions& out, std::string* problem = nullptr);

// The generated test image, in image pixel coordinates of the window.
// Colour: red x, green y, blue 3x + 5y (each modulo 256). Gray: x + y
// modulo 256, 0 black. B/W: 8x8 checkerboard, black where (x/8 + y/8) is
// odd. Photo: the gray ramp through a 4x4 ordered dither. Colour and gray
// samples repeat every 256 pixels of a line, which the simulator relies on.
inline BYTE SimulatedColorSample(int channel, unsigned x, unsigned y) {
  switch (channel) {
    case 0: return static_cast<BYTE>(x);
    case 1: return static_cast<BYTE>(y);
    default: return static_cast<BYTE>(3 * x + 5 * y);
  }
}
inline BYTE SimulatedGraySample(unsigned x, unsigned y) { return static_cast<BYTE>(x + y); }
bool SimulatedBlack(BYTE modeCode, unsigned x, unsigned y);

// Filler of raw pixels and lines outside the image (colour and gray).
constexpr BYTE kSimulatedFiller = 0x55;

// The parameters a window gives: image pixels = width x dpi / 600, image
// lines = height x dpi / 600 (dpi 150, 300, 600, or 75 for the prescan code
// 255); false for a window the device refuses.
bool SimulatedParametersFor(const BYTE window[13], const SimulatorOptions& options, SimulatedParameters& out);

class ScannerSimulator : public StillImageDevice {
 public:
  explicit ScannerSimulator(SimulatorOptions options = {});

  bool Descriptor(DEVICE_DESCRIPTOR& out) override;
  long Write(int pipe, const BYTE* data, size_t size) override;
  long Read(int pipe, BYTE* buffer, size_t size, DWORD timeoutMs) override;
  std::string Identity() const override;

  // What the host sent, for tests: every command block in order.
  std::vector<std::array<BYTE, 64>> Commands() const;
  size_t CommandCount(BYTE code) const;
  void SetOptions(const SimulatorOptions& options);
  SimulatorOptions Options() const;

 private:
  enum class Phase { kIdle, kArmed, kScanning };

  void Process(const std::array<BYTE, 64>& block);
  void Reply(BYTE code, std::vector<BYTE> bytes);
  // One transfer of the data pipe: a reply as it stands, or `dataBytes`
  // bytes of the scan from byte `dataAt` on, made when they are read.
  struct Transfer {
    std::vector<BYTE> bytes;
    unsigned long long dataAt = 0;
    size_t dataBytes = 0;
    size_t Size() const { return dataBytes ? dataBytes : bytes.size(); }
  };

  void DeliverData(DWORD bytes);
  // `count` bytes of the scan from byte `at` on, into `out`.
  void MakeData(unsigned long long at, BYTE* out, size_t count);
  // Line `line` of the scan, LineBytes() bytes at `out`.
  void GenerateLine(DWORD line, BYTE* out) const;
  DWORD LineBytes() const;

  mutable std::mutex mutex_;
  SimulatorOptions options_;
  std::vector<std::array<BYTE, 64>> commands_;
  std::deque<Transfer> replies_;  // pending transfers of the data pipe
  size_t answered_[256] = {};
  bool stalled_ = false;

  Phase phase_ = Phase::kIdle;
  bool error_ = false;  // machine error until the next good window
  BYTE window_[13] = {};
  SimulatedParameters params_;
  unsigned long long position_ = 0;  // bytes of the scan delivered
  unsigned long long total_ = 0;
  unsigned dataReads_ = 0;
  long long cachedLine_ = -1;
  std::vector<BYTE> line_;  // the line a read ended in, for the next read
};

}  // namespace mfp::usb
