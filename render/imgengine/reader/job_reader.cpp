// Taking a record stream apart into the parts of a job.
#include "job_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ime {

using metstream::Record;

namespace {

// One step of a body read, 1 MiB: a record of 2.5 MiB takes three reads.
constexpr uint32_t kReadPiece = 1u << 20;

// The text starts with a space so that it can be appended to a message; ReadRun strips that space
// where it opens a bracket.
std::string At(uint64_t offset) { return " at offset " + std::to_string(offset); }

std::string NameOf(uint16_t type) {
  const char* name = metstream::RecordTypeName(type);
  return name ? name : "record type " + std::to_string(type);
}

}  // namespace

StreamSource::Read MemorySource::ReadAt(uint64_t offset, void* out, size_t size) {
  // Comparing with the bytes left, not with offset + size, avoids wrap-around: of 100 bytes, a
  // read of 8 at 96 is refused because only 4 remain.
  if (offset > size_ || size > size_ - offset) return Read::kBeyondEnd;
  if (size) std::memcpy(out, data_ + offset, size);
  return Read::kDone;
}

void RecordRun::Add(const uint8_t* record, uint32_t length, uint64_t streamOffset) {
  // Positions are noted, not pointers, since `bytes` may move to new memory as it grows.
  starts_.push_back({bytes.size(), streamOffset});
  bytes.insert(bytes.end(), record, record + length);
}

// Builds the views once nothing more will be added. A record ends where the next begins: records
// of 12 and 20 bytes start at 0 and 12, and the last runs to bytes.size(). Moving the run keeps
// the views good, but a copy's views would still point into the bytes of the run it was copied
// from.
void RecordRun::Seal() {
  records.clear();
  records.reserve(starts_.size());
  for (size_t i = 0; i < starts_.size(); ++i) {
    const size_t at = starts_[i].first;
    const size_t end = i + 1 < starts_.size() ? starts_[i + 1].first : bytes.size();
    Record r;
    r.offset = static_cast<size_t>(starts_[i].second);
    r.bytes = bytes.data() + at;
    std::memcpy(&r.type, r.bytes, 2);
    std::memcpy(&r.subtype, r.bytes + 2, 2);
    r.length = static_cast<uint32_t>(end - at);
    records.push_back(r);
  }
}

void RecordRun::Clear() {
  bytes.clear();
  records.clear();
  starts_.clear();
}

// Records the reason and ends the reading, so Next repeats kFailed from then on. ReadPageAt is the
// way to start again.
JobReader::Part JobReader::Fail(uint64_t offset, const std::string& text) {
  error_ = text;
  errorOffset_ = offset;
  return Finish(Part::kFailed);
}

JobReader::Part JobReader::Finish(Part part) {
  finished_ = true;
  done_ = part;
  return part;
}

// Reads the record at offset_ whole into record_, waiting while it is not
// written yet. kFailed has set the error; a stream that ends cleanly before
// the record answers kFailed with error_ empty (the caller says what was
// missing).
JobReader::Got JobReader::ReadRecord() {
  // Repeats the same read until it is settled. kNotYet comes out of here only when the source
  // gives up waiting, which the code below turns into kStopped.
  auto read = [&](uint64_t at, void* out, size_t size) {
    for (;;) {
      const StreamSource::Read r = source_.ReadAt(at, out, size);
      if (r != StreamSource::Read::kNotYet) return r;
      if (!source_.WaitForMore()) return StreamSource::Read::kNotYet;
    }
  };
  uint8_t head[metstream::kHeaderSize];
  StreamSource::Read r = read(offset_, head, sizeof head);
  if (r == StreamSource::Read::kNotYet) return Got::kStopped;
  if (r == StreamSource::Read::kFailed) {
    Fail(offset_, "the stream cannot be read" + At(offset_));
    return Got::kFailed;
  }
  // No error is set for kEnd, because each caller words what is missing in its own way. As reads
  // are all or nothing, a stream that breaks off inside the header ends up here too.
  if (r == StreamSource::Read::kBeyondEnd) return Got::kEnd;
  uint32_t length;
  std::memcpy(&length, head + 4, 4);
  // A length of 0 would leave offset_ where it is and read the same record for ever.
  if (length < metstream::kHeaderSize) {
    Fail(offset_, "record length " + std::to_string(length) + " is below the header size" + At(offset_));
    return Got::kFailed;
  }
  if (length > kMaxRecordSize) {
    Fail(offset_, "a record of " + std::to_string(length) + " bytes is larger than any record may be" + At(offset_));
    return Got::kFailed;
  }
  // The body is read in pieces, so a length that claims more than the
  // stream holds costs no more memory than the stream has.
  record_.assign(head, head + sizeof head);
  for (uint32_t done = sizeof head; done < length;) {
    const uint32_t piece = std::min<uint32_t>(length - done, kReadPiece);
    record_.resize(done + piece);
    r = read(offset_ + done, record_.data() + done, piece);
    if (r == StreamSource::Read::kNotYet) return Got::kStopped;
    if (r != StreamSource::Read::kDone) {
      Fail(offset_, r == StreamSource::Read::kFailed
                        ? "the stream cannot be read" + At(offset_)
                        : "a record of " + std::to_string(length) + " bytes runs past the stream's end" + At(offset_));
      return Got::kFailed;
    }
    done += piece;
  }
  // The offsets move only after the whole record is in. Until then offset_ is still the record's
  // start, which is what the messages above report.
  recordOffset_ = offset_;
  offset_ += length;
  return Got::kRecord;
}

