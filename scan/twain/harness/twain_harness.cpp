// The source-manager harness.
#include "twain_harness.h"

#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace mfp::twain {
namespace {

// Every harness is an application of its own with a source of its own, as
// a source manager numbers them.
TW_UINT32 g_nextId = 1;

// The harnesses alive in the process, so that DSM_Entry finds the one the
// callback belongs to.
std::mutex g_mutex;
// The harnesses and the recorded boxes are read and changed under g_mutex, since DSM_Entry and
// MessageBoxA reach them from calls the source makes.
std::vector<SourceManagerHarness*> g_harnesses;
std::vector<RecordedBox> g_boxes;

// The field must hold at least 34 bytes. Zeroing it first and copying at most 33 characters leaves
// a terminator even after a text that is cut.
void SetText(char* field, const char* text) {
  std::memset(field, 0, 34);
  std::strncpy(field, text, 33);
}

const char* TypeName(TW_UINT16 type) {
  switch (type) {
    case TWTY_INT8: return "I8";
    case TWTY_INT16: return "I16";
    case TWTY_INT32: return "I32";
    case TWTY_UINT8: return "U8";
    case TWTY_UINT16: return "U16";
    case TWTY_UINT32: return "U32";
    case TWTY_BOOL: return "B";
    case TWTY_FIX32: return "F";
    default: return "T?";
  }
}

// Little-endian, byte by byte, so p needs no alignment. The top byte is widened to unsigned before
// its shift, because a value of 128 or more shifted by 24 does not fit in an int.
TW_UINT32 Get32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<TW_UINT32>(p[3]) << 24; }

// One item as text, read by its type's size.
std::string ItemText(TW_UINT16 type, const BYTE* p) {
  switch (type) {
    case TWTY_INT8: return std::to_string(static_cast<signed char>(p[0]));
    case TWTY_UINT8: return std::to_string(p[0]);
    case TWTY_INT16: return std::to_string(static_cast<int16_t>(p[0] | p[1] << 8));
    case TWTY_UINT16:
    case TWTY_BOOL: return std::to_string(p[0] | p[1] << 8);
    case TWTY_INT32: return std::to_string(static_cast<int32_t>(Get32(p)));
    case TWTY_UINT32: return std::to_string(Get32(p));
    // A fixed-point number is a signed whole part followed by an unsigned count of 65536ths. Bytes
    // 01 00 00 80 give "1:32768", which is 1.5; minus one half reads "-1:32768", as the fraction
    // is added to the whole part.
    case TWTY_FIX32: {
      const int whole = static_cast<int16_t>(p[0] | p[1] << 8);
      const int frac = p[2] | p[3] << 8;
      return frac ? std::to_string(whole) + ":" + std::to_string(frac) : std::to_string(whole);
    }
    default: return "?";
  }
}

// Bytes a container of this header declares, 0 when the header is cut.
size_t DeclaredBytes(TW_UINT16 conType, const BYTE* p, size_t available) {
  // A count that lies past the available bytes is taken as 0 and not read. The fixed header size
  // is still returned, which is then larger than what is available, so the callers' comparison
  // refuses the container.
  auto count = [&](size_t at) { return available >= at + 4 ? Get32(p + at) : 0; };
  const size_t item = available >= 2 ? ItemSize(p[0] | p[1] << 8) : 0;
  switch (conType) {
    case TWON_ONEVALUE: return sizeof(TW_ONEVALUE);
    case TWON_RANGE: return sizeof(TW_RANGE);
    // Items follow a 14-byte header: type, count, current index and default index. Three U16 items
    // make 14 + 2 * 3 = 20 bytes. An array has only type and count ahead of its items, hence 6.
    case TWON_ENUMERATION: return available >= 14 ? 14 + item * count(2) : 14;
    case TWON_ARRAY: return available >= 6 ? 6 + item * count(2) : 6;
    default: return 0;
  }
}

}  // namespace

SourceManagerHarness::SourceManagerHarness(std::string sourcePath)
    : path_(sourcePath.empty() ? BuiltSourcePath() : std::move(sourcePath)) {
  std::memset(&application_, 0, sizeof application_);
  std::memset(&source_, 0, sizeof source_);
  // One lock covers both numbers and the registration, so harnesses made on several threads get
  // separate ids. The first harness takes 1 for the application and 2 for its source, the next one
  // 3 and 4.
  std::lock_guard<std::mutex> lock(g_mutex);
  g_harnesses.push_back(this);
  application_.Id = g_nextId++;
  sourceId_ = g_nextId++;
  application_.Version.MajorNum = 1;
  application_.Version.Language = TWLG_USA;
  application_.Version.Country = TWCY_USA;
  SetText(application_.Version.Info, "harness");
  application_.ProtocolMajor = 1;
  application_.ProtocolMinor = 9;
  application_.SupportedGroups = DG_CONTROL | DG_IMAGE;
  SetText(application_.Manufacturer, "mfphost");
  SetText(application_.ProductFamily, "tests");
  SetText(application_.ProductName, "twainharness");
}

