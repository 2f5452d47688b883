// The printer stream: PJL lines, escape sequences and data blocks.
#include <algorithm>
#include <cstring>

#include "jobstream.h"

namespace jobstream {

namespace {

// Walks a printer stream once from front to back and records what it holds in a PrinterJob, with a
// list of problems beside it. Run looks at the bytes under at_ and passes PJL lines to Pjl and
// escape sequences to Command. Band settings gather in pending_ until StartRaster turns them into
// a band; then SelectPlane, Block and EndRaster fill, decode and perhaps hand over its planes.
// Most problems are noted and parsing goes on, but bytes whose length cannot be known end the
// walk.
constexpr char kUel[] = "\x1B%-12345X";
// sizeof counts the closing NUL, which is not in the stream: 10 - 1 = 9 bytes.
constexpr size_t kUelSize = sizeof kUel - 1;

// Needs at <= size, because the unsigned difference size - at would wrap otherwise.
bool StartsWith(const uint8_t* data, size_t size, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return size - at >= n && std::memcmp(data + at, text, n) == 0;
}

// Reads a line that must end in CR LF; false when the stream ends first.
bool ReadLine(const uint8_t* data, size_t size, size_t& at, std::string& line, bool& crlf) {
  const size_t start = at;
  while (at < size && data[at] != '\n') ++at;
  if (at >= size) return false;
  // The test at > start keeps an empty line from looking at the byte before it. A bare LF still
  // ends a line, with crlf false so that the caller can report it.
  crlf = at > start && data[at - 1] == '\r';
  // For "AB\r\n" at stops on 3, and 3 - 0 - 1 leaves the two characters "AB".
  line.assign(reinterpret_cast<const char*>(data) + start, at - start - (crlf ? 1 : 0));
  ++at;
  return true;
}

// A parameter of 0 marks the two-character form; Command builds its key from that.
struct Escape {
  char parameter = 0, group = 0, final = 0;
  long value = 0;
  bool hasValue = false;
};

// ESC, then either one character (ESC E) or a parameter character, a group
// character, a number and an upper-case final character.
bool ReadEscape(const uint8_t* data, size_t size, size_t& at, Escape& e) {
  if (at + 1 >= size) return false;
  const char c = static_cast<char>(data[at + 1]);
  if (c >= 0x30 && c <= 0x7E && !(c >= 0x21 && c <= 0x2F)) {
    e.final = c;
    at += 2;
    return true;
  }
  if (!(c >= 0x21 && c <= 0x2F) || at + 2 >= size) return false;
  e.parameter = c;
  e.group = static_cast<char>(data[at + 2]);
  size_t p = at + 3;
  bool negative = false;
  if (p < size && (data[p] == '+' || data[p] == '-')) negative = data[p++] == '-';
  while (p < size && data[p] >= '0' && data[p] <= '9') {
    e.value = e.value * 10 + (data[p++] - '0');
    e.hasValue = true;
    // Checked after each digit, so the value is at most 2^40 before the next multiplication and a
    // long run of digits cannot overflow a 64-bit long.
    if (e.value > 1L << 40) return false;
  }
  if (negative) e.value = -e.value;
  // A lower-case final character, as combined sequences use, is refused here.
  if (p >= size || data[p] < 0x40 || data[p] > 0x5E) return false;
  e.final = static_cast<char>(data[p]);
  // For ESC *b20V this leaves at on the first of the 20 data bytes, where Block expects it.
  at = p + 1;
  return true;
}

// Progress within the current plane; reset when a raster starts or ends and when a plane ends.
struct PlaneState {
  bool open = false;
  bool ended = false;  // its last block ("W") came
  int blocks = 0;
};

// Holds references to the job, problems and options and a bare pointer to the data, so all of them
// must outlive the parser.
class PrinterParser {
 public:
  PrinterParser(const uint8_t* d, size_t n, PrinterJob& j, std::vector<Problem>& p, const ParseOptions& options)
      : data_(d), size_(n), job_(j), problems_(p), options_(options) {}

  void Run() {
    while (at_ < size_) {
      const size_t start = at_;
      // Must come before the general escape case: ReadEscape would read these bytes as the
      // sequence %-X with value 12345, and Command would report it as unknown.
      if (StartsWith(data_, size_, at_, kUel)) {
        at_ += kUelSize;
        if (StartsWith(data_, size_, at_, "@PJL")) Pjl(start);
      } else if (StartsWith(data_, size_, at_, "@PJL")) {
        Pjl(start);
      } else if (data_[at_] == 0x1B) {
        Escape e;
        if (!ReadEscape(data_, size_, at_, e)) {
          // Without a readable end there is no place to resume, so the walk stops, and the checks
          // after the loop are skipped too.
          Fail(start, "unreadable escape sequence");
          return;
        }
        if (!Command(start, e)) return;
      } else if (data_[at_] == 0x0C) {
        job_.formFeed = true;
        ++at_;
      } else {
        Fail(start, "unexpected byte " + std::to_string(data_[at_]));
        return;
      }
    }
    if (band_) Fail(size_, "the stream ends inside a band");
    if (!job_.endOfJob) Fail(size_, "no @PJL EOJ");
    // The exit must be the very last bytes. The size test comes first so that the pointer never
    // falls before the data.
    if (size_ < kUelSize || std::memcmp(data_ + size_ - kUelSize, kUel, kUelSize) != 0)
      Fail(size_, "the stream does not end with the universal exit");
  }