// A view into record_, good only until the next ReadRecord overwrites that buffer. Whatever must
// last has to be copied out before.
Record JobReader::Current() const {
  Record r;
  r.offset = static_cast<size_t>(recordOffset_);
  r.bytes = record_.data();
  std::memcpy(&r.type, r.bytes, 2);
  std::memcpy(&r.subtype, r.bytes + 2, 2);
  r.length = static_cast<uint32_t>(record_.size());
  return r;
}

// The record's own layout; a fault ends the job.
bool JobReader::CheckLayout() {
  const Record r = Current();
  // The first four bytes alone are enough to refuse a record here. Start therefore tests the
  // opening magic record itself and calls this only from the job header on.
  if (metstream::IsMagicRecord(r.bytes, r.length) || std::memcmp(r.bytes, metstream::kMagic, 4) == 0) {
    FailHere("magic record out of place" + At(recordOffset_));
    return false;
  }
  std::vector<metstream::Problem> problems;
  metstream::CheckRecordLayout(r, problems);
  // Only the first problem is reported. FailHere has already ended the job, so callers just return
  // kFailed.
  if (!problems.empty()) {
    FailHere(problems.front().text + At(recordOffset_));
    return false;
  }
  return true;
}

// For kStopped and kFailed only. ReadRecord has set the error for kFailed, but not for kEnd, so
// callers must deal with kEnd first.
JobReader::Part JobReader::Stopped(Got got) {
  return got == Got::kStopped ? Finish(Part::kStopped) : Part::kFailed;
}

JobReader::Part JobReader::Start() {
  Got got = ReadRecord();
  if (got == Got::kEnd) return Fail(0, "the stream is empty");
  if (got != Got::kRecord) return Stopped(got);
  if (!metstream::IsMagicRecord(record_.data(), record_.size()))
    return Fail(0, "the stream does not begin with the magic record");
  got = ReadRecord();
  if (got == Got::kEnd) return Fail(offset_, "the stream ends before the job header");
  if (got != Got::kRecord) return Stopped(got);
  if (!CheckLayout()) return Part::kFailed;
  const Record r = Current();
  if (r.baseType() != metstream::kMetJobHeader)
    return FailHere("the magic record is not followed by the job header" + At(recordOffset_));
  settings_.header = metstream::RecordAs<metstream::MetJobHeader>(r);
  settings_.jobData.assign(r.bytes + metstream::kJobHeaderFixed, r.bytes + r.length);
  // Set only after both opening records are accepted; from here on Next reads the parts that
  // follow.
  started_ = true;
  return Part::kJobStart;
}

JobReader::Part JobReader::Next() {
  // The final answer is repeated without touching the source again.
  if (finished_) return done_;
  if (!started_) return Start();
  // Only a label makes the loop turn again; any other record returns a part or an error.
  for (;;) {
    const Got got = ReadRecord();
    if (got == Got::kEnd) return Fail(offset_, "the stream ends before the job end record" + At(offset_));
    if (got != Got::kRecord) return Stopped(got);
    if (!CheckLayout()) return Part::kFailed;
    const Record r = Current();
    switch (r.baseType()) {
      case metstream::kMetLabel: continue;  // names the device of a recording
      case metstream::kMetPageSize: return ReadRecording();
      case metstream::kMetPageHeader: return ReadPage();
      case metstream::kMetRawData:
        // Replaces the bytes of the previous raw record, so a caller takes them before calling
        // Next again.
        raw_.assign(r.payload(), r.payload() + r.payloadSize());
        return Part::kRawData;
      case metstream::kMetJobEnd:
        endData_.assign(r.bytes + metstream::kJobEndFixed, r.bytes + r.length);
        return Finish(Part::kJobEnd);
      case metstream::kMetJobHeader: return FailHere("a second job header" + At(recordOffset_));
      default: return FailHere(NameOf(r.baseType()) + " outside a page" + At(recordOffset_));
    }
  }
}

