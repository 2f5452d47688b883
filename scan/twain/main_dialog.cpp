// `Setting`: the dialog procedure of the preview window (700) and the
// automatic (710) and manual (730) settings dialogs.
#include <cstring>
#include <string>

#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "adjust_settings.h"
#include "capability_state.h"
#include "error_boxes.h"
#include "notifications.h"
#include "prescan_file.h"
#include "scan_dialog_state.h"
#include "scan_dialogs.h"
#include "scan_session.h"
#include "scan_settings.h"
#include "scan_tooltip.h"
#include "scanner_device.h"
#include "source_strings.h"
#include "temp_path.h"
#include "window_placement.h"
#include "win/dialog.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/show.h"
#include "win/system.h"
#include "win/winhelp.h"

namespace {

// Runs the scan user interface: one dialog procedure serves the preview window and both settings
// dialogs, which are told apart by the handles that their initialisation stores in ScanUi().
// OnCommand passes each control to a handler that writes the choice into Settings(), and those
// that affect the picture or the frame then call UpdateFrameSettings or RefreshPreview. The
// automatic and manual dialogs replace each other by being shown and hidden. A scan ends the
// dialog loop first and only then tells the application that a transfer is ready.
constexpr UINT kStrBlank = 5;
constexpr UINT kStrSizeBase = 300;   // .. 308
constexpr UINT kStrResolutionBase = 315;
constexpr UINT kStrRotationBase = 318;
constexpr UINT kStrUnitBase = 344;
constexpr UINT kStrHelpFile = 395;
constexpr UINT kMsgNoData = 113;
constexpr UINT kMsgAreaTooSmall = 114;

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

// The strings have consecutive numbers and are added in that order, so an item's index serves
// directly as the stored setting. This holds only while the combo box does not sort its items.
void FillCombo(HWND dialog, int id, UINT firstString, int count, int selected) {
  Send(dialog, id, CB_RESETCONTENT);
  for (int i = 0; i < count; ++i) {
    const std::string text = SourceString(firstString + i, 64);
    Send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

int Selection(HWND dialog, int id) { return static_cast<int>(Send(dialog, id, CB_GETCURSEL)); }

// The scan types in their order and whether the application allows each.
bool TypeAllowed(int slot) {
  // Slots 2 and 3 both ask for TWPT_BW, so they are offered or withheld together.
  const WORD wanted = slot == 0 ? TWPT_RGB : slot == 1 ? TWPT_GRAY : TWPT_BW;
  for (WORD t : Capabilities().allowedPixelTypes)
    if (t == wanted) return true;
  return false;
}

UINT TypeString(int slot) { return kStrScanTypeBase + slot; }  // 311 True Color .. 314 B/W

// Offers the allowed scan types; a stored mode not offered gives way to
// the next offered one in the list's order, or the first offered one.
void FillScanTypes(HWND dialog) {
  ScanSettings& s = Settings();
  Send(dialog, kIdScanType, CB_RESETCONTENT);
  int offered[4], n = 0;
  for (int slot = 0; slot < 4; ++slot)
    if (TypeAllowed(slot)) {
      offered[n++] = slot;
      const std::string text = SourceString(TypeString(slot), 64);
      Send(dialog, kIdScanType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  // With nothing offered the list stays empty and the stored type is left as it was.
  if (n == 0) return;
  int slot = s.pixelTypeSlot;
  bool found = false;
  for (int i = 0; i < n; ++i) found = found || offered[i] == slot;
  if (!found) {
    int next = -1;
    // With slots 0, 2 and 3 offered, a stored 1 becomes 2. With only 0 and 1 offered, a stored 3
    // finds nothing higher and becomes 0.
    for (int i = 0; i < n && next < 0; ++i)
      if (offered[i] > slot) next = offered[i];
    slot = next >= 0 ? next : offered[0];
    s.pixelTypeSlot = slot;
    // The mode equals the slot except for slot 3, which is mode 5. OnScanType applies the same
    // mapping, so the two must change together.
    s.mode = slot == 3 ? 5 : slot;
  }
  // The item is found by its text because its index differs from the slot once a type is withheld:
  // with 0, 2 and 3 offered, slot 2 is item 1.
  const std::string text = SourceString(TypeString(slot), 64);
  const LRESULT item =
      Send(dialog, kIdScanType, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  Send(dialog, kIdScanType, CB_SETCURSEL, static_cast<WPARAM>(item));
}

void ShowAdjustButtons(HWND dialog) {
  const int slot = Settings().pixelTypeSlot;
  const bool allowed = slot < 2 && TypeAllowed(slot);
  const bool color = allowed && slot == 0;
  // One entry per button from kIdFirstAdjust on: the first is shown for every type, the next three
  // for slots 0 and 1, the last two for slot 0 alone.
  const int shown[6] = {1, allowed, allowed, allowed, color, color};
  for (int i = 0; i < 6; ++i) ShowWindow(GetDlgItem(dialog, kIdFirstAdjust + i), shown[i] ? SW_SHOW : SW_HIDE);
}

void DisableScanControls(HWND dialog) {
  const ScanDialogState& d = ScanUi();
  // The comparisons here and below need the handle already stored in ScanUi(), which is why both
  // initialisers store it before anything else uses it. kIdClose is in none of the lists, so the
  // user can still leave without a device.
  if (dialog == d.preview) {
    for (int id : {kIdUnit, kIdPrescan, kIdHelp}) EnableWindow(GetDlgItem(dialog, id), FALSE);
    return;
  }
  for (int id : {kIdOriginalSize, kIdScanType, kIdResolution, kIdAuto, kIdManual, kIdScan})
    EnableWindow(GetDlgItem(dialog, id), FALSE);
  if (dialog == d.manual) {
    for (int id = kIdFirstAdjust; id <= kIdLastAdjust; ++id) EnableWindow(GetDlgItem(dialog, id), FALSE);
    EnableWindow(GetDlgItem(dialog, kIdRotation), FALSE);
    EnableWindow(GetDlgItem(dialog, kIdDefault), FALSE);
  }
}

RECT ItemRect(HWND dialog, int id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen to dialog
  // coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void InitPreview(HWND h) {
  ScanDialogState& d = ScanUi();
  d.preview = h;
  if (HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr)) {
    d.screenBits = GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES);
    DeleteDC(ic);
  }
  SetWindowTextA(h, Keys().section);
  d.rulerFrame = ItemRect(h, kIdRulerFrame);
  d.area.rect = ItemRect(h, kIdPreviewArea);
  // The frame is computed from the area, so the area's rectangle has to be measured first.
  d.frame = FrameFromSettings(d.area, Settings());
  FillCombo(h, kIdUnit, kStrUnitBase, 3, Settings().unit);
  UpdateFrameSettings();
  if (!DevicePresent()) DisableScanControls(h);
  StartAnimation();
}

void ReadHueRecords() {
  AdjustSettings& a = Adjustments();
  const AdjustTables& t = AdjustmentTables();
  for (int i = 0; i < kHueRecordCount; ++i) {
    WORD w[3];
    // Each record is three consecutive words, 6 bytes. Copying them out avoids reading a WORD from
    // an address that may not be aligned.
    std::memcpy(w, t.hueRecords + 6 * i, sizeof w);
    a.hue[i] = DecodeHueWord(w[0], 180);
    a.saturation[i] = DecodeHueWord(w[1], 100);
    a.lightness[i] = DecodeHueWord(w[2], 100);
  }
}

void SetSettingsTitle(HWND h) {
  SetWindowTextA(h, (SourceString(kStrBlank, 64) + Keys().section).c_str());
}

void InitSettings(HWND h) {
  ScanDialogState& d = ScanUi();
  // Only the manual template has a rotation box, so its presence tells which of the two dialogs is
  // being created.
  const bool manual = GetDlgItem(h, kIdRotation) != nullptr;
  (manual ? d.manual : d.automatic) = h;
  RECT r;
  GetWindowRect(h, &r);
  // OnMove uses this width to dock the two windows side by side.
  SettingsDialogWidth() = r.right - r.left;
  // Only the first settings dialog triggers the centring; a second one is placed by SwitchMode
  // exactly over the dialog it replaces.
  if (!(manual ? d.automatic : d.manual)) CenterDialog(d.preview, 3);
  ReadHueRecords();
  d.prescanKind = PrescanKind();
  SetSettingsTitle(h);
  const ScanSettings& s = Settings();
  FillCombo(h, kIdOriginalSize, kStrSizeBase, 9, s.originalSize);
  FillScanTypes(h);
  // 150 selects item 0 and 600 item 2; any other stored resolution shows as item 1, which
  // OnCommand reads back as 300.
  FillCombo(h, kIdResolution, kStrResolutionBase, 3, s.resolution == 150 ? 0 : s.resolution == 600 ? 2 : 1);
  if (manual) FillCombo(h, kIdRotation, kStrRotationBase, 3, s.rotation);
  CheckRadioButton(h, kIdAuto, kIdManual, s.manual == 1 ? kIdManual : kIdAuto);
  if (manual) ShowAdjustButtons(h);
  if (!DevicePresent()) DisableScanControls(h);
}

// Docking: the other window follows a moved one.
void OnMove(HWND h) {
  ScanDialogState& d = ScanUi();
  RECT r;
  GetWindowRect(h, &r);
  const POINT at{r.left, r.top};
  const int width = SettingsDialogWidth();
  if (h == d.preview) {
    // Moving one window makes the other receive WM_MOVE too. Since the follower's new position is
    // stored before SetWindowPos, its own call ends at this comparison and the windows do not push
    // each other in turn.
    if (at.x == d.previewAt.x && at.y == d.previewAt.y) return;
    d.previewAt = at;
    HWND settings = CurrentSettingsDialog();
    if (settings && IsWindowVisible(settings)) {
      // The settings dialog sits to the left: a preview moved to x = 500 with a settings width of
      // 300 puts it at x = 200. The branch below does the reverse.
      d.settingsAt = POINT{at.x - width, at.y};
      SetWindowPos(settings, nullptr, at.x - width, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  } else {
    if (at.x == d.settingsAt.x && at.y == d.settingsAt.y) return;
    d.settingsAt = at;
    if (d.preview) {
      d.previewAt = POINT{at.x + width, at.y};
      SetWindowPos(d.preview, nullptr, at.x + width, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void OnOriginalSize(HWND h) {
  ScanSettings& s = Settings();
  ScanDialogState& d = ScanUi();
  const int sel = Selection(h, kIdOriginalSize);
  // With no item selected, CB_GETCURSEL answers -1, which must not reach the settings.
  if (sel < 0 || sel > 8) return;
  s.originalSize = sel;
  s.sizeCode = SizeCodeOf(sel);
  RECT frame;
  if (!PaperFrame(d.area, sel, frame)) return;  // Custom keeps its frame
  // The frame is replaced only while the animation is stopped, and the settings derived from it
  // are updated before it starts again.
  StopAnimation();
  d.frame = frame;
  UpdateFrameSettings();
  StartAnimation();
  RefreshPreview();
}

void OnScanType(HWND h) {
  ScanSettings& s = Settings();
  char text[64] = "";
  const int sel = Selection(h, kIdScanType);
  if (sel < 0) return;
  // The text is compared with the type strings because the item index is not the slot when types
  // are withheld. CB_GETLBTEXT takes no buffer size, so `text` must hold the longest item; the
  // items were loaded with the same 64.
  Send(h, kIdScanType, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  for (int p = 0; p < 4; ++p) {
    if (SourceString(TypeString(p), 64) != text) continue;
    s.pixelTypeSlot = p;
    s.mode = p == 3 ? 5 : p;
    break;
  }
  if (HWND manual = ScanUi().manual) ShowAdjustButtons(manual);
  UpdateFrameSettings();
  RefreshPreview();
  RemoveTooltip();
}

// Moves to the settings dialog of the other mode, copying the three
// common selections.
HWND SwitchMode(HWND from, bool manual) {
  ScanDialogState& d = ScanUi();
  HWND to = manual ? d.manual : d.automatic;
  // The other dialog is created on first use and kept afterwards. On failure the old dialog stays
  // visible, and the callers get null.
  if (!to) to = CreateSettingsDialog(manual);
  if (!to) return nullptr;
  RECT r;
  GetWindowRect(from, &r);
  SetWindowPos(to, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Both dialogs fill these lists the same way, so plain indexes can be copied. CB_SETCURSEL sends
  // no CBN_SELCHANGE, so the settings are not written again.
  for (int id : {kIdOriginalSize, kIdScanType, kIdResolution})
    Send(to, id, CB_SETCURSEL, static_cast<WPARAM>(Selection(from, id)));
  ShowWindow(to, SW_SHOW);
  ShowWindow(from, SW_HIDE);
  SetSettingsTitle(to);
  return to;
}

// Clears the hue values along with the tables they are decoded from, so that the settings and the
// tables keep agreeing.
void NeutralTables() {
  AdjustSettings& a = Adjustments();
  AdjustTables& t = AdjustmentTables();
  IdentityTables(t);
  ClearHueRecords(t);
  for (int i = 0; i < kHueRecordCount; ++i) a.hue[i] = a.saturation[i] = a.lightness[i] = 0;
}

void OnAuto(HWND h) {
  ScanSettings& s = Settings();
  if (s.manual != 1) return;
  s.manual = 0;
  s.rotation = 0;
  s.sharp = 0;
  // The manual dialog is only hidden, so its rotation box is reset here to match the setting.
  if (HWND manual = ScanUi().manual) Send(manual, kIdRotation, CB_SETCURSEL, 0);
  HWND to = SwitchMode(h, false);
  if (!to) return;
  RefreshPreview();
  UpdateFrameSettings();
  CheckRadioButton(to, kIdAuto, kIdManual, kIdAuto);
  SetFocus(GetDlgItem(to, kIdAuto));
}

void OnManual(HWND h) {
  ScanSettings& s = Settings();
  if (s.manual == 1) return;
  // Set before the switch because InitSettings, run while the dialog is being created, reads it to
  // check the radio button. It is taken back if no dialog could be made.
  s.manual = 1;
  HWND to = SwitchMode(h, true);
  if (!to) {
    s.manual = 0;
    return;
  }
  // Done only after the switch succeeded, so a failed one leaves the adjustments untouched.
  NeutralTables();
  s.sharp = 0;
  s.rotation = 0;
  Send(to, kIdRotation, CB_SETCURSEL, 0);
  ShowAdjustButtons(to);
  RefreshPreview();
  UpdateFrameSettings();
  // A reused dialog may still show the button that was clicked to leave it.
  CheckRadioButton(to, kIdAuto, kIdManual, kIdManual);
  SetFocus(GetDlgItem(to, kIdManual));
  RemoveTooltip();
}

void OnDefault(HWND h) {
  AdjustSettings& a = Adjustments();
  NeutralTables();
  ResetAdjustments(a);
  // Must follow ResetAdjustments, so that whatever the reset does to the curve kind does not last.
  a.curveKind = 1;  // straight
  Settings().sharp = 0;
  Settings().rotation = 0;
  Send(h, kIdRotation, CB_SETCURSEL, 0);
  RefreshPreview();
  SetFocus(GetDlgItem(h, kIdScanType));
}

void OnAdjust(HWND h, int id) {
  HWND preview = ScanUi().preview;
  if (preview) ShowWindow(preview, SW_HIDE);
  // Buttons 753 to 758: templates 850, 860, 870, 890, 900 and 910.
  static const DLGPROC kProcedures[] = {BrigCont, Sharp, Curve, Level, Balance, HueSat};
  // From 756 on, the extra 10 skips 880: 755 gives 850 + 20 = 870 and 756 gives 850 + 30 + 10 =
  // 890. The ID also indexes the procedure table unchecked, so it must lie in the range that
  // OnCommand tests.
  RunDialog(850 + 10 * (id - kIdFirstAdjust) + (id >= 756 ? 10 : 0), h, kProcedures[id - kIdFirstAdjust]);
  if (preview) ShowWindow(preview, SW_SHOWNOACTIVATE);
  RefreshPreview();
}

void OnHelp() {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, sizeof windows);
  // The two parts are joined with nothing between them, so any separator has to come from the
  // string.
  WinHelpA(ScanUi().preview, (std::string(windows) + SourceString(kStrHelpFile, 128)).c_str(), HELP_CONTENTS, 0);
}

void OnClear() {
  ScanDialogState& d = ScanUi();
  ShowWindow(d.preview, SW_HIDE);
  DeletePrescanFile();
  // Read again after the deletion, so the state no longer describes the deleted file.
  d.prescanKind = PrescanKind();
  d.area.rect = ItemRect(d.preview, kIdPreviewArea);
  ShowWindow(d.preview, SW_SHOWNOACTIVATE);
}

void OnClose() {
  StopAnimation();
  RemoveTooltip();
  // The loop is told to end before the application is asked to close the source, a request that
  // also closes the scanner.
  EndScanDialogLoop();
  RequestCloseDs();
}

// The checks of the device before the final scan: as the prescan's, and
// a document in the feeder is scanned from there unless the size is Custom.
bool DeviceReadyForScan() {
  DeviceState state;
  if (!DeviceAnswersReady(true, state)) return false;
  if (state.bytes[1] & kStateDocumentInFeeder) {
    if (Settings().sizeCode == 255) {
      ScanErrorBox(ActiveWindow(), kMsgFeederNoCustom, nullptr);
      return false;
    }
    Session().feeder = true;
  }
  return true;
}

void OnScan(HWND h) {
  ScanSettings& s = Settings();
  // Cleared for each attempt, because DeviceReadyForScan only ever sets it and an earlier scan's
  // value would otherwise remain.
  Session().feeder = false;
  if (s.width < 10 || s.length < 10) {
    ScanErrorBox(ActiveWindow(), kMsgAreaTooSmall, nullptr);
    return;
  }
  if (!DeviceReadyForScan()) return;
  if (s.xResolution == 0 || s.yResolution == 0) {
    ScanErrorBox(ActiveWindow(), kMsgNoData, nullptr);
    return;
  }
  RunDialog(kPauseTemplate, h, PauseDialogProc);
  // NotifyXferReady calls into the application through the source manager, so the dialog loop is
  // ended before it.
  EndScanDialogLoop();
  NotifyXferReady();
  SaveSettings();
}

void OnCommand(HWND h, int id, int code) {
  ScanSettings& s = Settings();
  const bool selected = code == CBN_SELCHANGE;
  switch (id) {
    case kIdOriginalSize:
      if (selected) OnOriginalSize(h);
      break;
    case kIdScanType:
      if (selected) OnScanType(h);
      break;
    case kIdResolution:
      if (selected) {
        const int sel = Selection(h, kIdResolution);
        if (sel >= 0 && sel <= 2) {
          s.resolutionIndex = sel;
          s.resolution = s.xResolution = s.yResolution = static_cast<SHORT>(sel == 0 ? 150 : sel == 1 ? 300 : 600);
          UpdateFrameSettings();
        }
      }
      break;
    case kIdRotation:
      if (selected) {
        const int sel = Selection(h, kIdRotation);
        if (sel >= 0 && sel <= 2) s.rotation = sel;
      }
      break;
    case kIdUnit:
      if (selected) {
        const int sel = Selection(h, kIdUnit);
        // Choosing the current unit again changes nothing, so the frame settings are not
        // recomputed.
        if (sel >= 0 && sel <= 2 && sel != s.unit) {
          s.unit = sel;
          UpdateFrameSettings();
        }
      }
      break;
    case kIdAuto:
      if (code == BN_CLICKED) OnAuto(h);
      break;
    case kIdManual:
      if (code == BN_CLICKED) OnManual(h);
      break;
    case kIdDefault:
      OnDefault(h);
      break;
    case kIdAbout:
      RunDialog(kAboutTemplate, h, AboutDlg);
      break;
    case kIdHelp:
      OnHelp();
      break;
    case kIdClear:
      OnClear();
      break;
    case kIdPrescan:
      OnPrescan(h);
      break;
    case kIdScan:
      OnScan(h);
      break;
    case kIdClose:
      OnClose();
      break;
    default:
      // This range check is what makes OnAdjust's table lookup valid.
      if (id >= kIdFirstAdjust && id <= kIdLastAdjust && code == BN_CLICKED) OnAdjust(h, id);
      break;
  }
}

}  // namespace

INT_PTR CALLBACK Setting(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ScanDialogState& d = ScanUi();
  switch (message) {
    case WM_INITDIALOG:
      // No handle is stored yet during this message, so the flag tells which window is being
      // created.
      if (d.creatingSettings) {
        InitSettings(h);
      } else {
        InitPreview(h);
      }
      return TRUE;
    case WM_COMMAND:
      OnCommand(h, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_MOVE:
      OnMove(h);
      return TRUE;
    case WM_TIMER:
      if (h != d.preview) return FALSE;
      if (HWND settings = CurrentSettingsDialog()) TrackTooltip(settings);
      // The phase runs from 0 to 7 and stands still while there is no device or another window is
      // active.
      if (DevicePresent() && IsScanDialog(GetActiveWindow())) d.phase = (d.phase + 1) % 8;
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (h != d.preview) return FALSE;
      // The casts to short keep the sign: a mouse left of the window arrives as 0xFFFB and must
      // become -5, not 65531.
      OnPreviewMouse(h, message, wParam, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_DRAWITEM:
      if (lParam) DrawScanItem(h, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DESTROY:
      // The settings dialogs come here too, but only the end of the preview stops the animation.
      if (h == d.preview) StopAnimation();
      return FALSE;
    default:
      return FALSE;
  }
}
