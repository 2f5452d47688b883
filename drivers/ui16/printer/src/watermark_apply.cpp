// The watermark list operations and the choice's settings
// (ui16/watermark_apply.h).
#include "ui16/watermark_apply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ui16/sheet_message.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "win/dialog.h"
#include "win/messages.h"
#include "win/resource.h"
#include "win/user.h"
#include "win/windowsx.h"

namespace {

constexpr DWORD kPrinterText = 5, kPrinterOutline = 0x10, kPrinterPicture = 6;

watermark* NewBlock(int records) {
  return static_cast<watermark*>(GlobalAllocPtr(GHND, size_t(records) * sizeof(watermark)));
}

size_t Length(const char* text, size_t size) { return strnlen(text, size); }

// Copies a text into a settings field, zero-filled; false when it does not
// fit with its terminator.
bool PutText(char* field, size_t size, const char* text, size_t textSize) {
  const size_t n = Length(text, textSize);
  std::memset(field, 0, size);
  if (n >= size) return false;
  std::memcpy(field, text, n);
  return true;
}

// The same for a field that may be filled to its last byte.
void PutFull(char* field, size_t size, const char* text, size_t textSize) {
  const size_t n = std::min(Length(text, textSize), size);
  std::memset(field, 0, size);
  std::memcpy(field, text, n);
}

void ClearFields(QLDEVMODE* r) {
  DDIGUIINFO& g = r->gui;
  g.ulWMType = 0;
  g.sWMOnePage = 0;
  g.ulWMColor = 0;
  g.sWMBold = 0;
  g.sWMItalic = 0;
  std::memset(g.wcWMOverlayName, 0, sizeof g.wcWMOverlayName);
  g.ulWMPtSize = 0;
  g.ulWMAngle = 0;
  g.sWMCharSet = 0;
  g.ptlWMPosition = {0, 0};
}

// The fields of choice r in one record; false when its path does not fit.
bool PutChoice(WATERMARKSHEET* s, QLDEVMODE* rec, const watermark& r, BOOL onePage) {
  DDIGUIINFO& g = rec->gui;
  ClearFields(rec);
  g.sWMOnePage = SHORT(onePage ? 1 : 0);
  g.usWMPlacement = WORD(r.sPlacement);
  g.ptlWMPosition.x = WatermarkDots(r.ptlWMPosition.x, g.ulResolution);
  g.ptlWMPosition.y = -WatermarkDots(r.ptlWMPosition.y, g.ulResolution);
  const bool text = r.ulWMType == WM_KIND_TEXT;
  if (s->sPDL == 4 || (text && !r.bOutline && s->sPDL != 3)) {
    if (text) {
      g.ulWMType = kPrinterText | (s->sPDL == 4 && r.bOutline ? kPrinterOutline : 0);
      PutFull(g.wcWMString, sizeof g.wcWMString, r.tcWMString, sizeof r.tcWMString);
      PutText(g.wcWMFace, sizeof g.wcWMFace, r.tcWMFace, sizeof r.tcWMFace);
      g.sWMCharSet = r.ucWMCharSet;
      g.ulWMPtSize = DWORD(r.sWMPtSize);
      g.sWMBold = r.bWMBold;
      g.sWMItalic = r.bWMItalic;
      g.ulWMAngle = DWORD(r.sWMAngle);
      g.ulWMColor = r.ulWMColor;
    } else {
      g.ulWMType = kPrinterPicture;
      if (!PutText(g.wcWMOverlayName, sizeof g.wcWMOverlayName, r.tcImageName, sizeof r.tcImageName)) return false;
    }
    // The record's own transparency: the sheet has no control for it.
    g.gui_info.sWMTransparency = r.sTransparency;
    g.gui_info.szlWMScale = {r.lScaleX, r.lScaleY};
    return true;
  }
  g.ulWMType = QL_WMTYPE_RENDERED_FILE;
  const bool colour = g.ulColorMode == 42 || (g.ulColorMode == 1 && rec->dm.dmColor == DMCOLOR_COLOR);
  g.ulWMWidth = DWORD(r.lWidth);
  g.ulWMLength = DWORD(r.lHeight);
  g.sWMResolution = r.sWMResolution;
  return PutText(g.wcWMOverlayName, sizeof g.wcWMOverlayName, colour ? r.tcColorName : r.tcMonoName, WM_PATH_SIZE);
}

// A record's rendered files deleted and the values named by them emptied
// (both need the paths, which each clears).
void DropRenderedFiles(WATERMARKSHEET* s, watermark* w) {
  watermark files = *w;
  ClearWatermarkFileValues(s->tcDeviceName, s->lpQLDM, w);
  DeleteWatermarkFiles(s->tcPrinterFolder, &files);
  std::memset(w->tcMonoName, 0, sizeof w->tcMonoName);
  std::memset(w->tcColorName, 0, sizeof w->tcColorName);
}

}  // namespace

