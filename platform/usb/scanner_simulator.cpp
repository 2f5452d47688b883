// The simulated scanner's protocol engine. Command blocks arrive whole on
// pipe 0; every answer is queued as one transfer for pipe 2, in command
// order. A scan starts with the transfer-size command after a good window.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "../../scan/protocol/scanner_commands.h"  // the device's wire protocol, shared with the data source
#include "win/errors.h"
#include "win/scansim.h"

namespace mfp::usb {
namespace {

constexpr size_t kBlockSize = sizeof(ScanCommandBlock);

// Low byte first, so 00 10 00 00 is 4096. The top byte is cast before its shift because 0x80 or
// more, moved up 24 bits, would not fit an int.
DWORD Get32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }

void Put16(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

}  // namespace

ScannerSimulator::ScannerSimulator(SimulatorOptions options) : options_(options) {}

bool ScannerSimulator::Descriptor(DEVICE_DESCRIPTOR& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (options_.descriptorFails) {
    SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  out.usVendorId = options_.vendorId;
  out.usProductId = options_.productId;
  out.usBcdDevice = options_.release;
  out.usLanguageId = options_.language;
  return true;
}

// Success means only that the block was taken. A command the device rejects shows up later, as an
// error in the scan status.
long ScannerSimulator::Write(int pipe, const BYTE* data, size_t size) {
  if (pipe != kCommandPipe || size != kBlockSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::array<BYTE, 64> block;
  std::memcpy(block.data(), data, kBlockSize);
  // Held until Process returns, so replies are queued in the order of the commands. Process and
  // its helpers must not lock again, as the mutex is not recursive.
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before it is judged: Commands and CommandCount also include blocks with a wrong
  // marker and those ignored during a stall.
  commands_.push_back(block);
  Process(block);
  return static_cast<long>(size);
}

long ScannerSimulator::Read(int pipe, BYTE* buffer, size_t size, DWORD) {
  if (pipe != kDataPipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Every answer is queued while its command is written, so an empty queue
  // means nothing will come: the time-out is reported at once.
  if (replies_.empty()) {
    SetLastError(ERROR_SEM_TIMEOUT);
    return -1;
  }
  // The transfer leaves the queue before its size is checked, so one too large for the buffer is
  // gone after ERROR_MORE_DATA and the next Read gets the following one.
  Transfer transfer = std::move(replies_.front());
  replies_.pop_front();
  if (transfer.Size() > size) {
    SetLastError(ERROR_MORE_DATA);
    return -1;
  }
  // A nonzero dataBytes marks scan data known only by its position and made here. Other transfers
  // carry their bytes, and an empty one is a successful read of 0 bytes.
  if (transfer.dataBytes)
    MakeData(transfer.dataAt, buffer, transfer.dataBytes);
  else if (!transfer.bytes.empty())
    std::memcpy(buffer, transfer.bytes.data(), transfer.bytes.size());
  return static_cast<long>(transfer.Size());
}

// Vendor 0x1234, product 5 and serial "A1" give "1234-0005-A1". Without a serial the identity is
// empty, and a claim on the device then takes no lock file.
std::string ScannerSimulator::Identity() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (options_.serial.empty()) return std::string();
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04x-%04x-", options_.vendorId, options_.productId);
  return ids + options_.serial;
}

std::vector<std::array<BYTE, 64>> ScannerSimulator::Commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

size_t ScannerSimulator::CommandCount(BYTE code) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::count_if(commands_.begin(), commands_.end(), [code](const auto& b) { return b[1] == code; });
}

// Takes effect from the next command. The phase, the counters and the parameters worked out from
// the last window stay as they are.
void ScannerSimulator::SetOptions(const SimulatorOptions& options) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_ = options;
}

SimulatorOptions ScannerSimulator::Options() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return options_;
}

