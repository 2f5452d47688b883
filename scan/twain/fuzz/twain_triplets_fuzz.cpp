// Fuzz target: DS_Entry with any sequence of triplets, each with a hostile
// TW_ structure: the record's bytes from the input, in a block of exactly
// its size (or none), with capability containers and transfer buffers of
// any contents and size (a MSG_PROCESSEVENT always gets an event, whatever
// its DG and DAT). Handles are heap blocks, as the Linux source manager's
// convention has them; files named for a file transfer lie in the private
// root. The scanner is the simulator. Whatever the application passes, the
// source reads and writes only the records and blocks it was given, and
// every call answers a TWAIN return code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "twain_host.h"
#include "win/scansim.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  void Fill(void* to, size_t n) {
    auto* out = static_cast<uint8_t*>(to);
    for (size_t i = 0; i < n; ++i) out[i] = Byte();
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

struct Triplet {
  TW_UINT32 dg;
  TW_UINT16 dat;
  size_t recordSize;
};

// The data argument types of TWAIN 1.9 with the size of their records.
const Triplet kTriplets[] = {
    {DG_CONTROL, DAT_NULL, 0},
    {DG_CONTROL, DAT_CAPABILITY, sizeof(TW_CAPABILITY)},
    {DG_CONTROL, DAT_EVENT, sizeof(TW_EVENT)},
    {DG_CONTROL, DAT_IDENTITY, sizeof(TW_IDENTITY)},
    {DG_CONTROL, DAT_PARENT, sizeof(TW_HANDLE)},
    {DG_CONTROL, DAT_PENDINGXFERS, sizeof(TW_PENDINGXFERS)},
    {DG_CONTROL, DAT_SETUPMEMXFER, sizeof(TW_SETUPMEMXFER)},
    {DG_CONTROL, DAT_SETUPFILEXFER, sizeof(TW_SETUPFILEXFER)},
    {DG_CONTROL, DAT_STATUS, sizeof(TW_STATUS)},
    {DG_CONTROL, DAT_USERINTERFACE, sizeof(TW_USERINTERFACE)},
    {DG_CONTROL, DAT_XFERGROUP, sizeof(TW_UINT32)},
    {DG_IMAGE, DAT_IMAGEINFO, sizeof(TW_IMAGEINFO)},
    {DG_IMAGE, DAT_IMAGELAYOUT, sizeof(TW_IMAGELAYOUT)},
    {DG_IMAGE, DAT_IMAGEMEMXFER, sizeof(TW_IMAGEMEMXFER)},
    {DG_IMAGE, DAT_IMAGENATIVEXFER, sizeof(TW_HANDLE)},
    {DG_IMAGE, DAT_IMAGEFILEXFER, 0},
};

const TW_UINT16 kMessages[] = {MSG_GET,      MSG_GETCURRENT, MSG_GETDEFAULT,  MSG_GETFIRST,  MSG_GETNEXT,
                               MSG_SET,      MSG_RESET,      MSG_QUERYSUPPORT, MSG_XFERREADY, MSG_CLOSEDSREQ,
                               MSG_OPENDS,   MSG_CLOSEDS,    MSG_USERSELECT,  MSG_DISABLEDS, MSG_ENABLEDS,
                               MSG_ENABLEDSUIONLY, MSG_PROCESSEVENT, MSG_ENDXFER, MSG_NULL};

// What one call passes besides its record, freed after the call.
struct Owned {
  void* container = nullptr;
  std::vector<uint8_t> buffer;
  void* memoryHandle = nullptr;
};

// A heap block of `size` bytes (at least one) filled from the input.
void* HeapBlock(Input& in, size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) std::abort();
  in.Fill(block, size);
  return block;
}

// A container: null, or a heap block of any size and contents.
void* Container(Input& in) {
  const uint8_t kind = in.Byte();
  if (kind % 4 == 0) return nullptr;
  return HeapBlock(in, in.Byte() % 64 + (kind % 4 == 3 ? in.Word() % 2048 : 0));
}

// A file transfer's file: one of a few names in the private root (the
// source makes the file the application names, wherever it is).
void NameFileInRoot(Input& in, TW_SETUPFILEXFER& setup) {
  std::snprintf(setup.FileName, sizeof setup.FileName, "%s/transfer-%u", fuzz::MakeRoot().c_str(), in.Byte() % 4);
}