bool CompactWatermarks(WATERMARKSHEET* s) {
  int count = 0;
  for (int i = 0; i <= s->sNumWatermarks; ++i)
    if (s->lpWatermarks[i].ulWMType != 0) ++count;
  watermark* block = NewBlock(count + 1);
  if (block == nullptr) return false;
  int at = 0;
  for (int i = 0; i <= s->sNumWatermarks; ++i)
    if (s->lpWatermarks[i].ulWMType != 0) block[at++] = s->lpWatermarks[i];
  block[at] = NewWatermarkRecord();
  GlobalFreePtr(s->lpWatermarks);
  s->lpWatermarks = block;
  s->sNumWatermarks = SHORT(count);
  return true;
}

bool DeleteWatermark(WATERMARKSHEET* s, int i) {
  if (i < 0 || i >= s->sNumWatermarks) return false;
  watermark* deleted = NewBlock(s->sNumDeletedWatermarks + 1);
  if (deleted == nullptr) return false;
  if (s->lpDeletedWatermarks != nullptr) {
    std::memcpy(deleted, s->lpDeletedWatermarks, size_t(s->sNumDeletedWatermarks) * sizeof(watermark));
    GlobalFreePtr(s->lpDeletedWatermarks);
  }
  deleted[s->sNumDeletedWatermarks] = s->lpWatermarks[i];
  s->lpDeletedWatermarks = deleted;
  ++s->sNumDeletedWatermarks;
  s->lpWatermarks[i].ulWMType = 0;
  if (!CompactWatermarks(s)) s->lpWatermarks[i] = deleted[s->sNumDeletedWatermarks - 1];
  return true;
}

bool ApplyWatermarkChoice(WATERMARKSHEET* s, int index, BOOL onePage) {
  bool ok = true;
  QLDEVMODE* records[] = {s->lpQLDM, s->lpPageQLDM};
  if (index < 0 || index >= s->sNumWatermarks) {
    for (QLDEVMODE* rec : records)
      if (rec != nullptr) ClearFields(rec);
  } else {
    watermark& r = s->lpWatermarks[index];
    const bool printerDraws = s->sPDL == 4 || (r.ulWMType == WM_KIND_TEXT && !r.bOutline && s->sPDL != 3);
    if (!printerDraws && r.tcMonoName[0] == '\0') {
      WatermarkMakerOutcome outcome{};
      MakeWatermarkFiles(MakerTargetOf(s), &r, FALSE, &outcome);
      if (outcome != WatermarkMakerOutcome::kDone) ok = false;
    }
    for (QLDEVMODE* rec : records)
      if (rec != nullptr && !PutChoice(s, rec, r, onePage)) {
        Tracef(1, "ERROR: the path of watermark %d does not fit the settings: no watermark\n", index);
        ClearFields(rec);
        ok = false;
      }
  }
  SetWatermarks(s->tcDeviceName, s->lpWatermarks, s->sNumWatermarks);
  s->sOldNumWatermarks = s->sNumWatermarks;
  return ok;
}