JobReader::Part JobReader::ReadPageAt(uint64_t offset, size_t number) {
  // Lifts an earlier end or failure, so a reader that has finished the job can still fetch pages.
  finished_ = false;
  offset_ = offset;
  const Got got = ReadRecord();
  if (got == Got::kEnd) return Fail(offset, "no page" + At(offset) + ": the stream ends there");
  if (got != Got::kRecord) return Stopped(got);
  if (!CheckLayout()) return Part::kFailed;
  if (Current().baseType() != metstream::kMetPageHeader) return FailHere("no page header" + At(offset));
  // ReadPage counts up before it numbers the page: for number 7, pages_ becomes 6 and the page
  // gets 7.
  pages_ = number > 0 ? number - 1 : 0;
  return ReadPage();
}

// The records of a page or recording up to its closing record `closing`.
JobReader::Part JobReader::ReadRun(RecordRun& run, uint16_t closing, uint64_t start, const char* what) {
  // Emptying the run invalidates views handed out from the previous page or recording, unless that
  // was moved out.
  run.Clear();
  bool pendingPiece = false;
  for (;;) {
    const Got got = ReadRecord();
    if (got == Got::kEnd)
      return Fail(start, std::string("the ") + what + At(start) + " never ends (the stream ends" + At(offset_) + ")");
    if (got != Got::kRecord) return Stopped(got);
    if (!CheckLayout()) return Part::kFailed;
    const Record r = Current();
    const uint16_t t = r.baseType();
    // Tested before the closing record, so a page cannot end in the middle of a bitmap. With a
    // continued bitmap, a continued piece and a last piece, pendingPiece goes true, true, false.
    if (pendingPiece && t != metstream::kMetBitmapMore)
      return FailHere("a continued bitmap is not followed by its next piece" + At(recordOffset_));
    if (t == metstream::kMetBitmapMore && !pendingPiece)
      return FailHere("MetBitmapMore without a continued bitmap before it" + At(recordOffset_));
    pendingPiece = (t == metstream::kMetBitmap || t == metstream::kMetBitmapMore) && r.continued();
    if (t == closing) {
      // The closing record is not added to the run. It stays in record_, where ReadPage picks up
      // the page end through Current.
      run.Seal();
      return Part::kPage;  // the caller answers what it read
    }
    // The right closing record has returned above, so a page end or recording end that gets here
    // belongs to the other kind, such as a kMetEnd inside a page.
    switch (t) {
      case metstream::kMetJobHeader:
      case metstream::kMetJobEnd:
      case metstream::kMetPageHeader:
      case metstream::kMetPageEnd:
      case metstream::kMetPageSize:
      case metstream::kMetEnd:
      case metstream::kMetLabel:
        return FailHere(NameOf(t) + " inside the " + what + At(start) + " (" + At(recordOffset_).substr(1) + ")");
      case metstream::kMetOverlayRef:
        // Only pages may place recordings. A recording cannot refer to another, so drawing one
        // never has to follow a chain or a loop.
        if (closing != metstream::kMetPageEnd)
          return FailHere("overlay reference inside the " + std::string(what) + At(start));
        break;
      default: break;
    }
    // The bytes are copied because the next ReadRecord reuses record_.
    run.Add(r.bytes, r.length, recordOffset_);
  }
}

// Expects the page header as the current record. Header and page data are copied before ReadRun,
// which overwrites the buffer `r` points into; `r` must not be used after that call.
JobReader::Part JobReader::ReadPage() {
  const Record r = Current();
  page_.offset = recordOffset_;
  page_.number = ++pages_;
  page_.header = metstream::RecordAs<metstream::MetPageHeader>(r);
  page_.pageData.assign(r.bytes + metstream::kPageHeaderFixed, r.bytes + r.length);
  const Part part = ReadRun(page_.run, metstream::kMetPageEnd, page_.offset, "page");
  if (part != Part::kPage) return part;
  page_.end = metstream::RecordAs<metstream::MetPageEnd>(Current());
  return Part::kPage;
}

// Works as ReadPage does, with the page size record as the opening one. ReadRun answers kPage for
// any run that closed properly, so that is turned into kRecording here; failures and stops pass
// through unchanged.
JobReader::Part JobReader::ReadRecording() {
  recording_.offset = recordOffset_;
  recording_.size = metstream::RecordAs<metstream::MetPageSize>(Current());
  const Part part = ReadRun(recording_.run, metstream::kMetEnd, recording_.offset, "recording");
  return part == Part::kPage ? Part::kRecording : part;
}

}  // namespace ime