// Fills the record of `dat` from the input; pointers and handles in it are
// made from the input too, each pointing at memory of the size it claims.
void FillRecord(Input& in, TW_UINT16 dat, uint8_t* record, size_t size, Owned& owned) {
  in.Fill(record, size);
  switch (dat) {
    case DAT_CAPABILITY: {
      auto* cap = reinterpret_cast<TW_CAPABILITY*>(record);
      cap->hContainer = owned.container = Container(in);
      break;
    }
    case DAT_EVENT: {
      // The event is a message of the window system, of any contents.
      auto* event = reinterpret_cast<TW_EVENT*>(record);
      owned.buffer.resize(in.Byte() % 8 ? sizeof(MSG) : 0);
      in.Fill(owned.buffer.data(), owned.buffer.size());
      event->pEvent = owned.buffer.empty() ? nullptr : owned.buffer.data();
      break;
    }
    case DAT_USERINTERFACE: {
      // The parent: none, or a number that may or may not be a window.
      auto* ui = reinterpret_cast<TW_USERINTERFACE*>(record);
      ui->hParent = in.Byte() % 2 ? reinterpret_cast<TW_HANDLE>(static_cast<uintptr_t>(in.Word())) : nullptr;
      break;
    }
    case DAT_SETUPFILEXFER:
      NameFileInRoot(in, *reinterpret_cast<TW_SETUPFILEXFER*>(record));
      break;
    case DAT_PARENT:
    case DAT_IMAGENATIVEXFER:
      std::memset(record, 0, size);
      break;
    case DAT_IMAGEMEMXFER: {
      auto* memory = reinterpret_cast<TW_IMAGEMEMXFER*>(record);
      const TW_UINT32 length = in.Word();
      memory->Memory.Length = length;
      if (memory->Memory.Flags & 0x10) {  // a handle
        memory->Memory.TheMem = owned.memoryHandle = std::malloc(length ? length : 1);
      } else {
        owned.buffer.resize(length);
        memory->Memory.TheMem = length ? owned.buffer.data() : nullptr;
      }
      break;
    }
  }
}

// Frees what the call left to the application.
void Release(TW_UINT16 dat, TW_UINT16 rc, uint8_t* record, Owned& owned) {
  if (dat == DAT_CAPABILITY) {
    void* answered = reinterpret_cast<TW_CAPABILITY*>(record)->hContainer;
    if (answered != owned.container) std::free(answered);
  }
  if (dat == DAT_IMAGENATIVEXFER && rc == TWRC_XFERDONE) std::free(*reinterpret_cast<TW_HANDLE*>(record));
  std::free(owned.container);
  std::free(owned.memoryHandle);
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The last return code TWAIN 1.9 defines (TWRC_ENDOFLIST).
constexpr TW_UINT16 kLastReturnCode = 7;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  twainhost::Start();
  mfp::usb::AttachDevice(0, std::make_shared<mfp::usb::ScannerSimulator>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  // Most sessions begin open, as an application's would.
  if (in.Byte() % 4 != 0) twainhost::OpenSource();
  for (int calls = 0; calls < 32 && !in.Empty(); ++calls) {
    const uint8_t pick = in.Byte();
    const Triplet& t = kTriplets[pick % (sizeof kTriplets / sizeof kTriplets[0])];
    const uint8_t m = in.Byte();
    const TW_UINT16 msg = m < 0xF0 ? kMessages[m % (sizeof kMessages / sizeof kMessages[0])] : in.Word();
    const TW_UINT32 dg = pick & 0x80 ? in.Word() : t.dg;
    const TW_UINT16 dat = pick & 0x40 ? in.Word() : t.dat;
    // The record of the type the call names (TWAIN records carry no size:
    // one of another type is the application's own fault); with
    // MSG_PROCESSEVENT it is an event whatever the call names.
    static const Triplet kEvent = {DG_CONTROL, DAT_EVENT, sizeof(TW_EVENT)};
    const Triplet& r = msg == MSG_PROCESSEVENT ? kEvent : t;
    const bool named = msg == MSG_PROCESSEVENT || dat == t.dat;
    Owned owned;
    std::unique_ptr<uint8_t[]> record;
    if (r.recordSize != 0 && named && in.Byte() % 8 != 0) {
      record.reset(new uint8_t[r.recordSize]);
      FillRecord(in, r.dat, record.get(), r.recordSize, owned);
    }
    if (dat == DAT_IMAGEFILEXFER) {
      // Never the default file, which is named relative to the current folder.
      TW_SETUPFILEXFER setup{};
      setup.Format = in.Byte() % 4 == 0 ? TWFF_BMP : TWFF_TIFF;
      NameFileInRoot(in, setup);
      twainhost::Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup);
    }
    const TW_UINT16 rc = twainhost::Call(dg, dat, msg, record.get());
    Check(rc <= kLastReturnCode);
    if (record) Release(r.dat, rc, record.get(), owned);
  }
  twainhost::CloseSource();
  return 0;
}