// The caller holds mutex_. An error set here lasts until a good window arrives. The marker is
// checked before the stall, so a bad block raises the error even on a stalled device.
void ScannerSimulator::Process(const std::array<BYTE, 64>& block) {
  const BYTE code = block[1];
  if (block[0] != kCommandMarker) {
    error_ = true;
    return;
  }
  if (stalled_) return;
  // Only commands that got past this test are counted, so with stallAfter 2 the first two of this
  // code are handled and the third stalls the device. From then on marked blocks are ignored.
  if (static_cast<int>(code) == options_.stallCode && answered_[code] >= options_.stallAfter) {
    stalled_ = true;
    return;
  }
  ++answered_[code];
  const BYTE* params = block.data() + 6;
  switch (code) {
    case kGetScanStatus: {
      BYTE status = 0;
      // An error outranks the phase. During a scan the status stays 0 until enough data reads have
      // been counted.
      if (error_)
        status = kStatusMachineError;
      else if (phase_ == Phase::kIdle)
        status = options_.statusIdle;
      else if (phase_ == Phase::kArmed)
        status = options_.statusArmed;
      else if (dataReads_ >= options_.scanStatusAfterReads)
        status = options_.statusScanning;
      Reply(code, {status});
      break;
    }
    case kEndScan:
      // Back to armed, not idle: the window still holds, and another transfer-size command can
      // start a new scan with it.
      if (phase_ == Phase::kScanning) phase_ = Phase::kArmed;
      replies_.clear();  // unread data is discarded
      break;
    case kReadScanParameters: {
      std::vector<BYTE> reply;
      const bool known = phase_ != Phase::kIdle && !error_;
      Put16(reply, known ? params_.rawPixels : 0);
      Put16(reply, known ? params_.rawLines : 0);
      Put16(reply, known ? params_.pixels : 0);
      Put16(reply, known ? params_.lines : 0);
      Reply(code, std::move(reply));
      break;
    }
    case kSendScanWindow: {
      // Data not read yet was of the old window.
      for (Transfer& t : replies_) {
        if (!t.dataBytes) continue;
        t.bytes.resize(t.dataBytes);
        MakeData(t.dataAt, t.bytes.data(), t.dataBytes);
        t.dataBytes = 0;
      }
      std::memcpy(window_, params, sizeof window_);
      SimulatedParameters computed;
      const bool good = SimulatedParametersFor(window_, options_, computed);
      // An override changes the sizes reported and sent, but the window itself still decides
      // whether the device is armed or in error.
      params_ = options_.overrideParameters ? options_.parameters : computed;
      error_ = !good;
      phase_ = good ? Phase::kArmed : Phase::kIdle;
      cachedLine_ = -1;
      break;
    }
    case kGetDeviceState: {
      std::vector<BYTE> reply(kDeviceStateReplySize, 0);
      reply[1] = static_cast<BYTE>((options_.documentInFeeder ? kStateDocumentInFeeder : 0) |
                                   (options_.paperJam ? kStatePaperJam : 0));
      Reply(code, std::move(reply));
      break;
    }
    case kSetTransferSize: {
      // Widened before multiplying: 65535 color pixels by 65535 lines is about 12.9 billion bytes,
      // too many for 32 bits.
      const unsigned long long own = static_cast<unsigned long long>(LineBytes()) * params_.rawLines;
      // With the strict option the host must name the exact size. Otherwise its number is ignored,
      // and the scan still ends after the device's own total.
      if (phase_ == Phase::kIdle || error_ || (options_.strictTransferSize && Get32(params) != own)) {
        error_ = true;
        break;
      }
      phase_ = Phase::kScanning;
      position_ = 0;
      total_ = own;
      dataReads_ = 0;
      cachedLine_ = -1;
      break;
    }
    case kReadScanData:
      // Outside a scan, or past its end, the device sends nothing.
      if (phase_ == Phase::kScanning && position_ < total_) {
        ++dataReads_;
        DeliverData(Get32(params));
      }
      break;
    default:
      error_ = true;
      break;
  }
}

// Shortening comes before lengthening, so a code set for both is cut first and then padded. A
// reply already below the short length is left alone.
void ScannerSimulator::Reply(BYTE code, std::vector<BYTE> bytes) {
  if (static_cast<int>(code) == options_.shortReplyCode && bytes.size() > options_.shortReplyBytes)
    bytes.resize(options_.shortReplyBytes);
  if (static_cast<int>(code) == options_.longReplyCode) bytes.insert(bytes.end(), options_.longReplyExtra, 0xEE);
  replies_.push_back(Transfer{std::move(bytes), 0, 0});
}

