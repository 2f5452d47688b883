// Dialogs 850 (brightness and contrast) and 860 (sharpness), exported as
// BrigCont and Sharp.
#include <string>

#include "adjust_dialog_common.h"
#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "number_fields.h"
#include "scan_settings.h"
#include "state_file.h"

namespace {

// Two dialog procedures edit the live settings in place: the scroll bars and number fields change
// the shared value directly, and the Show functions write it back into its field. The values found
// at opening are put aside in one record, from which Cancel restores them. OK checks the field
// texts first and saves after they pass.
constexpr int kIdBrightBar = 852, kIdBright = 853, kIdContrastBar = 854, kIdContrast = 855;
constexpr int kIdSharpBar = 861, kIdSharp = 862;
constexpr int kLimit = 100, kSharpLow = -2, kSharpHigh = 3;

// One record serves both dialogs: BrigCont overwrites the whole of it, with sharp at 0, while
// Sharp sets its own member alone.
struct Kept {
  int brightness = 0, contrast = 0, sharp = 0;
};
Kept kept;

bool BlackWhite() { return CurrentImageClass() == kClassBlackWhite; }

void ShowBrightness(HWND d) { ShowClamped(d, kIdBright, Adjustments().brightness, -kLimit, kLimit); }
void ShowContrast(HWND d) {
  // In black and white the contrast field is left unfilled, which is why IDOK skips its check in
  // that case.
  if (!BlackWhite()) ShowClamped(d, kIdContrast, Adjustments().contrast, -kLimit, kLimit);
}
void ShowSharp(HWND d) { ShowClamped(d, kIdSharp, Settings().sharp, kSharpLow, kSharpHigh); }

}  // namespace

INT_PTR CALLBACK BrigCont(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  AdjustSettings& a = Adjustments();
  switch (message) {
    case WM_INITDIALOG:
      if (BlackWhite()) {
        EnableWindow(GetDlgItem(d, kIdContrastBar), FALSE);
        EnableWindow(GetDlgItem(d, kIdContrast), FALSE);
      }
      BeginAdjustPreview(d, kStageBrightContrast, true);
      ShowBrightness(d);
      ShowContrast(d);
      kept = Kept{a.brightness, a.contrast, 0};
      // Cleared after the Show calls, so a change they may have marked while filling the fields is
      // dropped before the timer starts.
      PreviewDirty() = false;
      StartAdjustTimer(d);
      return TRUE;
    case WM_DRAWITEM:
      // For this message lParam points to the draw item; a null one is answered with FALSE before
      // it is dereferenced.
      return lParam && DrawAdjustPicture(d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_HSCROLL: {
      // lParam is the handle of the bar that moved; a bar other than the brightness one is taken
      // as contrast.
      const bool bright = reinterpret_cast<HWND>(lParam) == GetDlgItem(d, kIdBrightBar);
      int& value = bright ? a.brightness : a.contrast;
      int to;
      // The new position is used only when ScrollValue returns true; otherwise the value and the
      // field stay as they are.
      if (!ScrollValue(wParam, value, 1, 10, -kLimit, kLimit, to)) return TRUE;
      value = to;
      bright ? ShowBrightness(d) : ShowContrast(d);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdBright:
        case kIdContrast:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          if (LOWORD(wParam) == kIdBright) NumberFieldChanged(d, kIdBright, kIdBrightBar, a.brightness, -kLimit, kLimit, ShowBrightness);
          else NumberFieldChanged(d, kIdContrast, kIdContrastBar, a.contrast, -kLimit, kLimit, ShowContrast);
          return TRUE;
        case kIdAdjustDefault:
          a.brightness = a.contrast = 0;
          ShowBrightness(d);
          ShowContrast(d);
          PreviewDirty() = true;
          return TRUE;
        case IDOK: {
          // Both texts are taken before the first check, so whatever that check does to the fields
          // cannot alter the second text.
          const std::string b = FieldText(d, kIdBright), c = FieldText(d, kIdContrast);
          // A failed check returns before anything is saved and before EndAdjustDialog, so the
          // dialog stays open for a correction.
          if (!CheckNumberField(d, kIdBright, b.c_str(), -kLimit, kLimit, ShowBrightness)) return TRUE;
          if (!BlackWhite() && !CheckNumberField(d, kIdContrast, c.c_str(), -kLimit, kLimit, ShowContrast))
            return TRUE;
          BuildCurrentAdjustLut();
          SaveStateFile();
          EndAdjustDialog(d);
          return TRUE;
        }
        case IDCANCEL:
          // The old values go back first: BuildCurrentAdjustLut takes no arguments, so it has to
          // find them in the shared settings.
          a.brightness = kept.brightness;
          a.contrast = kept.contrast;
          BuildCurrentAdjustLut();
          EndAdjustDialog(d);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK Sharp(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  int& sharp = Settings().sharp;
  switch (message) {
    case WM_INITDIALOG:
      BeginAdjustPreview(d, kStageSharpness, false);
      // Kept before ShowSharp fills the field, so a change notification set off by that cannot
      // reach the value Cancel restores.
      kept.sharp = sharp;
      ShowSharp(d);
      PreviewDirty() = false;
      StartAdjustTimer(d);
      return TRUE;
    case WM_DRAWITEM:
      return lParam && DrawAdjustPicture(d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_HSCROLL: {
      int to;
      // Line and page steps are both 1, as the range from -2 to 3 has just six positions.
      if (!ScrollValue(wParam, sharp, 1, 1, kSharpLow, kSharpHigh, to)) return TRUE;
      sharp = to;
      ShowSharp(d);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdSharp:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          NumberFieldChanged(d, kIdSharp, kIdSharpBar, sharp, kSharpLow, kSharpHigh, ShowSharp);
          return TRUE;
        case kIdAdjustDefault:
          sharp = 0;
          ShowSharp(d);
          PreviewDirty() = true;
          return TRUE;
        case IDOK: {
          const std::string s = FieldText(d, kIdSharp);
          if (!CheckNumberField(d, kIdSharp, s.c_str(), kSharpLow, kSharpHigh, ShowSharp)) return TRUE;
          SaveSharpSetting();
          EndAdjustDialog(d);
          return TRUE;
        }
        case IDCANCEL:
          sharp = kept.sharp;
          EndAdjustDialog(d);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
