// The maker's logo link: the model's web address opened in the user's
// browser. The address comes from the model description file, so it is
// opened only when it is a plain web link, as one argument of the browser
// the user registered, never through a command line of its own.
#include <cstdint>

#include "ui16/sheet_base.h"
#include "ui16/trace.h"
#include "win/shellapi.h"

UINT OpenLogoLink(SHEETBASE* p) {
  if (!p || !p->lpPrnInfo || !p->lpPrnInfo->sidLogoURL || p->hXPI == HFILE_ERROR) return 0;
  char url[256] = {};
  GetXPIpjlString(p->hXPI, p->lpPrnInfo->sidLogoURL, url, sizeof url);
  if (!mfp::IsOpenableUrl(url)) {
    Tracef(1, "ERROR: The logo link (string %d) is not a web link.\n", p->lpPrnInfo->sidLogoURL);
    return 0;
  }
  const UINT rc = UINT(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)));
  if (rc <= 32) Tracef(2, "ERROR: WinExec(%s) failed.  rc=%d\n", static_cast<const char*>(url), rc);
  return rc;
}
