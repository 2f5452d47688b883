// libtiff's file procedures over a writer thread.
#include "tiff_output.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "source_trace.h"

namespace {

// The longest a block may take to come free, or the writer to end: it only
// hands memory to the file system, so a working writer never takes it.
constexpr std::chrono::milliseconds kWaitLimit(60000);

// One write libtiff made: `size` bytes at `offset`, from a lent block or
// from a copy of its own.
struct Piece {
  unsigned long long offset = 0;
  const BYTE* data = nullptr;
  size_t size = 0;
  std::vector<BYTE> copy;
  const BYTE* Bytes() const { return copy.empty() ? data : copy.data(); }
};

struct Batch {
  std::vector<Piece> pieces;
  int block = -1;  // the block it frees once written
};

}  // namespace

struct TiffOutput::Shared {
  int fd = -1;
  std::vector<std::vector<BYTE>> blocks;
  std::mutex mutex;
  std::condition_variable changed;
  // Under the mutex:
  std::vector<bool> busy;  // lent or queued
  std::deque<Batch> queue;
  bool writing = false;  // the writer holds a batch
  bool stop = false, ended = false, failed = false;
  // The libtiff side's own (its procedures run on one thread):
  std::vector<Piece> pending;
  int lent = -1;
  unsigned long long position = 0, end = 0;

  ~Shared() {
    if (fd >= 0) close(fd);
  }

  // Writes `pieces` that follow one another in the file with as few calls
  // as there are runs; false on a failed write.
  bool WriteRuns(const std::vector<Piece>& pieces) {
    std::vector<iovec> io;
    for (size_t i = 0; i < pieces.size();) {
      const unsigned long long start = pieces[i].offset;
      unsigned long long next = start;
      io.clear();
      for (; i < pieces.size() && pieces[i].offset == next && io.size() < IOV_MAX; ++i) {
        io.push_back({const_cast<BYTE*>(pieces[i].Bytes()), pieces[i].size});
        next += pieces[i].size;
      }
      if (!WriteAll(io, start)) return false;
    }
    return true;
  }

  bool WriteAll(std::vector<iovec>& io, unsigned long long offset) {
    size_t first = 0;
    while (first < io.size()) {
      const ssize_t n = pwritev(fd, io.data() + first, static_cast<int>(std::min<size_t>(io.size() - first, IOV_MAX)),
                                static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        SourceTrace("TIFF file write failed (errno %d)", n < 0 ? errno : ENOSPC);
        return false;
      }
      offset += static_cast<unsigned long long>(n);
      for (size_t left = static_cast<size_t>(n); left > 0 && first < io.size();) {
        const size_t step = std::min(left, io[first].iov_len);
        io[first].iov_base = static_cast<BYTE*>(io[first].iov_base) + step;
        io[first].iov_len -= step;
        left -= step;
        if (io[first].iov_len == 0) ++first;
      }
    }
    return true;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || !queue.empty(); });
      if (queue.empty()) break;
      Batch batch = std::move(queue.front());
      queue.pop_front();
      writing = true;
      const bool skip = failed;
      lock.unlock();
      const bool written = skip || WriteRuns(batch.pieces);
      lock.lock();
      writing = false;
      if (!written) failed = true;
      if (batch.block >= 0) busy[batch.block] = false;
      changed.notify_all();
    }
    ended = true;
    changed.notify_all();
  }

  // Queues the pending writes, freeing `block` after them.
  void Queue(int block) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back(Batch{std::move(pending), block});
    pending.clear();
    changed.notify_all();
  }

  bool Failed() {
    std::lock_guard<std::mutex> lock(mutex);
    return failed;
  }
};

TiffOutput::TiffOutput(int fd) : shared_(std::make_shared<Shared>()) { shared_->fd = fd; }

void TiffOutput::MakeBlocks(size_t bytes, unsigned count) {
  Shared& s = *shared_;
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.blocks.empty()) return;
  s.blocks.assign(count, std::vector<BYTE>(bytes));
  s.busy.assign(count, false);
}

TiffOutput::~TiffOutput() { Close(); }

