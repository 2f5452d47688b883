// The engine's reader of the record stream: it takes a job apart into its
// header, its embedded recordings (overlays, watermarks, cover pages), its
// pages and its end, reading each record whole only once it has been
// written, and refuses a stream that is not as the driver writes it.
//
// A stream is refused (Part::kFailed, with the offset and the reason) when
//  - it does not begin with the magic record and the job header;
//  - a record's length is below its header, runs past the stream's end, or
//    exceeds what one record may hold (kMaxRecordSize);
//  - a record has a type the stream does not know, or a subtype, size or
//    count its layout does not allow (metstream::CheckRecordLayout);
//  - a record stands where it cannot (drawing outside a page or recording,
//    a page header inside a page, a continued bitmap not followed by its
//    next piece ...);
//  - it ends before the job end record, e.g. inside a page that never ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "metstream/reader.h"
#include "stream_source.h"

namespace ime {

// A record larger than this is refused: more than any record the driver
// writes, and a bound on what one record makes the engine hold.
constexpr uint32_t kMaxRecordSize = 256u << 20;

// A run of records kept together (a page's, a recording's), each a view
// into `bytes`.
struct RecordRun {
  std::vector<uint8_t> bytes;
  std::vector<metstream::Record> records;  // built once the run is whole

  void Add(const uint8_t* record, uint32_t length, uint64_t streamOffset);
  void Seal();  // makes `records` point into `bytes`
  void Clear();

 private:
  std::vector<std::pair<size_t, uint64_t>> starts_;  // offset in bytes, offset in the stream
};

struct JobSettings {
  metstream::MetJobHeader header{};
  std::vector<uint8_t> jobData;  // the job data of the user-interface module
};

struct Recording {
  uint64_t offset = 0;
  metstream::MetPageSize size{};  // size.id names it
  RecordRun run;                  // the drawing records between page size and end
};

struct Page {
  uint64_t offset = 0;
  size_t number = 0;  // 1 for the first page of the job
  metstream::MetPageHeader header{};
  std::vector<uint8_t> pageData;
  RecordRun run;  // everything between the page header and the page end
  metstream::MetPageEnd end{};
};

class JobReader {
 public:
  explicit JobReader(StreamSource& source) : source_(source) {}

  enum class Part {
    kJobStart,   // settings() holds the job header
    kRecording,  // recording() holds an embedded recording
    kRawData,    // rawData() holds bytes of the application outside a page
    kPage,       // page() holds a whole page
    kJobEnd,     // endData() holds the end data; the job is read
    kFailed,     // error() says why, at errorOffset()
    kStopped,    // the source gave up waiting
  };
  // The next part of the job; after kJobEnd, kFailed or kStopped it
  // answers the same again.
  Part Next();

  // Reads again the page whose header is at `offset`, which a reader of
  // the same stream found there as the job's `number`th page: kPage with
  // page() holding it, or kFailed / kStopped as Next answers. The reader
  // needs no job start for it and goes on past that page.
  Part ReadPageAt(uint64_t offset, size_t number);

  const JobSettings& settings() const { return settings_; }
  const Recording& recording() const { return recording_; }
  // The recording, moved out (its records keep pointing into its bytes).
  Recording TakeRecording() { return std::move(recording_); }
  const std::vector<uint8_t>& rawData() const { return raw_; }
  const Page& page() const { return page_; }
  // The page, moved out: its records still point into its own bytes.
  Page TakePage() { return std::move(page_); }
  const std::vector<uint8_t>& endData() const { return endData_; }
  const std::string& error() const { return error_; }
  uint64_t errorOffset() const { return errorOffset_; }
  uint64_t offset() const { return offset_; }  // of the next record

 private:
  enum class Got { kRecord, kEnd, kFailed, kStopped };
  Got ReadRecord();
  metstream::Record Current() const;  // the record just read
  Part Fail(uint64_t offset, const std::string& text);
  Part FailHere(const std::string& text) { return Fail(recordOffset_, text); }
  Part Stopped(Got got);  // kStopped, or kFailed with the error set
  bool CheckLayout();
  Part Start();
  Part ReadRun(RecordRun& run, uint16_t closing, uint64_t start, const char* what);
  Part ReadPage();
  Part ReadRecording();
  Part Finish(Part part);

  StreamSource& source_;
  uint64_t offset_ = 0;        // next record
  uint64_t recordOffset_ = 0;  // the record just read
  std::vector<uint8_t> record_;
  bool started_ = false;
  size_t pages_ = 0;
  Part done_ = Part::kFailed;
  bool finished_ = false;

  JobSettings settings_;
  Recording recording_;
  std::vector<uint8_t> raw_;
  Page page_;
  std::vector<uint8_t> endData_;
  std::string error_;
  uint64_t errorOffset_ = 0;
};

}  // namespace ime