// Walks the session back before the library goes: disable, then close, then unload. The harness
// stays registered meanwhile, so callbacks made during these calls still find it. The lock is
// taken only afterwards, because DSM_Entry and MessageBoxA take the same non-recursive mutex and
// would block.
SourceManagerHarness::~SourceManagerHarness() {
  if (Loaded() && state_ >= 4) {
    if (state_ >= 5) DisableSource();
    CloseSource();
  }
  Unload();
  std::lock_guard<std::mutex> lock(g_mutex);
  std::erase(g_harnesses, this);
}

std::string SourceManagerHarness::BuiltSourcePath() {
  if (const char* build = getenv("MFP_BUILD_DIR")) return std::string(build) + "/lib/scansrc.so";
  Dl_info info;
  // Finds the binary that holds this very function, so the source is looked for beside it and not
  // in the current folder.
  if (dladdr(reinterpret_cast<void*>(&TakeMessageBoxes), &info) && info.dli_fname) {
    std::string self = info.dli_fname;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the folder becomes empty and
    // the names stay bare.
    const std::string dir = self.substr(0, self.rfind('/') + 1);
    const std::string built = dir + "scansrc.so", installed = dir + "twain/scansrc/scansrc.ds";
    // The installed source is chosen only when it exists and the built one does not. With neither
    // present the built path is returned, and Load then reports the failure for that path.
    return access(built.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0 ? installed : built;
  }
  return "scansrc.so";
}

// A folder that cannot be opened gives an empty list instead of an exception. The name needs ".ds"
// anywhere in it, not just at its end. The result is sorted because directory order is
// unspecified.
std::vector<std::string> SourceManagerHarness::FindSources(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().filename().string().find(".ds") != std::string::npos)
      found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Repeated calls keep the library already open. After success both library_ and entry_ are set;
// after failure neither is, and loadError_ holds the reason.
bool SourceManagerHarness::Load() {
  if (library_) return true;
  // As the Linux manager loads a source.
  library_ = dlopen(path_.c_str(), RTLD_LAZY);
  if (!library_) {
    loadError_ = dlerror();
    return false;
  }
  entry_ = reinterpret_cast<DSENTRYPROC>(dlsym(library_, "DS_Entry"));
  if (!entry_) {
    loadError_ = "no DS_Entry in " + path_;
    Unload();
    return false;
  }
  return true;
}

// Clearing entry_ matters as much as closing: CallFrom tests it, and a stale pointer would lead
// into code that may be unmapped.
void SourceManagerHarness::Unload() {
  if (library_) dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
}

TW_UINT16 SourceManagerHarness::Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return CallFrom(&application_, dg, dat, msg, data);
}

TW_UINT16 SourceManagerHarness::CallFrom(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                         TW_MEMREF data) {
  // Loads on demand, so a call made after CloseSource brings the library back. A failed load
  // answers like a failing source; loadError_ tells the two apart.
  if (!entry_ && !Load()) return TWRC_FAILURE;
  return entry_(origin, dg, dat, msg, data);
}

// Asks for the identity and leaves the library as it was found, loaded or not, whatever the
// answer. Breaches are recorded but do not change the return code.
TW_UINT16 SourceManagerHarness::QueryIdentity(TW_IDENTITY& out) {
  const bool wasLoaded = Loaded();
  if (!Load()) return TWRC_FAILURE;
  std::memset(&out, 0, sizeof out);
  out.Id = sourceId_;
  TW_UINT16 rc = Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &out);
  if (rc == TWRC_SUCCESS) {
    // What the Linux manager requires to keep a source in its list.
    if ((out.SupportedGroups & (DG_CONTROL | DG_IMAGE)) != (DG_CONTROL | DG_IMAGE))
      Violation("identity without DG_CONTROL and DG_IMAGE");
    if (out.ProtocolMajor < 1 || out.ProtocolMajor > 2) Violation("identity with an unknown protocol");
    if (!std::memchr(out.ProductName, 0, sizeof out.ProductName)) Violation("unterminated ProductName");
    source_ = out;
    // The harness's own number is put back, whatever the source wrote into Id, since Receive
    // compares callbacks with source_.Id.
    source_.Id = sourceId_;
    identityKnown_ = true;
  }
  if (!wasLoaded) Unload();
  return rc;
}

