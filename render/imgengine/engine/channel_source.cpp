// Reading the metafile while the driver writes it.
#include "channel_source.h"

#include "win/errors.h"
#include "win/files.h"

namespace ime {

namespace {

constexpr DWORD kEndLook = 20;    // ms between looks at a file whose end is due
constexpr DWORD kStopLook = 1000; // ms between looks at the stop flag otherwise

}  // namespace

void ChannelSource::Take() {
  const ChannelNews news = TakeNews(channel_);
  pagesPosted_ += static_cast<DWORD>(news.items.size());
  if (news.final && !final_) {
    final_ = true;
    finalLength_ = news.finalValue;
  }
  stop_ = stop_ || news.stop;
}

bool ChannelSource::Stopped() {
  Take();
  return stop_;
}

StreamSource::Read ChannelSource::ReadAt(uint64_t offset, void* out, size_t size) {
  Take();
  if (stop_) return Read::kNotYet;
  if (final_ && (offset > finalLength_ || size > finalLength_ - offset)) return Read::kBeyondEnd;
  DWORD high = 0;
  SetLastError(NO_ERROR);
  const DWORD low = GetFileSize(file_, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return Read::kFailed;
  const uint64_t fileSize = (static_cast<uint64_t>(high) << 32) | low;
  if (offset > fileSize || size > fileSize - offset) return Read::kNotYet;
  LONG offsetHigh = static_cast<LONG>(offset >> 32);
  SetLastError(NO_ERROR);
  if (SetFilePointer(file_, static_cast<LONG>(offset & 0xFFFFFFFF), &offsetHigh, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR)
    return Read::kFailed;
  for (size_t done = 0; done < size;) {
    DWORD read = 0;
    const DWORD want = static_cast<DWORD>(size - done < 0x40000000 ? size - done : 0x40000000);
    if (!ReadFile(file_, static_cast<BYTE*>(out) + done, want, &read, nullptr) || read == 0) return Read::kFailed;
    done += read;
  }
  waitedForEnd_ = 0;
  return Read::kDone;
}

bool ChannelSource::WaitForMore() {
  if (stop_) return false;
  if (final_) {
    // All is posted: the rest is being written now, or never will be.
    if (waitedForEnd_ >= kStreamEndWait) {
      endMissing_ = true;
      return false;
    }
    WaitForSingleObject(channel_->work, kEndLook);
    waitedForEnd_ += kEndLook;
    return !Stopped();
  }
  WaitForSingleObject(channel_->work, kStopLook);
  return true;
}

}  // namespace ime
