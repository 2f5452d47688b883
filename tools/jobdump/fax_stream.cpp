// The fax stream: PJL lines ("@PJL SET NAME = VALUE") with image blocks
// behind each IMAGELEN line.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "jobstream.h"

namespace jobstream {

namespace {

// Nine bytes without the terminating zero, which is why the comparisons below use 9 and not
// sizeof.
constexpr char kUel[] = "\x1B%-12345X";

// The whole text must be a decimal number: "600" and "-5" pass, "12x" and "" do not. `value` may
// have been written even when the result is false.
bool ToNumber(const std::string& text, long& value) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == 0;
}

// Walks the stream once with the cursor at_. Most faults are recorded and parsing goes on; it
// stops only where the next line can no longer be found.
class FaxParser {
 public:
  FaxParser(const uint8_t* d, size_t n, FaxJob& j, std::vector<Problem>& p, const ParseOptions& options)
      : data_(d), size_(n), job_(j), problems_(p), options_(options) {}

  void Run() {
    if (size_ < 9 || std::memcmp(data_, kUel, 9) != 0) {
      Fail(0, "the job does not start with the universal exit");
      return;
    }
    at_ = 9;
    while (at_ < size_) {
      const size_t start = at_;
      if (size_ - at_ >= 9 && std::memcmp(data_ + at_, kUel, 9) == 0) {
        at_ += 9;
        // The line end behind an exit is optional, and is skipped so that it is not taken for data
        // after the job.
        if (at_ + 1 < size_ && data_[at_] == '\r' && data_[at_ + 1] == '\n') at_ += 2;
        if (at_ < size_ && !ended_) Fail(start, "data after the universal exit");
        // The opening exit was skipped before the loop, so a job made of that one alone still
        // counts as not closed.
        closed_ = true;
        continue;
      }
      std::string line;
      if (!Line(line)) {
        Fail(start, "line without CR LF");
        return;
      }
      if (!Handle(start, line)) return;
    }
    if (page_) Fail(size_, "the job ends inside a page");
    if (!job_.endOfJob && !job_.cancelled) Fail(size_, "no @PJL EOJ");
    if (!closed_) Fail(size_, "the job is not closed by the universal exit");
    // A negative count, such as the initial -1 of a job without FAXCOUNT, skips this comparison.
    if (job_.faxCount >= 0 && job_.faxCount != static_cast<long>(job_.destinations.size()))
      Fail(size_, "FAXCOUNT " + std::to_string(job_.faxCount) + " but " + std::to_string(job_.destinations.size()) +
                      " FAXTEL lines");
  }

 private:
  void Fail(size_t offset, const std::string& text) { problems_.push_back({offset, text}); }

  bool Line(std::string& line) {
    size_t end = at_;
    while (end < size_ && data_[end] != '\n') ++end;
    // The test for an empty line comes before data_[end - 1], which would otherwise look at a byte
    // before this line. For "AB\r\n" at 0, end is 3, the text gets 2 characters and at_ becomes 4.
    if (end >= size_ || end == at_ || data_[end - 1] != '\r') return false;
    line.assign(reinterpret_cast<const char*>(data_) + at_, end - 1 - at_);
    at_ = end + 1;
    return true;
  }

  // Applies one line to the job. False means that the length of an image block is unusable, so Run
  // must give up; other faults return true.
  bool Handle(size_t start, const std::string& line) {
    if (line == "@PJL") return true;
    if (line == "@PJL EOJ") {
      if (page_) Fail(start, "end of job inside a page");
      job_.endOfJob = ended_ = true;
      return true;
    }
    static const char kSet[] = "@PJL SET ";
    const size_t equals = line.find(" = ");
    if (line.compare(0, sizeof kSet - 1, kSet) != 0 || equals == std::string::npos) {
      Fail(start, "not a PJL setting: " + line.substr(0, 60));
      return true;
    }
    // In "@PJL SET RESOLUTION = 600" the prefix takes 9 characters and equals is 19, so the name
    // is the 10 characters from 9 and the value starts at 22.
    const std::string name = line.substr(sizeof kSet - 1, equals - (sizeof kSet - 1)), value = line.substr(equals + 3);
    job_.settings.emplace_back(name, value);
    if (name.find_first_of("\"\x1B") != std::string::npos || value.find_first_of("\"\x1B") != std::string::npos)
      Fail(start, "quote or escape in a PJL setting");
    long number = 0;
    if (name == "FAXCOUNT") {
      if (!ToNumber(value, job_.faxCount)) Fail(start, "FAXCOUNT is not a number");
    } else if (name == "FAXTEL") {
      if (!job_.pages.empty()) Fail(start, "FAXTEL after the first page");
      job_.destinations.push_back(value);
    } else if (name == "JOBSTATUS") {
      // Any JOBSTATUS marks the job as ended, but only CANCEL excuses a missing EOJ in Run's
      // closing checks.
      job_.cancelled = value == "CANCEL";
      ended_ = true;
    } else if (name == "PAGESTATUS") {
      if (value == "START") StartPage(start);
      else if (value == "END") EndPage(start);
      else Fail(start, "PAGESTATUS " + value);
    } else if (name == "PAPERWIDTH" || name == "PAPERLENGTH" || name == "RESOLUTION") {
      if (!page_ || !ToNumber(value, number)) Fail(start, name + " outside a page or not a number");
      else (name == "PAPERWIDTH" ? page_->width : name == "PAPERLENGTH" ? page_->length : page_->resolution) = number;
    } else if (name == "IMAGELEN") {
      // Line has already moved at_ behind the CR LF, so size_ - at_ is exactly what is left for
      // the payload.
      if (!ToNumber(value, number) || number <= 0 || static_cast<size_t>(number) > size_ - at_) {
        Fail(start, "IMAGELEN " + value + " does not fit the stream");
        return false;
      }
      if (!page_) Fail(start, "image block outside a page");
      else {
        // Blocks are only joined here; decoding waits for the page's end, so an image may be split
        // across several blocks.
        page_->data.insert(page_->data.end(), data_ + at_, data_ + at_ + number);
        page_->blockSizes.push_back(static_cast<size_t>(number));
      }
      // The payload is skipped even outside a page, or its binary bytes would be read as PJL
      // lines.
      at_ += static_cast<size_t>(number);
    } else if (name != "DRIVERTYPE" && name != "COMPRESS") {
      Fail(start, "unknown setting " + name);
    }
    return true;
  }