TW_UINT16 SourceManagerHarness::OpenSource() {
  if (!identityKnown_) {
    TW_IDENTITY id;
    TW_UINT16 rc = QueryIdentity(id);
    if (rc != TWRC_SUCCESS) return rc;
  }
  if (!Load()) return TWRC_FAILURE;
  // The source gets a copy, so a refused open leaves the known identity untouched.
  TW_IDENTITY assigned = source_;
  TW_UINT16 rc = Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned);
  if (rc == TWRC_SUCCESS) {
    if (state_ != 3) Violation("MSG_OPENDS succeeded in state " + std::to_string(state_));
    source_ = assigned;
    state_ = 4;
  }
  return rc;
}

TW_UINT16 SourceManagerHarness::EnableSource(bool showUI, TW_HANDLE parent) {
  TW_USERINTERFACE ui = {static_cast<TW_BOOL>(showUI), 0, parent};
  const int before = state_;
  // While this is set, Receive accepts callbacks although state_ is still 4, because a source may
  // announce its image before MSG_ENABLEDS returns.
  enabling_ = true;
  TW_UINT16 rc = Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
  enabling_ = false;
  if (rc == TWRC_SUCCESS) {
    if (before != 4) Violation("MSG_ENABLEDS succeeded in state " + std::to_string(before));
    // Only raises the state. If MSG_XFERREADY arrived inside the call, Receive has already moved 4
    // to 6, and setting 5 here would lose the announced transfer.
    if (state_ < 5) state_ = 5;
  } else if (state_ != before) {
    Violation("a failed MSG_ENABLEDS announced a transfer");
  }
  return rc;
}

TW_UINT16 SourceManagerHarness::DisableSource() {
  TW_USERINTERFACE ui = {0, 0, nullptr};
  TW_UINT16 rc = Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
  if (rc == TWRC_SUCCESS) {
    if (state_ < 4) Violation("MSG_DISABLEDS succeeded in state " + std::to_string(state_));
    state_ = 4;
  }
  return rc;
}

TW_UINT16 SourceManagerHarness::CloseSource() {
  TW_IDENTITY id = source_;
  TW_UINT16 rc = Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &id);
  if (rc == TWRC_SUCCESS) {
    if (state_ != 4) Violation("MSG_CLOSEDS succeeded in state " + std::to_string(state_));
    state_ = 3;
    // The library is released only after a successful close; a source that refuses stays loaded
    // and keeps its state.
    Unload();
  }
  return rc;
}

TW_STATUS SourceManagerHarness::Status() {
  // Starts from values that stand out, so fields the source did not fill are not mistaken for a
  // zero status.
  TW_STATUS status = {0xFFFF, 0xFFFF};
  if (Call(DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS) Violation("DAT_STATUS MSG_GET failed");
  return status;
}

// The message goes both ways: its value is passed in and then replaced by the source's answer,
// whatever the return code. With a null pointer MSG_NULL goes in and the answer is dropped.
TW_UINT16 SourceManagerHarness::ProcessEvent(void* event, TW_UINT16* message) {
  TW_EVENT ev = {event, message ? *message : static_cast<TW_UINT16>(MSG_NULL)};
  TW_UINT16 rc = Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &ev);
  if (message) *message = ev.TWMessage;
  return rc;
}

SourceManagerHarness::CapabilityAnswer SourceManagerHarness::Capability(TW_UINT16 cap, TW_UINT16 msg) {
  CapabilityAnswer answer;
  TW_CAPABILITY c = {cap, TWON_DONTCARE16, nullptr};
  answer.rc = Call(DG_CONTROL, DAT_CAPABILITY, msg, &c);
  if (!c.hContainer) return answer;
  if (answer.rc != TWRC_SUCCESS) Violation("a container with a failed capability call");
  answer.conType = c.ConType;
  const auto* p = static_cast<const BYTE*>(c.hContainer);
  // The block's real size bounds the reading, which requires that the container came from malloc.
  const size_t usable = malloc_usable_size(c.hContainer);
  size_t declared = DeclaredBytes(c.ConType, p, usable);
  // Zero means an unknown container type. An enumeration claiming 100 U32 items declares 414
  // bytes; in a block of 24 usable bytes that is a violation and only 24 are copied.
  if (declared == 0 || declared > usable) {
    Violation("capability " + std::to_string(cap) + ": container smaller than it declares");
    declared = std::min(declared, usable);
  }
  answer.container.assign(p, p + declared);
  // The application owns the answered container, so it is freed here once its bytes are copied.
  free(c.hContainer);
  return answer;
}

