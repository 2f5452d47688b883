// A TWAIN source manager for tests and the twainharness tool: it loads a
// data source by file name, calls its DS_Entry as the Linux source manager
// does, receives the source's callbacks through its own DSM_Entry and checks
// them against the TWAIN state rules. It also stands in for the window
// system's message box, recording what the source shows.
#pragma once

#include <string>
#include <vector>

#include "twain_types.h"
#include "win/types.h"

namespace mfp::twain {

struct Notification {
  TW_UINT16 msg;  // MSG_XFERREADY or MSG_CLOSEDSREQ
  int stateBefore;
};

struct RecordedBox {
  std::string text;
  std::string caption;
  UINT style;
};

class SourceManagerHarness {
 public:
  // `sourcePath` is the data source's file; empty: BuiltSourcePath().
  explicit SourceManagerHarness(std::string sourcePath = std::string());
  ~SourceManagerHarness();
  SourceManagerHarness(const SourceManagerHarness&) = delete;
  SourceManagerHarness& operator=(const SourceManagerHarness&) = delete;

  // The scansrc.so of the build ($MFP_BUILD_DIR/lib), else the one beside
  // this library (a build), else the installation's TWAIN source
  // twain/scansrc/scansrc.ds beside it.
  static std::string BuiltSourcePath();

  // The data sources of a folder as the Linux source manager finds them:
  // below it, regular files whose names hold ".ds" (in folders of any
  // name), sorted.
  static std::vector<std::string> FindSources(const std::string& folder);

  bool Load();  // dlopen by file name and find DS_Entry
  void Unload();
  bool Loaded() const { return library_ != nullptr; }
  const std::string& LoadError() const { return loadError_; }

  // One call of DS_Entry with the application's identity as origin (or
  // the one given).
  TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
  TW_UINT16 CallFrom(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

  // The steps of a session as a source manager makes them. QueryIdentity
  // loads the source, asks, checks the answer and unloads it again (as the
  // Linux manager does while it lists sources); OpenSource loads it again.
  TW_UINT16 QueryIdentity(TW_IDENTITY& out);
  TW_UINT16 OpenSource();
  TW_UINT16 EnableSource(bool showUI, TW_HANDLE parent = nullptr);
  TW_UINT16 DisableSource();
  TW_UINT16 CloseSource();  // unloads the source after a successful close
  TW_STATUS Status();
  TW_UINT16 ProcessEvent(void* event, TW_UINT16* message);

  // Capability negotiation as an application makes it: the answer's
  // container (calloc memory, as the Linux manager hands it on) is copied
  // out and freed with free(). The container is checked against its own
  // item count; a container too small for it is a violation.
  struct CapabilityAnswer {
    TW_UINT16 rc = TWRC_FAILURE;
    TW_UINT16 conType = 0;
    std::vector<BYTE> container;  // empty when none came
    std::string Text() const;     // DescribeContainer of it
  };
  CapabilityAnswer Capability(TW_UINT16 cap, TW_UINT16 msg);
  // MSG_SET with a one-value container of `itemType` holding `item`.
  TW_UINT16 SetCapability(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item);
  // MSG_SET (or another message) with the given container bytes, copied
  // into a calloc block of exactly their size.
  TW_UINT16 SendContainer(TW_UINT16 cap, TW_UINT16 msg, TW_UINT16 conType, const std::vector<BYTE>& bytes);

  // Transfers in state 6: each successful or cancelled transfer moves to
  // state 7, MSG_ENDXFER back to 6 (more pending) or 5. A native image is
  // plain heap memory the caller releases with free().
  TW_UINT16 ImageInfo(TW_IMAGEINFO& info);
  TW_UINT16 NativeTransfer(TW_HANDLE& image);
  TW_UINT16 MemoryTransfer(TW_IMAGEMEMXFER& strip);
  TW_UINT16 FileTransfer();
  // DAT_SETUPFILEXFER MSG_SET with a file of the application's and a format.
  TW_UINT16 SetupFileTransfer(const std::string& name, TW_UINT16 format);
  TW_UINT16 EndTransfer(TW_PENDINGXFERS& pending);

  // TWAIN state as the manager sees it: 3 closed, 4 open, 5 enabled, 6
  // transfer ready.
  int State() const { return state_; }
  const std::vector<Notification>& Notifications() const { return notifications_; }
  // Breaches of the state rules (callbacks out of place, wrong
  // identities, answers that contradict the state); empty when none.
  const std::vector<std::string>& Violations() const { return violations_; }

  TW_IDENTITY& Application() { return application_; }
  const TW_IDENTITY& SourceIdentity() const { return source_; }
  TW_UINT32 SourceId() const { return sourceId_; }

  // Called by the harness's DSM_Entry.
  TW_UINT16 Receive(pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg);

 private:
  void Violation(const std::string& what);
  TW_UINT16 Transfer(TW_UINT16 dat, TW_MEMREF data);

  std::string path_;
  void* library_ = nullptr;
  DSENTRYPROC entry_ = nullptr;
  std::string loadError_;
  TW_IDENTITY application_;
  TW_IDENTITY source_;
  TW_UINT32 sourceId_ = 0;
  bool identityKnown_ = false;
  int state_ = 3;
  bool enabling_ = false;
  std::vector<Notification> notifications_;
  std::vector<std::string> violations_;
};

// The message boxes shown in this process since the last call, oldest
// first; the recording is then cleared.
std::vector<RecordedBox> TakeMessageBoxes();

// A capability container in words: "OV U16 2", "EN U16 {0,1,2} cur 2 def
// 0", "RG F -1000..1000 step 1 def 0 cur 0", "AR U16 {1,4101}". FIX32
// values with a fraction are written whole:frac. "?" for bytes that do
// not hold the container their header names.
std::string DescribeContainer(TW_UINT16 conType, const std::vector<BYTE>& container);

// The bytes of a one-value container.
std::vector<BYTE> OneValueBytes(TW_UINT16 itemType, TW_UINT32 item);

}  // namespace mfp::twain