 private:
  void Fail(size_t offset, const std::string& text) { problems_.push_back({offset, text}); }

  void Pjl(size_t start) {
    std::string line;
    bool crlf = false;
    if (!ReadLine(data_, size_, at_, line, crlf)) {
      Fail(start, "PJL line without line end");
      at_ = size_;
      return;
    }
    if (!crlf) Fail(start, "PJL line not ended by CR LF");
    if (line == "@PJL EOJ") job_.endOfJob = true;
    job_.pjl.push_back(line);
  }

  // Points into job_.bands, so it is valid only until that vector grows. It is set from
  // StartRaster to EndRaster, in step with rasterStarted_.
  Band* band_ = nullptr;
  bool rasterStarted_ = false;
  PlaneState plane_;
  Band pending_;  // settings written before the band's raster begins

  bool Command(size_t start, const Escape& e) {
    // The number is left out of the key: ESC *b20V becomes "*bV", with 20 in e.value.
    const std::string key = e.parameter ? std::string{e.parameter, e.group, e.final} : std::string{e.final};
    // The reset clears nothing here, so settings waiting in pending_ survive it.
    if (key == "E") return true;
    if (key == "&lX") job_.copies = e.value;
    else if (key == "*tR") job_.resolution = e.value;
    else if (key == "&lS") job_.duplexSettings.push_back(e.value);
    else if (key == "&lH") job_.sourceSettings.push_back(e.value);
    else if (key == "&lA") BandSetting(start).paperCode = e.value;
    else if (key == "&lO") BandSetting(start).orientation = e.value;
    else if (key == "&lM") BandSetting(start).media = e.value;
    else if (key == "&fI") BandSetting(start).customWidth = e.value;
    else if (key == "&fJ") BandSetting(start).customHeight = e.value;
    else if (key == "*rU") {
      // An unknown mode is reported and then treated as one plane.
      if (e.value != 1 && e.value != 11114) Fail(start, "unknown plane mode " + std::to_string(e.value));
      BandSetting(start).planeMode = e.value == 11114 ? 4 : 1;
    } else if (key == "*rS") BandSetting(start).width = e.value;
    else if (key == "*rT") BandSetting(start).height = e.value;
    else if (key == "*bM") {
      if (e.value != 94) Fail(start, "compression method " + std::to_string(e.value) + ", not 94");
    } else if (key == "*rA") {
      StartRaster(start);
    } else if (key == "*iP") {
      return SelectPlane(start, e.value);
    } else if (key == "*bV" || key == "*bW") {
      // Both finals carry data; W marks the plane's last block. The result is false only when the
      // block overruns the stream, which ends Run.
      return Block(start, e.value, e.final == 'W');
    } else if (key == "*rC") {
      EndRaster(start);
    } else {
      Fail(start, "unknown escape sequence " + key);
    }
    return true;
  }

  Band& BandSetting(size_t start) {
    if (rasterStarted_) Fail(start, "band setting inside a raster");
    // The + 1 keeps a setting at offset 0 distinct from "not set yet"; StartRaster puts the
    // raster's own offset in its place.
    if (pending_.offset == 0) pending_.offset = start + 1;
    return pending_;
  }

  void StartRaster(size_t start) {
    if (rasterStarted_) Fail(start, "raster started twice");
    if (pending_.planeMode == 0 || pending_.width <= 0 || pending_.height <= 0)
      Fail(start, "raster without plane mode, width or height");
    if (pending_.width % 32) Fail(start, "band width " + std::to_string(pending_.width) + " is not a multiple of 32");
    // The band is added even after a problem, so the planes that follow have somewhere to go.
    job_.bands.push_back(pending_);
    job_.bands.back().offset = start;
    // Settings do not carry over: the next band must state its mode, width and height again.
    pending_ = Band{};
    band_ = &job_.bands.back();
    rasterStarted_ = true;
    plane_ = PlaneState{};
  }