TIFF* TiffOutput::Open(const char* name, TIFFOpenOptions* options) {
  if (!started_) {
    try {
      writer_ = std::thread([shared = shared_] { shared->Run(); });
      started_ = true;
    } catch (const std::system_error&) {
      return nullptr;
    }
  }
  return TIFFClientOpenExt(name, "w", this, Read, Write, Seek, CloseProc, Size, Map, Unmap, options);
}

BYTE* TiffOutput::Lend() {
  Shared& s = *shared_;
  if (s.lent >= 0) HandOver();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.blocks.empty()) return nullptr;
  auto freeBlock = [&] { return std::find(s.busy.begin(), s.busy.end(), false); };
  if (!s.changed.wait_for(lock, kWaitLimit, [&] { return s.failed || freeBlock() != s.busy.end(); }) || s.failed)
    return nullptr;
  const auto at = freeBlock();
  *at = true;
  s.lent = static_cast<int>(at - s.busy.begin());
  return s.blocks[s.lent].data();
}

void TiffOutput::HandOver() {
  shared_->Queue(shared_->lent);
  shared_->lent = -1;
}

bool TiffOutput::Close() {
  if (closed_ || !started_) return ok_ && started_;
  closed_ = true;
  Shared& s = *shared_;
  s.Queue(s.lent);
  s.lent = -1;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.stop = true;
  s.changed.notify_all();
  // The writer ends once the queue is empty. One that does not in time
  // keeps the shared state (blocks, descriptor) alive: leaving them to it
  // is safe, freeing them under it is not.
  const bool ended = s.changed.wait_for(lock, kWaitLimit, [&] { return s.ended; });
  ok_ = ended && !s.failed;
  lock.unlock();
  if (ended) {
    writer_.join();
  } else {
    SourceTrace("the TIFF file writer did not end; its blocks are left to it");
    writer_.detach();
  }
  return ok_;
}

tmsize_t TiffOutput::Write(thandle_t handle, void* data, tmsize_t size) {
  TiffOutput& out = *static_cast<TiffOutput*>(handle);
  Shared& s = *out.shared_;
  if (size < 0 || out.closed_ || s.Failed()) return -1;
  Piece piece;
  piece.offset = s.position;
  piece.size = static_cast<size_t>(size);
  const BYTE* bytes = static_cast<const BYTE*>(data);
  const BYTE* block = s.lent >= 0 ? s.blocks[s.lent].data() : nullptr;
  if (block && bytes >= block && bytes + piece.size <= block + s.blocks[s.lent].size())
    piece.data = bytes;
  else
    piece.copy.assign(bytes, bytes + piece.size);
  s.pending.push_back(std::move(piece));
  s.position += static_cast<unsigned long long>(size);
  s.end = std::max(s.end, s.position);
  return size;
}

tmsize_t TiffOutput::Read(thandle_t handle, void* data, tmsize_t size) {
  // libtiff reads nothing back of a file it writes anew; should it, the
  // bytes are read once every write before is made.
  TiffOutput& out = *static_cast<TiffOutput*>(handle);
  Shared& s = *out.shared_;
  if (size < 0 || out.closed_) return -1;
  s.Queue(-1);
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.changed.wait_for(lock, kWaitLimit, [&] { return s.queue.empty() && !s.writing; }) || s.failed) return -1;
  lock.unlock();
  const ssize_t n = pread(s.fd, data, static_cast<size_t>(size), static_cast<off_t>(s.position));
  if (n > 0) s.position += static_cast<unsigned long long>(n);
  return n;
}

toff_t TiffOutput::Seek(thandle_t handle, toff_t offset, int whence) {
  Shared& s = *static_cast<TiffOutput*>(handle)->shared_;
  const unsigned long long base = whence == SEEK_CUR ? s.position : whence == SEEK_END ? s.end : 0;
  s.position = base + offset;
  return s.position;
}

int TiffOutput::CloseProc(thandle_t handle) { return static_cast<TiffOutput*>(handle)->Close() ? 0 : -1; }

toff_t TiffOutput::Size(thandle_t handle) { return static_cast<TiffOutput*>(handle)->shared_->end; }

int TiffOutput::Map(thandle_t, void**, toff_t*) { return 0; }

void TiffOutput::Unmap(thandle_t, void*, toff_t) {}