// Color lines hold three planes one after the other, gray lines one byte per pixel. Other modes
// pack eight pixels to a byte, rounded up: 10 pixels take 2 bytes.
DWORD ScannerSimulator::LineBytes() const {
  switch (window_[1]) {
    case 3: return params_.rawPixels * 3u;
    case 2: return params_.rawPixels;
    default: return (params_.rawPixels + 7u) / 8u;
  }
}

void ScannerSimulator::GenerateLine(DWORD y, BYTE* out) const {
  const BYTE mode = window_[1];
  const unsigned raw = params_.rawPixels;
  const bool inImage = y < params_.lines;
  if (mode == 3 || mode == 2) {
    // Every byte is written below.
    const int planes = mode == 3 ? 3 : 1;
    // Past the last image line this is 0, so the whole plane becomes filler. The one-bit modes
    // leave zero bits there instead.
    const unsigned image = inImage ? std::min<unsigned>(params_.pixels, raw) : 0;
    for (int c = 0; c < planes; ++c) {
      BYTE* plane = out + static_cast<size_t>(c) * raw;
      // The samples repeat every 256 pixels: each channel's first 256 are
      // made and copied along the line.
      auto fill = [&](auto sample) {
        BYTE period[256];
        for (unsigned x = 0; x < image && x < 256; ++x) period[x] = sample(x);
        for (unsigned x = 0; x < image; x += 256) std::memcpy(plane + x, period, std::min(256u, image - x));
      };
      if (mode != 3)
        fill([y](unsigned x) { return SimulatedGraySample(x, y); });
      else if (c == 0)
        fill([y](unsigned x) { return SimulatedColorSample(0, x, y); });
      else if (c == 1)
        fill([y](unsigned x) { return SimulatedColorSample(1, x, y); });
      else
        fill([y](unsigned x) { return SimulatedColorSample(2, x, y); });
      std::memset(plane + image, kSimulatedFiller, raw - image);
    }
    return;
  }
  std::memset(out, 0, LineBytes());
  if (!inImage) return;
  // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
  for (unsigned x = 0; x < params_.pixels && x < raw; ++x)
    if (SimulatedBlack(mode, x, y)) out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
}

void ScannerSimulator::DeliverData(DWORD bytes) {
  const unsigned long long count = std::min<unsigned long long>(bytes, total_ - position_);
  const unsigned long long at = position_;
  // Moved on when the data is queued, not when it is read, so several read commands in a row get
  // consecutive pieces.
  position_ += count;
  // Replies to be shortened or lengthened need real bytes and go through Reply. So does an empty
  // one, because dataBytes 0 would not mark it as scan data.
  if (count > 0 && kReadScanData != options_.shortReplyCode && kReadScanData != options_.longReplyCode) {
    // Made when it is read, straight into the reader's buffer.
    replies_.push_back(Transfer{{}, at, static_cast<size_t>(count)});
    return;
  }
  std::vector<BYTE> out(count);
  MakeData(at, out.data(), out.size());
  Reply(kReadScanData, std::move(out));
}

void ScannerSimulator::MakeData(unsigned long long at, BYTE* out, size_t count) {
  const DWORD lineBytes = LineBytes();
  for (size_t filled = 0; filled < count;) {
    const unsigned long long line = at / lineBytes;
    const size_t offset = at % lineBytes;
    const size_t chunk = std::min<size_t>(lineBytes - offset, count - filled);
    if (chunk == lineBytes) {
      // A whole line is made where it is sent.
      GenerateLine(static_cast<DWORD>(line), out + filled);
    } else {
      // A line cut by the end of one transfer is usually continued by the next, so the last
      // partial line is kept. A new window or scan resets the cache.
      if (cachedLine_ != static_cast<long long>(line)) {
        line_.resize(lineBytes);
        GenerateLine(static_cast<DWORD>(line), line_.data());
        cachedLine_ = static_cast<long long>(line);
      }
      std::memcpy(out + filled, line_.data() + offset, chunk);
    }
    filled += chunk;
    at += chunk;
  }
}

}  // namespace mfp::usb
