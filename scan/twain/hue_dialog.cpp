// Dialog 910, hue, saturation and lightness, exported as HueSat. It edits
// working values; each refresh copies them into the live ones, OK stores
// them in the hue records, Cancel reads the records back.
#include <algorithm>
#include <cstring>

#include "adjust_dialog_common.h"
#include "adjust_dialogs.h"
#include "adjust_lut.h"
#include "number_fields.h"
#include "pixel_lines.h"
#include "state_file.h"

namespace {

// Runs the hue dialog as a single procedure over one shared Working object, which holds hue,
// saturation and lightness per range, entry 0 being the master. Fields and scroll bars change the
// selected range's entry, and CopyToLive, handed to the preview when the dialog opens, carries the
// entries into Adjustments(). OK depends on the order check, copy, store, save, because
// StoreRecords reads the live settings and not the working ones. The swatches show the master
// entry whatever range is selected.
constexpr int kIdHueBar = 911, kIdHue = 912, kIdSatBar = 913, kIdSat = 914, kIdLightBar = 915, kIdLight = 916;
constexpr int kIdFirstRange = 920, kIdLastRange = 926;
constexpr int kIdFirstSwatch = 930, kSwatches = 6, kStrip = 40;

// factor is 3 for the master range and 1 for the others, so it has to change together with range.
struct Working {
  int hue[kHueRecordCount], saturation[kHueRecordCount], lightness[kHueRecordCount];
  int range = 0, factor = 3;
};
// One instance serves the whole process, so WM_INITDIALOG refills it each time the dialog opens.
Working w;

// Red, yellow, green, cyan, blue, magenta (red, green, blue on or off).
constexpr BYTE kSwatchColours[kSwatches][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};

// The master hue runs over -180..180 (60 * 3), a single range over -60..60 (60 * 1).
int HueLimit() { return 60 * w.factor; }

void ShowHue(HWND d) { ShowClamped(d, kIdHue, w.hue[w.range], -HueLimit(), HueLimit()); }
void ShowSat(HWND d) { ShowClamped(d, kIdSat, w.saturation[w.range], -100, 100); }
void ShowLight(HWND d) { ShowClamped(d, kIdLight, w.lightness[w.range], -100, 100); }

void Limit(int& v, int low, int high) { v = v < low ? low : v > high ? high : v; }

// The working values into the live ones: hues brought into -180..180,
// saturation and lightness limited to -100..100.
void CopyToLive() {
  AdjustSettings& a = Adjustments();
  for (int i = 0; i < kHueRecordCount; ++i) {
    // One turn is added or taken, so 200 becomes -160; the working hue keeps its own value.
    int h = w.hue[i];
    if (h > 180) h -= 360;
    if (h < -180) h += 360;
    a.hue[i] = h;
    a.saturation[i] = w.saturation[i];
    a.lightness[i] = w.lightness[i];
    Limit(a.saturation[i], -100, 100);
    Limit(a.lightness[i], -100, 100);
  }
}

// A record is six bytes: hue, saturation and lightness, each a word with its low byte first. The
// saturation of record 2 therefore lies at bytes 14 and 15.
void StoreRecords() {
  const AdjustSettings& a = Adjustments();
  BYTE* r = AdjustmentTables().hueRecords;
  for (int i = 0; i < kHueRecordCount; ++i) {
    const int values[3] = {a.hue[i], a.saturation[i], a.lightness[i]};
    for (int k = 0; k < 3; ++k) {
      const WORD word = EncodeHueWord(values[k]);
      r[6 * i + 2 * k] = static_cast<BYTE>(word & 0xFF);
      r[6 * i + 2 * k + 1] = static_cast<BYTE>(word >> 8);
    }
  }
}

// Undoes the preview: CopyToLive has overwritten the live settings, while the records change only
// in StoreRecords.
void ReadRecords() {
  AdjustSettings& a = Adjustments();
  const BYTE* r = AdjustmentTables().hueRecords;
  for (int i = 0; i < kHueRecordCount; ++i) {
    int* values[3] = {&a.hue[i], &a.saturation[i], &a.lightness[i]};
    for (int k = 0; k < 3; ++k) {
      const WORD word = static_cast<WORD>(r[6 * i + 2 * k] | r[6 * i + 2 * k + 1] << 8);
      *values[k] = DecodeHueWord(word, k == 0 ? 180 : 100);
    }
  }
}

// One swatch: its strip through the hue routine with the working master
// values, stretched inside its frame.
void DrawSwatch(const DRAWITEMSTRUCT& item) {
  const int s = static_cast<int>(item.CtlID) - kIdFirstSwatch;
  const RECT& r = item.rcItem;
  DrawItemFrame(item.hDC, r);
  // Two pixels go to the frame, and kStrip caps the rest because line holds no more pixels than
  // that.
  const int width = std::min<int>(r.right - r.left - 2, kStrip);
  if (width <= 0) return;
  BYTE line[kStrip * 3];
  for (int i = 0; i < width; ++i)
    for (int c = 0; c < 3; ++c) line[3 * i + c] = kSwatchColours[s][2 - c] ? 255 : 0;  // blue, green, red
  // The remainder is made non-negative before the cast, so hue -30 is passed as 330. Saturation
  // and lightness move from -100..100 to 0..200, which fits a byte.
  AdjustHueSatLight(line, static_cast<WORD>(width * 3), 1, static_cast<WORD>((w.hue[0] % 360 + 360) % 360),
                    static_cast<BYTE>(w.saturation[0] + 100), static_cast<BYTE>(w.lightness[0] + 100), 1);
  DrawLineImage(item.hDC, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, line, width);
}

// The range is set without a redraw, as the SetScrollPos after it repaints the bar.
void SetBar(HWND d, int bar, int low, int high, int value) {
  SetScrollRange(GetDlgItem(d, bar), SB_CTL, low, high, FALSE);
  SetScrollPos(GetDlgItem(d, bar), SB_CTL, value, TRUE);
}

void ShowAll(HWND d) {
  ShowHue(d);
  ShowSat(d);
  ShowLight(d);
}

}  // namespace

