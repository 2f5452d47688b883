// The file under a TIFF that the transfer writes: libtiff's writes go to a
// thread of their own, so the file system's copying runs while the next
// image lines are processed. Strip data is written from the blocks this
// output lends (no copy; a block is lent again once its bytes are in the
// file), the few other bytes libtiff writes (header, directory) are
// copied. Runs of writes that follow one another in the file go to the
// file system as one call. Every wait is bounded; the writer is joined at
// Close, or left with everything it uses when it does not end.
#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include <tiffio.h>

#include "win/types.h"

class TiffOutput {
 public:
  // Writes to `fd`, which it closes.
  explicit TiffOutput(int fd);
  ~TiffOutput();
  TiffOutput(const TiffOutput&) = delete;
  TiffOutput& operator=(const TiffOutput&) = delete;

  // libtiff over this output (closing it closes the output); null when the
  // writer cannot be started.
  TIFF* Open(const char* name, TIFFOpenOptions* options);

  // The blocks strips are written from, made before the first is lent.
  void MakeBlocks(size_t bytes, unsigned count);

  // A free block to fill with strips, null when none comes free in time
  // or a write failed.
  BYTE* Lend();
  // Queues what libtiff wrote since the last hand-over, the strips of the
  // block lent last among it; the block is lent again once they are in the
  // file.
  void HandOver();

  // Every queued write made and the writer ended; false when a write
  // failed (or the writer did not end in time).
  bool Close();

 private:
  struct Shared;
  static tmsize_t Read(thandle_t, void*, tmsize_t);
  static tmsize_t Write(thandle_t, void*, tmsize_t);
  static toff_t Seek(thandle_t, toff_t, int);
  static int CloseProc(thandle_t);
  static toff_t Size(thandle_t);
  static int Map(thandle_t, void**, toff_t*);
  static void Unmap(thandle_t, void*, toff_t);

  std::shared_ptr<Shared> shared_;
  std::thread writer_;
  bool started_ = false, closed_ = false, ok_ = true;
};