// Empty text means no bytes were kept, while "?" means bytes that cannot be described.
std::string SourceManagerHarness::CapabilityAnswer::Text() const {
  return container.empty() ? std::string() : DescribeContainer(conType, container);
}

TW_UINT16 SourceManagerHarness::SetCapability(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
  return SendContainer(cap, MSG_SET, TWON_ONEVALUE, OneValueBytes(itemType, item));
}

TW_UINT16 SourceManagerHarness::SendContainer(TW_UINT16 cap, TW_UINT16 msg, TW_UINT16 conType,
                                              const std::vector<BYTE>& bytes) {
  // No bytes are sent as a null container, which lets a test try that case too.
  void* block = bytes.empty() ? nullptr : calloc(1, bytes.size());
  if (block) std::memcpy(block, bytes.data(), bytes.size());
  TW_CAPABILITY c = {cap, conType, block};
  TW_UINT16 rc = Call(DG_CONTROL, DAT_CAPABILITY, msg, &c);
  if (c.hContainer != block) {
    free(c.hContainer);  // an answer in place of the application's container
  }
  // The sent block stays the application's, so it is freed here whether or not the source answered
  // with another one.
  free(block);
  return rc;
}

TW_UINT16 SourceManagerHarness::ImageInfo(TW_IMAGEINFO& info) {
  return Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
}

TW_UINT16 SourceManagerHarness::Transfer(TW_UINT16 dat, TW_MEMREF data) {
  const int before = state_;
  TW_UINT16 rc = Call(DG_IMAGE, dat, MSG_GET, data);
  // Other codes leave the state alone, so after a failure the transfer is still pending. A
  // cancelled one also goes to state 7 and needs EndTransfer like a finished one.
  if (rc == TWRC_XFERDONE || rc == TWRC_CANCEL) {
    if (before != 6 && before != 7) Violation("a transfer in state " + std::to_string(before));
    state_ = 7;
  }
  return rc;
}

// After TWRC_XFERDONE the image belongs to the caller, who frees it. Clearing it first keeps an
// old handle from passing for a new one.
TW_UINT16 SourceManagerHarness::NativeTransfer(TW_HANDLE& image) {
  image = nullptr;
  return Transfer(DAT_IMAGENATIVEXFER, &image);
}

TW_UINT16 SourceManagerHarness::MemoryTransfer(TW_IMAGEMEMXFER& strip) {
  const int before = state_;
  TW_UINT16 rc = Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
  // Strips keep the session in state 7 until the last one.
  if (rc == TWRC_SUCCESS && before == 6) state_ = 7;
  if (rc == TWRC_XFERDONE || rc == TWRC_CANCEL) state_ = 7;
  return rc;
}

TW_UINT16 SourceManagerHarness::FileTransfer() { return Transfer(DAT_IMAGEFILEXFER, nullptr); }

TW_UINT16 SourceManagerHarness::SetupFileTransfer(const std::string& name, TW_UINT16 format) {
  TW_SETUPFILEXFER setup = {};
  // The structure starts zeroed and the last byte is never written, so a longer name is cut but
  // still terminated.
  std::strncpy(setup.FileName, name.c_str(), sizeof setup.FileName - 1);
  setup.Format = format;
  return Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup);
}

TW_UINT16 SourceManagerHarness::EndTransfer(TW_PENDINGXFERS& pending) {
  TW_UINT16 rc = Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
  // Any count but 0 means another image is waiting, including 0xFFFF for an unknown number. Below
  // state 6 there is no transfer to end and the state stays.
  if (rc == TWRC_SUCCESS && state_ >= 6) state_ = pending.Count != 0 ? 6 : 5;
  return rc;
}

TW_UINT16 SourceManagerHarness::Receive(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat,
                                        TW_UINT16 msg) {
  if (!origin || origin->Id != source_.Id) Violation("callback with another source's identity");
  if (!dest || dest->Id != application_.Id) Violation("callback to another application");
  if (dg != DG_CONTROL || dat != DAT_NULL || (msg != MSG_XFERREADY && msg != MSG_CLOSEDSREQ)) {
    Violation("unexpected callback triplet");
    return TWRC_FAILURE;
  }
  // Records the state in which the callback arrived, before the lines below change it.
  notifications_.push_back({msg, state_});
  if (msg == MSG_XFERREADY) {
    if (state_ != 5 && !(enabling_ && state_ == 4)) Violation("MSG_XFERREADY in state " + std::to_string(state_));
    // The state follows the announcement even after a violation. MSG_CLOSEDSREQ changes no state:
    // it is only a request, and the application answers it with DisableSource.
    state_ = 6;
  } else if (state_ < 5 && !(enabling_ && state_ == 4)) {
    // Close pressed in the source's own loop comes while it is enabled.
    Violation("MSG_CLOSEDSREQ in state " + std::to_string(state_));
  }
  return TWRC_SUCCESS;
}

