// What the scan dialogs share while they are up: their windows, the
// preview area and the selection frame with its drag, the animation, and
// the source's own loop. Internal to the dialogs' files.
#pragma once

#include "frame_geometry.h"
#include "scanner_protocol.h"
#include "win/dialog.h"
#include "win/user.h"

// Control ids of the dialogs.
enum ScanControlId : int {
  kIdClose = 2,
  kIdRulerFrame = 701,
  kIdPreviewArea = 702,
  kIdWidthText = 704,
  kIdHeightText = 705,
  kIdClear = 706,
  kIdUnit = 707,
  kIdPrescan = 708,
  kIdHelp = 709,
  kIdOriginalSize = 711,
  kIdScanType = 712,
  kIdResolution = 713,
  kIdAuto = 714,
  kIdManual = 715,
  kIdImageSize = 716,
  kIdScan = 718,
  kIdAbout = 724,
  kIdRotation = 725,
  kIdFirstAdjust = 753,  // .. 758
  kIdLastAdjust = 758,
  kIdDefault = 761,
};

// Template ids.
constexpr int kPreviewTemplate = 700;
constexpr int kAutoTemplate = 710;
constexpr int kManualTemplate = 730;
constexpr int kProgressTemplate = 770;
constexpr int kAboutTemplate = 780;
constexpr int kPauseTemplate = 950;

struct ScanDialogState {
  HWND preview = nullptr, automatic = nullptr, manual = nullptr;
  HWND owner = nullptr;
  bool creatingSettings = false;  // false while the preview window is made
  POINT previewAt{-32768, -32768}, settingsAt{-32768, -32768};  // last docked places
  RECT rulerFrame{};  // control 701, preview client pixels
  PreviewArea area;   // control 702
  RECT frame{};       // the selection frame
  FrameSpot spot = kSpotOutside;
  bool moveRight = false, moveBottom = false;  // which edges a resize moves
  bool dragging = false, moving = false;
  POINT offset{0, 0};  // cursor to the frame's top-left corner while moving
  UINT_PTR timer = 0;
  bool timerRunning = false;
  int phase = 0;
  int screenBits = 24;
  bool prescanning = false;
  BYTE prescanKind = 2;
  // The source's own loop (applications that do not pump events).
  bool loopRunning = false;
  bool loopEnded = false;
};

ScanDialogState& ScanUi();

// Whether the probe found a device.
bool DevicePresent();
// The settings dialog of the current mode (the one shown).
HWND CurrentSettingsDialog();

// The dialog procedure of dialogs 700, 710 and 730.
INT_PTR CALLBACK Setting(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Creates settings dialog 710 or 730 owned by the preview window.
HWND CreateSettingsDialog(bool manual);

// The frame's settings, the width, height and image-size texts.
void UpdateFrameSettings();
// Starts and stops the frame's 100 ms animation.
void StartAnimation();
void StopAnimation();
// The preview window's picture is out of date (it is drawn when shown).
void RefreshPreview();

// The device ready, not busy and not jammed, each refusal shown (the
// pipes closed on a refusal when asked); `state` its device state.
bool DeviceAnswersReady(bool closeOnRefusal, DeviceState& state);

// The Prescan button (708) and the prescan itself (1 when the prescan
// file was replaced).
void OnPrescan(HWND dialog);
int RunPrescan();

// Mouse messages of the preview window.
void OnPreviewMouse(HWND preview, UINT message, WPARAM keys, POINT p);

// WM_DRAWITEM of the three dialogs.
void DrawScanItem(HWND dialog, const DRAWITEMSTRUCT& item);

// Modal dialogs: `RunDialog` answers 0 without a procedure.
INT_PTR RunDialog(int templateId, HWND owner, DLGPROC procedure);
INT_PTR CALLBACK PauseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Calib(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The source's own module (its dialog templates).
HINSTANCE SourceInstance();
