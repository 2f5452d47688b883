// Messages from the source to its application.
#include "notifications.h"

#include <dlfcn.h>

#include "scanner_device.h"
#include "source_state.h"

namespace {

// Delivers messages to the application through the source manager's entry point, which is looked
// up for each message; without one, nothing is sent.
void SendToApplication(TW_UINT16 msg) {
  DSMENTRYPROC entry = FindSourceManagerEntry();
  if (!entry) return;
  DataSource& s = Source();
  entry(&s.identity, &s.application, DG_CONTROL, DAT_NULL, msg, nullptr);
}

}  // namespace

DSMENTRYPROC FindSourceManagerEntry() {
  if (void* entry = dlsym(RTLD_DEFAULT, "DSM_Entry")) return reinterpret_cast<DSMENTRYPROC>(entry);
  for (const char* name : {"libtwaindsm.so.2", "libtwaindsm.so"}) {
    // RTLD_NOLOAD finds the library only if the process already has it, so no second manager is
    // loaded.
    void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) continue;
    void* entry = dlsym(library, "DSM_Entry");
    dlclose(library);  // drops only the reference RTLD_NOLOAD added
    if (entry) return reinterpret_cast<DSMENTRYPROC>(entry);
  }
  return nullptr;
}

void NotifyXferReady() {
  // Set first, because the application may call back during the message.
  Source().state = kStateReady;
  SendToApplication(MSG_XFERREADY);
}

void RequestCloseDs() {
  SendToApplication(MSG_CLOSEDSREQ);
  CloseScanner();
}