  void StartPage(size_t start) {
    if (page_) Fail(start, "page starts inside a page");
    job_.pages.push_back(FaxPage{});
    // Taken anew for each page, because push_back may move the pages and leave an older pointer
    // dangling.
    page_ = &job_.pages.back();
    page_->offset = start;
  }

  // The order matters: decode, hand the page over, take its bands off the budget while their sizes
  // can still be read, then drop them.
  void EndPage(size_t start) {
    if (!page_) {
      Fail(start, "page end without a page");
      return;
    }
    page_->ended = true;
    if (options_.decode) DecodePage(*page_);
    if (options_.onPage) {
      options_.onPage(job_.pages.size() - 1, *page_);
      // Handed over: the page keeps its settings and block sizes, its data go.
      for (const imo::Raster& band : page_->bands) held_ -= std::min<uint64_t>(held_, band.bits.size());
      // Assigning a fresh vector gives the memory back, where clear() would keep the capacity.
      page_->bands = std::vector<imo::Raster>();
      page_->data = std::vector<uint8_t>();
    }
    page_ = nullptr;
  }

  // Decodes the page's bands top to bottom; together they must fit the
  // limits as one image, as the page they make up.
  void DecodePage(FaxPage& page) {
    const Limits& limits = options_.limits;
    uint64_t width = 0, height = 0;
    size_t at = 0;
    while (at < page.data.size()) {
      imo::Raster band;
      size_t used = 0;
      std::string error;
      // An image that took no bytes would leave `at` in place and repeat the loop forever, so it
      // ends the page too.
      if (!DecodeBieWithin(page.data.data() + at, page.data.size() - at, band, used, error, limits, held_) ||
          used == 0) {
        Fail(page.offset, "page band " + std::to_string(page.bands.size()) + ": " + error);
        return;
      }
      if (page.width >= 0 && band.width > page.width) Fail(page.offset, "band wider than its page");
      // Stacked bands are as wide as the widest and as high as their sum: two of 15000x12000 make
      // 15000x24000, past a long side of 22848, so the second is refused and the first stays.
      width = std::max<uint64_t>(width, static_cast<uint64_t>(band.width));
      height += static_cast<uint64_t>(band.height);
      const uint64_t shortSide = std::min(width, height), longSide = std::max(width, height);
      if (shortSide > limits.shortSide || longSide > limits.longSide) {
        // DecodeBieWithin has already counted this band, but it is not kept, so its bytes are
        // returned to the budget.
        held_ -= std::min<uint64_t>(held_, band.bits.size());
        Fail(page.offset, "page band " + std::to_string(page.bands.size()) + ": the page's bands together exceed " +
                              std::to_string(limits.shortSide) + "x" + std::to_string(limits.longSide));
        return;
      }
      page.bands.push_back(std::move(band));
      at += used;
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  FaxJob& job_;
  std::vector<Problem>& problems_;
  const ParseOptions& options_;
  uint64_t held_ = 0;  // decoded bytes of the pages kept
  // The open page inside job_.pages, or null between pages.
  FaxPage* page_ = nullptr;
  bool ended_ = false, closed_ = false;
};

}  // namespace

void ParseFaxJob(const uint8_t* data, size_t size, FaxJob& job, std::vector<Problem>& problems,
                 const ParseOptions& options) {
  FaxParser(data, size, job, problems, options).Run();
}

}  // namespace jobstream