  bool SelectPlane(size_t start, long id) {
    if (!rasterStarted_) {
      Fail(start, "plane outside a raster");
      return true;
    }
    // Plane number 9 closes the current plane; other numbers open one.
    if (id == 9) {
      if (!plane_.open) Fail(start, "plane end without a plane");
      else if (!plane_.ended) Fail(start, "plane ends without its last block");
      plane_ = PlaneState{};
      return true;
    }
    if (plane_.open) Fail(start, "plane " + std::to_string(id) + " starts inside another plane");
    static const int kFour[4] = {1, 2, 3, 0};
    const size_t index = band_->planes.size();
    // The count of planes already there picks the expected number: with two present, index 2
    // expects plane 3, and plane 0 comes last. -1 means no further plane is due.
    const int expected = band_->planeMode == 4 ? (index < 4 ? kFour[index] : -1) : (index == 0 ? 0 : -1);
    if (id != expected) Fail(start, "plane " + std::to_string(id) + " out of order");
    band_->planes.push_back(Plane{});
    band_->planes.back().id = static_cast<int>(id);
    plane_ = PlaneState{};
    plane_.open = true;
    return true;
  }

  bool Block(size_t start, long count, bool last) {
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    // Comparing with the bytes left avoids an overflowing sum.
    if (count < 0 || static_cast<size_t>(count) > size_ - at_) {
      Fail(start, "data block of " + std::to_string(count) + " bytes runs past the end");
      at_ = size_;
      return false;
    }
    if (!plane_.open || !band_ || band_->planes.empty()) {
      Fail(start, "data block outside a plane");
    } else {
      if (plane_.ended) Fail(start, "data block after the plane's last block");
      if (plane_.blocks == 0 && (count != 20 || last)) Fail(start, "first block is not the 20-byte image header");
      Plane& plane = band_->planes.back();
      // Blocks are joined in order, so the header block and the data after it form one image for
      // the decoder.
      plane.bie.insert(plane.bie.end(), data_ + at_, data_ + at_ + count);
      ++plane_.blocks;
      plane_.ended = last;
    }
    // Also skips the data of a block outside a plane, so that its bytes are not read as commands.
    at_ += static_cast<size_t>(count);
    return true;
  }

  void EndRaster(size_t start) {
    if (!rasterStarted_ || !band_) {
      Fail(start, "raster end without a raster");
      return;
    }
    if (plane_.open) Fail(start, "raster ends inside a plane");
    if (band_->planes.empty()) Fail(start, "band without planes");
    if (band_->planeMode == 4 && band_->planes.size() != 4) Fail(start, "four-plane band with " + std::to_string(band_->planes.size()) + " planes");
    if (options_.decode)
      for (Plane& plane : band_->planes) DecodePlane(start, plane);
    if (options_.onBand) {
      options_.onBand(job_.bands.size() - 1, *band_);
      // Handed over: the band keeps its settings, its data go.
      for (Plane& plane : band_->planes) {
        // Returns the image's bytes to the job's budget; min keeps the unsigned total from
        // wrapping below zero.
        held_ -= std::min<uint64_t>(held_, plane.image.bits.size());
        plane.image = imo::Raster();
        // Assigning a new vector frees the storage, which clear() would keep.
        plane.bie = std::vector<uint8_t>();
      }
    }
    band_ = nullptr;
    rasterStarted_ = false;
    plane_ = PlaneState{};
  }

  void DecodePlane(size_t start, Plane& plane) {
    size_t used = 0;
    std::string error;
    if (!DecodeBieWithin(plane.bie.data(), plane.bie.size(), plane.image, used, error, options_.limits, held_)) {
      Fail(start, "plane " + std::to_string(plane.id) + ": " + error);
      return;
    }
    plane.decoded = true;
    if (used != plane.bie.size()) Fail(start, "plane " + std::to_string(plane.id) + ": bytes after its image");
    // A size mismatch is only reported; the plane still counts as decoded.
    if (plane.image.width != band_->width || plane.image.height != band_->height)
      Fail(start, "plane " + std::to_string(plane.id) + " is " + std::to_string(plane.image.width) + "x" +
                      std::to_string(plane.image.height) + ", the band " + std::to_string(band_->width) + "x" +
                      std::to_string(band_->height));
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  PrinterJob& job_;
  std::vector<Problem>& problems_;
  const ParseOptions& options_;
  uint64_t held_ = 0;  // decoded bytes of the bands kept
};

}  // namespace

// Goes by the opening bytes alone: a JOB command after the exit sequence means printer, a bare
// @PJL line means fax.
Kind DetectKind(const uint8_t* data, size_t size) {
  if (StartsWith(data, size, 0, "\x1B%-12345X@PJL JOB")) return Kind::kPrinter;
  if (StartsWith(data, size, 0, "\x1B%-12345X@PJL\r\n")) return Kind::kFax;
  return Kind::kUnknown;
}

// Problems are appended, so a caller that reuses the list must clear it first.
void ParsePrinterJob(const uint8_t* data, size_t size, PrinterJob& job, std::vector<Problem>& problems,
                     const ParseOptions& options) {
  PrinterParser(data, size, job, problems, options).Run();
}

}  // namespace jobstream