INT_PTR CALLBACK HueSat(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  AdjustSettings& a = Adjustments();
  switch (message) {
    case WM_INITDIALOG:
      // Filled before CopyToLive is handed over: called with values left from an earlier dialog,
      // it would overwrite the live settings.
      std::memcpy(w.hue, a.hue, sizeof w.hue);
      std::memcpy(w.saturation, a.saturation, sizeof w.saturation);
      std::memcpy(w.lightness, a.lightness, sizeof w.lightness);
      BeginAdjustPreview(d, kStageHueSat, false, CopyToLive);
      for (int id = kIdFirstRange + 1; id <= kIdLastRange; ++id) EnableWindow(GetDlgItem(d, id), FALSE);
      w.range = 0;
      w.factor = 3;
      CheckRadioButton(d, kIdFirstRange, kIdLastRange, kIdFirstRange);
      ShowAll(d);
      // Cleared after the fields are filled, so a mark set during the set-up does not count as an
      // edit.
      PreviewDirty() = false;
      StartAdjustTimer(d);
      return TRUE;
    case WM_DRAWITEM: {
      if (!lParam) return FALSE;
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID >= kIdFirstSwatch && item.CtlID < kIdFirstSwatch + kSwatches) return DrawSwatch(item), TRUE;
      return DrawAdjustPicture(d, item);
    }
    case WM_TIMER:
      return AdjustTimer(d, wParam);
    case WM_HSCROLL: {
      HWND bar = reinterpret_cast<HWND>(lParam);
      // A bar that is neither hue nor saturation is taken as lightness.
      const bool hue = bar == GetDlgItem(d, kIdHueBar), sat = bar == GetDlgItem(d, kIdSatBar);
      // A reference into w, so the assignment below changes the selected range's entry directly.
      int& value = hue ? w.hue[w.range] : sat ? w.saturation[w.range] : w.lightness[w.range];
      const int limit = hue ? HueLimit() : 100;
      int to;
      if (!ScrollValue(wParam, value, 1, 10, -limit, limit, to)) return TRUE;
      value = to;
      hue ? ShowHue(d) : sat ? ShowSat(d) : ShowLight(d);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      switch (id) {
        case kIdHue:
        case kIdSat:
        case kIdLight:
          if (HIWORD(wParam) != EN_CHANGE) return FALSE;
          if (id == kIdHue) NumberFieldChanged(d, id, kIdHueBar, w.hue[w.range], -HueLimit(), HueLimit(), ShowHue);
          if (id == kIdSat) NumberFieldChanged(d, id, kIdSatBar, w.saturation[w.range], -100, 100, ShowSat);
          if (id == kIdLight) NumberFieldChanged(d, id, kIdLightBar, w.lightness[w.range], -100, 100, ShowLight);
          return TRUE;
        case kIdAdjustDefault:
          // Zeroes the entries of every range, not just the one shown, but keeps range and factor
          // so that the limits still fit the selected button.
          w = Working{{}, {}, {}, w.range, w.factor};
          ShowAll(d);
          PreviewDirty() = true;
          return TRUE;
        case IDOK: {
          const std::string h = FieldText(d, kIdHue), s = FieldText(d, kIdSat), l = FieldText(d, kIdLight);
          // The checks stop at the first field that fails, and the dialog then stays open with
          // nothing stored.
          if (!CheckNumberField(d, kIdHue, h.c_str(), -HueLimit(), HueLimit(), ShowHue) ||
              !CheckNumberField(d, kIdSat, s.c_str(), -100, 100, ShowSat) ||
              !CheckNumberField(d, kIdLight, l.c_str(), -100, 100, ShowLight))
            return TRUE;
          // Copies once more, since an edit may be newer than the last refresh; StoreRecords then
          // encodes these live values.
          CopyToLive();
          StoreRecords();
          SaveStateFile();
          EndAdjustDialog(d);
          return TRUE;
        }
        case IDCANCEL:
          ReadRecords();
          EndAdjustDialog(d);
          return TRUE;
        default:
          // A click on the range already selected falls through to FALSE and changes nothing.
          if (id >= kIdFirstRange && id <= kIdLastRange && HIWORD(wParam) == BN_CLICKED && id - kIdFirstRange != w.range) {
            w.range = id - kIdFirstRange;
            // Set before the fields and bars are refreshed, because HueLimit depends on it.
            w.factor = id == kIdFirstRange ? 3 : 1;
            ShowAll(d);
            SetBar(d, kIdHueBar, -HueLimit(), HueLimit(), w.hue[w.range]);
            SetBar(d, kIdSatBar, -100, 100, w.saturation[w.range]);
            SetBar(d, kIdLightBar, -100, 100, w.lightness[w.range]);
            CheckRadioButton(d, kIdFirstRange, kIdLastRange, id);
            PreviewDirty() = true;
            return TRUE;
          }
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}
