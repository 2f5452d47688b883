// The processing stage of a scan: raw lines (or bands of turned rows) taken
// into a work block of up to 8 MB a round, then the sharpness filter over
// them, the lookup tables and the hue routine (colour and gray) or the
// inversion (black and white, so that a set bit is white). With the
// filter on, the last line of a round waits for the next round, so that
// it is filtered with the line below it. Lines taken out as they stand
// (ProcessInto) are filtered on the way out instead, from the unfiltered
// lines of the block into the caller's, so that each is written once.
#pragma once

#include <memory>
#include <vector>

#include "image_rotation.h"
#include "scan_session.h"
#include "sharpen_lines.h"
#include "win/memory.h"

// Reads the raw image of the scan whose window is set (raw_scan.h), checks
// the status after it, and turns it when the rotation setting asks it
// (final scans only); the geometry turns with it.
ScanResult ReadRawImage(int kind, std::unique_ptr<ImageRotation>& rotation);

class ProcessedLines {
 public:
  ProcessedLines() = default;
  ~ProcessedLines();
  ProcessedLines(const ProcessedLines&) = delete;
  ProcessedLines& operator=(const ProcessedLines&) = delete;

  // Takes the geometry's lines from the raw file or from `rotation` (the
  // image part of each turned line from `imagePixels` on). kNoMemory
  // without a work block. With `out`, the lines are taken out through
  // ProcessInto only.
  ScanResult Start(int kind, const ImageRotation* rotation, DWORD imagePixels, bool out = false);

  // With no line ready, processes the next round of at most `wanted` lines
  // (at least one while lines remain).
  ScanResult Fill(DWORD wanted);
  DWORD Ready() const { return ready_ - position_; }
  BYTE* Line(DWORD i) const { return block_ + static_cast<size_t>(context_ + position_ + i) * lineBytes_; }
  void Consume(DWORD n);
  // Lines one round can hold.
  DWORD Capacity() const { return capacity_; }

  // Copies the next `n` ready lines to `out` in `parts` (parallel_parts.h)
  // and consumes them; lines still to be filtered are filtered and
  // adjusted on the way.
  void ProcessInto(BYTE* out, DWORD n, unsigned parts);

 private:
  HGLOBAL work_ = nullptr;
  BYTE* block_ = nullptr;
  int kind_ = 0;
  DWORD lineBytes_ = 0, capacity_ = 0;
  const ImageRotation* rotation_ = nullptr;
  DWORD turnedRead_ = 0;
  DWORD ready_ = 0, position_ = 0, held_ = 0;
  // Filtering on the way out: the block's lines stay unfiltered, and the
  // last one taken out stays before the next round's as the line above
  // (context_ 1 once there is one).
  bool filterOut_ = false;
  DWORD context_ = 0;
  void AdjustLines(BYTE* lines, unsigned count) const;
  std::unique_ptr<LineSharpener> sharpener_;
  std::vector<BYTE> planes_;
};