BOOL ApplyWatermark(HWND window, int control, WATERMARKSHEET* s) {
  if (!s->bWatermarksChanged && control != IDC_SETUP_WATERMARK) return TRUE;
  for (int i = 0; i < s->sNumDeletedWatermarks; ++i) DropRenderedFiles(s, &s->lpDeletedWatermarks[i]);
  if (s->lpDeletedWatermarks != nullptr) GlobalFreePtr(s->lpDeletedWatermarks);
  s->lpDeletedWatermarks = nullptr;
  s->sNumDeletedWatermarks = 0;
  for (int i = 0; i < s->sNumWatermarks && s->lpWatermarks[i].tcWMString[0] != '\0'; ++i) {
    watermark& w = s->lpWatermarks[i];
    if (!w.bChanged) continue;
    DropRenderedFiles(s, &w);
    w.bChanged = 0;
  }
  int index;
  if (control == IDC_SETUP_WATERMARK) {
    const HWND combo = GetDlgItem(window, IDC_SETUP_WATERMARK);
    index = int(LONG(SendMessage(combo, CB_GETITEMDATA, SendMessage(combo, CB_GETCURSEL, 0, 0), 0)));
  } else {
    const HWND list = GetDlgItem(window, IDC_WM_LIST);
    const LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
    index = at == LB_ERR ? -1 : int(LONG(SendMessage(list, LB_GETITEMDATA, at, 0)));
    for (QLDEVMODE* rec : {s->lpQLDM, s->lpPageQLDM})
      if (rec != nullptr) rec->gui.gui_info.sSetupSelection = SHORT(index);
    if (s->hWndSetup != nullptr) {
      const BOOL onePage = index >= 0 && s->lpQLDM->gui.sWMOnePage;
      CheckDlgButton(s->hWndSetup, IDC_SETUP_FIRST_PAGE, onePage ? BST_CHECKED : BST_UNCHECKED);
      EnableWindow(GetDlgItem(s->hWndSetup, IDC_SETUP_FIRST_PAGE), index >= 0);
    }
  }
  const BOOL onePage = s->hWndSetup != nullptr && IsDlgButtonChecked(s->hWndSetup, IDC_SETUP_FIRST_PAGE);
  // The user learns why the pages will come without it (not made, or its
  // path does not fit the settings).
  if (!ApplyWatermarkChoice(s, index, onePage) &&
      ShowLanguageMessage(window, s->hResource, s->lpHelpFile, MSG_MODEL_TEXT, -IDS_WM_NOT_MADE) < 0)
    Tracef(1, "ERROR: the refused watermark could not be told\n");
  return TRUE;
}

int FindWatermarkBySettings(const watermark* list, const DDIGUIINFO* g) {
  if (list == nullptr) return -1;
  const auto same = [](const char* a, size_t an, const char* b, size_t bn) {
    return std::string(a, strnlen(a, an)) == std::string(b, strnlen(b, bn));
  };
  for (int i = 0; list[i].ulWMType != 0; ++i) {
    const watermark& r = list[i];
    if (g->ulWMType & 1) {
      if (same(r.tcWMString, sizeof r.tcWMString, g->wcWMString, sizeof g->wcWMString) &&
          same(r.tcWMFace, sizeof r.tcWMFace, g->wcWMFace, sizeof g->wcWMFace) &&
          r.ucWMCharSet == BYTE(g->sWMCharSet) && DWORD(r.sWMPtSize) == g->ulWMPtSize &&
          r.bWMBold == g->sWMBold && r.bWMItalic == g->sWMItalic && DWORD(r.sWMAngle) == g->ulWMAngle &&
          r.ulWMColor == g->ulWMColor && (r.bOutline != 0) == ((g->ulWMType & 0x10) != 0))
        return i;
    } else if (g->ulWMType & 2) {
      if (same(r.tcImageName, sizeof r.tcImageName, g->wcWMOverlayName, sizeof g->wcWMOverlayName) &&
          r.lScaleX == g->gui_info.szlWMScale.cx && r.lScaleY == g->gui_info.szlWMScale.cy &&
          WORD(r.sPlacement) == g->usWMPlacement)
        return i;
    } else if (g->wcWMOverlayName[0] != '\0') {
      if (same(r.tcMonoName, WM_PATH_SIZE, g->wcWMOverlayName, sizeof g->wcWMOverlayName) ||
          same(r.tcColorName, WM_PATH_SIZE, g->wcWMOverlayName, sizeof g->wcWMOverlayName))
        return i;
    }
  }
  return -1;
}

BYTE GreyOfColour(DWORD c) {
  return BYTE(((c & 0xFF) * 74 + ((c >> 8) & 0xFF) * 155 + ((c >> 16) & 0xFF) * 27) >> 8);
}

int GreyPercent(DWORD colour) { return 100 - (100 * GreyOfColour(colour) + 128) / 255; }

DWORD ColourOfPercent(int p) {
  const DWORD g = p <= 0 ? 255 : p >= 100 ? 0 : DWORD((25550 - 255 * p) / 100);
  return g | (g << 8) | (g << 16);
}
