// The job's metafile as the channel tells the engine about it: a part of
// the file is read once the caller has posted that it is there, or once it
// has been written (the driver flushes before it posts), and never past
// the length the document end gave.
#pragma once

#include <cstdint>

#include "imgengine/ime.h"
#include "stream_source.h"

namespace ime {

// How long the engine waits for the end of a document whose length has
// been posted to be written (the driver writes the job end record right
// after it says how long the stream is).
constexpr DWORD kStreamEndWait = 30000;

class ChannelSource : public StreamSource {
 public:
  ChannelSource(HANDLE file, RenderChannel* channel) : file_(file), channel_(channel) {}

  Read ReadAt(uint64_t offset, void* out, size_t size) override;
  bool WaitForMore() override;

  // Takes what was posted; true once the job is to stop.
  bool Stopped();
  // The stream never reached the length its end gave (WaitForMore gave up).
  bool endMissing() const { return endMissing_; }
  uint64_t finalLength() const { return finalLength_; }
  DWORD pagesPosted() const { return pagesPosted_; }

 private:
  void Take();
  HANDLE file_;
  RenderChannel* channel_;
  bool final_ = false, stop_ = false, endMissing_ = false;
  uint64_t finalLength_ = 0;
  DWORD pagesPosted_ = 0;
  DWORD waitedForEnd_ = 0;
};

}  // namespace ime