// Breaches are collected and the session goes on, so one run can show several.
void SourceManagerHarness::Violation(const std::string& what) { violations_.push_back(what); }

// Two bytes of type, then four of item, low byte first. TWTY_UINT16 (4) with the value 300 gives
// 04 00 2C 01 00 00.
std::vector<BYTE> OneValueBytes(TW_UINT16 itemType, TW_UINT32 item) {
  std::vector<BYTE> b(sizeof(TW_ONEVALUE));
  b[0] = static_cast<BYTE>(itemType);
  b[1] = static_cast<BYTE>(itemType >> 8);
  for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<BYTE>(item >> (8 * i));
  return b;
}

std::string DescribeContainer(TW_UINT16 conType, const std::vector<BYTE>& c) {
  if (c.size() < 2) return "?";
  const BYTE* p = c.data();
  const TW_UINT16 type = p[0] | p[1] << 8;
  const size_t item = ItemSize(type);
  // This check comes before any item is read: it keeps the counts used below within the bytes
  // given. Types wider than 4 bytes are refused because ItemText reads at most 4.
  if (item == 0 || item > 4 || DeclaredBytes(conType, p, c.size()) > c.size()) return "?";
  std::ostringstream out;
  auto list = [&](size_t at, TW_UINT32 n) {
    out << "{";
    for (TW_UINT32 i = 0; i < n; ++i) out << (i ? "," : "") << ItemText(type, p + at + i * item);
    out << "}";
  };
  switch (conType) {
    case TWON_ONEVALUE:
      out << "OV " << TypeName(type) << " " << ItemText(type, p + 2);
      break;
    case TWON_RANGE:
      // A range keeps each of its five values in a 4-byte slot whatever the item type, so the
      // offsets step by 4 and not by the item's size.
      out << "RG " << TypeName(type) << " " << ItemText(type, p + 2) << ".." << ItemText(type, p + 6) << " step "
          << ItemText(type, p + 10) << " def " << ItemText(type, p + 14) << " cur " << ItemText(type, p + 18);
      break;
    case TWON_ENUMERATION:
      out << "EN " << TypeName(type) << " ";
      list(14, Get32(p + 2));
      // These are indices into the list, not values: "EN U16 {100,200} cur 1 def 0" has 200 as its
      // current value.
      out << " cur " << Get32(p + 6) << " def " << Get32(p + 10);
      break;
    case TWON_ARRAY:
      out << "AR " << TypeName(type) << " ";
      list(6, Get32(p + 2));
      break;
    default:
      return "?";
  }
  return out.str();
}

// Swapping empties the record, so each box is handed out once. The record is shared by the whole
// process, not kept for each harness.
std::vector<RecordedBox> TakeMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<RecordedBox> boxes;
  boxes.swap(g_boxes);
  return boxes;
}

}  // namespace mfp::twain

using mfp::twain::g_harnesses;
using mfp::twain::g_mutex;

// The source manager's entry, as the source finds it in the process.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY dest,
                                                                      TW_UINT32 dg, TW_UINT16 dat,
                                                                      TW_UINT16 msg, TW_MEMREF) {
  // Stays null for a missing origin or an id no living harness has, and the callback is then
  // answered with TWRC_FAILURE.
  mfp::twain::SourceManagerHarness* target = nullptr;
  {
    // Held for the search only. Receive runs after the release, so the harness found must not be
    // destroyed by another thread meanwhile.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto* h : g_harnesses)
      if (origin && h->SourceId() == origin->Id) target = h;
  }
  return target ? target->Receive(origin, dest, dg, dat, msg) : TWRC_FAILURE;
}

// The window system's message box, recorded; every box answers OK.
extern "C" __attribute__((visibility("default"))) int MessageBoxA(HWND, LPCSTR text, LPCSTR caption,
                                                                  UINT style) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The texts are copied, as the source's pointers need not outlive the call. Null becomes an
  // empty string, since a std::string cannot be made from null.
  mfp::twain::g_boxes.push_back({text ? text : "", caption ? caption : "", style});
  return 1;
}
