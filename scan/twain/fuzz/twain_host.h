// The host of the scanner source's fuzz targets: the source's code is
// linked in and called through DS_Entry only, as an application calls it
// through the source manager. The target program itself answers the
// source's callbacks (DSM_Entry) and message boxes, found in the process
// as a source finds them. Include in one file of a target.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_root.h"
#include "twain_types.h"
#include "win/user.h"

extern "C" TW_UINT16 DS_Entry(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

namespace twainhost {

// Callbacks the source made since the last session began.
inline int& XferReadyCount() {
  static int n = 0;
  return n;
}

inline TW_IDENTITY& Application() {
  static TW_IDENTITY app = [] {
    TW_IDENTITY id{};
    id.Id = 1;
    id.Version.MajorNum = 1;
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 9;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(id.Manufacturer, "Fuzz");
    std::strcpy(id.ProductFamily, "Fuzz");
    std::strcpy(id.ProductName, "Fuzz host");
    return id;
  }();
  return app;
}

inline TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
  return DS_Entry(&Application(), dg, dat, msg, data);
}

// The start of a session: the source's identity asked for, then opened.
inline TW_UINT16 OpenSource() {
  XferReadyCount() = 0;
  TW_IDENTITY source{};
  Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &source);
  return Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
}

// Whatever state the session is in, back to closed.
inline void CloseSource() {
  TW_PENDINGXFERS pending{};
  Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
  TW_USERINTERFACE ui{};
  Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
  TW_IDENTITY source{};
  Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &source);
  Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
}

// Sets up the process: a private root, no traces.
inline void Start() {
  setenv("MFP_TRACE", "0", 1);
  fuzz::MakeRoot();
}

}  // namespace twainhost

// The source manager's entry, as the source finds it in the process.
extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY dest,
                                                                      TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                                                      TW_MEMREF) {
  // Callbacks go from the source to the application of the session.
  if (!origin || !dest || dest->Id != twainhost::Application().Id) __builtin_trap();
  if (dg == DG_CONTROL && dat == DAT_NULL && msg == MSG_XFERREADY) ++twainhost::XferReadyCount();
  return TWRC_SUCCESS;
}

// The window system's message box: the texts must be whole strings; every
// box answers OK.
extern "C" __attribute__((visibility("default"))) int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  volatile size_t n = (text ? std::strlen(text) : 0) + (caption ? std::strlen(caption) : 0);
  (void)n;
  return IDOK;
}
