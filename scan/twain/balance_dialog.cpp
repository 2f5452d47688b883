// Dialog 900, the colour balance, exported as Balance: three sliders for
// each of three tone ranges.
#include <cstring>

#include "adjust_dialog_common.h"
#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "number_fields.h"
#include "state_file.h"

namespace {

// Edits the colour-balance sliders directly in the shared settings and keeps a copy for Cancel.
// One tone range is shown at a time, and balanceTone selects the array element that the fields and
// bars work on. A scroll only stores the value and rewrites its field; the field's EN_CHANGE then
// checks it, moves the bar, derives the levels and marks the preview for the timer. OK saves the
// result, Cancel restores the copy, and both rebuild the tables.
constexpr int kIdShadows = 901, kIdHighlights = 903;
// One index runs through the bars, the fields, kShow and the channels of balance, so their orders
// must agree: 0 is the cyan-red slider and the red channel.
constexpr int kBars[3] = {904, 906, 908}, kFields[3] = {905, 907, 909};
constexpr int kLimit = 100;

struct Kept {
  int cyanRed[3], magentaGreen[3], yellowBlue[3];
  int tone;
  BalanceLevels levels[3];
};
Kept kept;

// The slider array of channel c (0 cyan-red, 1 magenta-green, 2 yellow-blue).
int* Values(int c) {
  AdjustSettings& a = Adjustments();
  return c == 0 ? a.balanceCyanRed : c == 1 ? a.balanceMagentaGreen : a.balanceYellowBlue;
}

void Show(HWND d, int c) { ShowClamped(d, kFields[c], Values(c)[Adjustments().balanceTone], -kLimit, kLimit); }
void ShowCyanRed(HWND d) { Show(d, 0); }
void ShowMagentaGreen(HWND d) { Show(d, 1); }
void ShowYellowBlue(HWND d) { Show(d, 2); }
// The number field checks take a plain function with no room for a channel, hence one function per
// slider.
void (*const kShow[3])(HWND) = {ShowCyanRed, ShowMagentaGreen, ShowYellowBlue};

void ShowTone(HWND d) {
  for (int c = 0; c < 3; ++c) kShow[c](d);
}

void Keep() {
  const AdjustSettings& a = Adjustments();
  std::memcpy(kept.cyanRed, a.balanceCyanRed, sizeof kept.cyanRed);
  std::memcpy(kept.magentaGreen, a.balanceMagentaGreen, sizeof kept.magentaGreen);
  std::memcpy(kept.yellowBlue, a.balanceYellowBlue, sizeof kept.yellowBlue);
  kept.tone = a.balanceTone;
  for (int c = 0; c < 3; ++c) kept.levels[c] = a.balance[c];
}

void Restore() {
  AdjustSettings& a = Adjustments();
  std::memcpy(a.balanceCyanRed, kept.cyanRed, sizeof kept.cyanRed);
  std::memcpy(a.balanceMagentaGreen, kept.magentaGreen, sizeof kept.magentaGreen);
  std::memcpy(a.balanceYellowBlue, kept.yellowBlue, sizeof kept.yellowBlue);
  a.balanceTone = kept.tone;
  for (int c = 0; c < 3; ++c) a.balance[c] = kept.levels[c];
}

int ChannelOfField(int id) {
  for (int c = 0; c < 3; ++c)
    if (kFields[c] == id) return c;
  return -1;
}

}  // namespace

INT_PTR CALLBACK Balance(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  AdjustSettings& a = Adjustments();
  switch (message) {
    case WM_INITDIALOG:
      if (a.balanceTone < 0 || a.balanceTone > 2) a.balanceTone = 0;  // a damaged state file
      BeginAdjustPreview(d, kStageBalance, true);
      CheckRadioButton(d, kIdShadows, kIdHighlights, kIdShadows + a.balanceTone);
      ShowTone(d);
      // Filling the fields raises EN_CHANGE, which marks the preview as out of date, so the mark
      // is cleared after ShowTone.
      PreviewDirty() = false;
      StartAdjustTimer(d);
      // Taken after ShowTone, the copy holds the shown values already clamped to the range.
      Keep();
      return TRUE;
    case WM_DRAWITEM:
      return lParam && DrawAdjustPicture(d, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_HSCROLL: {
      int c = 0;
      while (c < 3 && reinterpret_cast<HWND>(lParam) != GetDlgItem(d, kBars[c])) ++c;
      if (c == 3) return TRUE;
      int& value = Values(c)[a.balanceTone];
      int to;
      if (!ScrollValue(wParam, value, 1, 10, -kLimit, kLimit, to)) return TRUE;
      value = to;
      kShow[c](d);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= kIdShadows && id <= kIdHighlights) {
        if (HIWORD(wParam) != BN_CLICKED || id - kIdShadows == a.balanceTone) return TRUE;
        // The range must change before the fields do: their EN_CHANGE writes into the element
        // balanceTone names, and the new numbers would otherwise overwrite the old range.
        a.balanceTone = id - kIdShadows;
        CheckRadioButton(d, kIdShadows, kIdHighlights, id);
        ShowTone(d);
        for (int c = 0; c < 3; ++c) {
          SetScrollRange(GetDlgItem(d, kBars[c]), SB_CTL, -kLimit, kLimit, FALSE);
          SetScrollPos(GetDlgItem(d, kBars[c]), SB_CTL, Values(c)[a.balanceTone], TRUE);
        }
        PreviewDirty() = true;
        return TRUE;
      }
      if (const int c = ChannelOfField(id); c >= 0) {
        if (HIWORD(wParam) != EN_CHANGE) return FALSE;
        if (NumberFieldChanged(d, id, kBars[c], Values(c)[a.balanceTone], -kLimit, kLimit, kShow[c]))
          SetBalanceLevels(a, Values(c), c);
        return TRUE;
      }
      switch (id) {
        case kIdAdjustDefault:
          for (int c = 0; c < 3; ++c) {
            for (int t = 0; t < 3; ++t) Values(c)[t] = 0;
            a.balance[c] = BalanceLevels{};
          }
          a.balanceTone = 0;
          CheckRadioButton(d, kIdShadows, kIdHighlights, kIdShadows);
          ShowTone(d);
          PreviewDirty() = true;
          return TRUE;
        case IDOK: {
          for (int c = 0; c < 3; ++c) {
            // An emptied field leaves its value alone during editing, so OK reads the text again;
            // a field that fails the check keeps the dialog open with nothing saved.
            const std::string text = FieldText(d, kFields[c]);
            if (!CheckNumberField(d, kFields[c], text.c_str(), -kLimit, kLimit, kShow[c])) return TRUE;
          }
          BuildCurrentAdjustLut();
          // The balance stage does not write the fourth table, so it is filled after the build and
          // before the save.
          CopyThirdTableToFourth();
          SaveStateFile();
          EndAdjustDialog(d);
          return TRUE;
        }
        case IDCANCEL:
          // Refreshes have built the tables from edited values, so the old values go back before
          // the rebuild.
          Restore();
          BuildCurrentAdjustLut();
          EndAdjustDialog(d);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}
