// RESETDEVICE (GDI's ResetDC): the new device record takes over the old
// one's job and settings copy, with the new settings merged in.
#include <algorithm>
#include <cstring>

#include "device.h"
#include "gui_link.h"
#include "job.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

// A page size with its sides sorted: turning the page does not count as a
// change.
std::pair<SHORT, SHORT> Sorted(POINTS p) { return std::minmax(p.x, p.y); }

}  // namespace

int ResetDevice(PDEVICE* dev, void* oldRecord) {
  PDEVICE* old = OwnDevice(oldRecord);
  if (!old || old == dev) return 0;

  // What the new record computed for its own settings.
  const RECTS rcPage = dev->rcPage;
  const SHORT arbitraryMargins = dev->sArbitraryMargins;
  const SHORT bindX = dev->sBindX, bindY = dev->sBindY, bindX2 = dev->sBindX2, bindY2 = dev->sBindY2;
  const DWORD jobFlags = dev->ulJobFlags;
  const POINTS newPhys = dev->ptPhysPage, oldPhys = old->ptPhysPage;
  const BYTE fontListState = dev->bFontListState;
  const SHORT oldDuplex = old->lpDevMode->dmDuplex;
  const bool jobRunning = old->sJobState != JOB_NONE;
  LPDEVMODE newCopy = dev->lpDevMode;
  LPDDIGUIINFO newPrivate = dev->lpGui;

  // The job part and the device's names come from the old record; the new
  // public settings go into the old settings copy.
  std::memcpy(reinterpret_cast<BYTE*>(dev) + PDEVICE_JOB_OFFSET, reinterpret_cast<const BYTE*>(old) + PDEVICE_JOB_OFFSET,
              sizeof(PDEVICE) - PDEVICE_JOB_OFFSET);
  std::memcpy(dev->szPort, old->szPort, sizeof dev->szPort);
  std::memcpy(dev->szDevicePort, old->szDevicePort, sizeof dev->szDevicePort);
  std::memcpy(dev->szDocName, old->szDocName, sizeof dev->szDocName);
  dev->sPrivateSize = old->sPrivateSize;
  std::memcpy(old->lpDevMode, newCopy, PUBLIC_SIZE);

  dev->rcPage = rcPage;
  dev->sArbitraryMargins = arbitraryMargins;
  dev->sBindX = bindX;
  dev->sBindY = bindY;
  dev->sBindX2 = bindX2;
  dev->sBindY2 = bindY2;
  dev->ulJobFlags = jobFlags;
  dev->ptPhysPage = newPhys;
  dev->bFontListState = fontListState;
  if (jobRunning) old->lpDevMode->dmDuplex = oldDuplex;  // the sheets of a running job keep their sides
  else GuiModify(newPrivate, old->lpGui);

  // The new record takes over the old settings copy; the old record keeps
  // nothing, so that its DISABLE frees nothing of the job or the settings.
  GlobalFreePtr(newCopy);
  dev->lpDevMode = old->lpDevMode;
  dev->lpGui = old->lpGui;
  dev->lpScratchTable = old->lpScratchTable;
  old->lpDevMode = nullptr;
  old->lpGui = nullptr;
  old->lpScratchTable = nullptr;
  std::memset(reinterpret_cast<BYTE*>(old) + PDEVICE_JOB_OFFSET, 0, sizeof(PDEVICE) - PDEVICE_JOB_OFFSET);

  dev->sResolution = SHORT(GuiGetValue(kValResolution, dev->lpGui));
  if (Sorted(oldPhys) != Sorted(newPhys)) dev->bPageSizeChanged = 1;
  dev->PageInfo.sPPS = 0;
  return 1;
}

}  // namespace imgdrv
