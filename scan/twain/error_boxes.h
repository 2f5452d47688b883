// The message boxes of the source: the failure box of the TWAIN triplets
// and the box of the scanning side.
#pragma once

#include <string>

#include "twain_types.h"
#include "win/types.h"

// Messages of the scanning side (string ids).
enum ScanMessageId : UINT {
  kMsgScannerNotReady = 104,
  kMsgReadDataError = 110,
  kMsgDocumentJam = 117,
  kMsgScannerBusy = 118,
  kMsgDiskWriteError = 150,
  kMsgMemoryNotEnough = 203,
  kMsgAreaTooBig = 204,
  kMsgMachineError = 206,
  kMsgFeederNoCustom = 411,
};

// The message of a non-zero scanner status: jam, machine error or busy
// (unknown values count as a machine error).
UINT StatusMessage(BYTE status);

// Shows a box; answers the button pressed (IDOK when no window system is
// there to show it, the text then going to standard error).
int SourceMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style);

// The failure box of a triplet: string `id` followed by the text of the
// condition code, owned by the window of the last MSG_ENABLEDS; nothing
// when the string is missing.
void TwainErrorBox(UINT id, TW_UINT16 code);

// A refused triplet: the condition code set, box `box` shown with it when
// one is given; answers TWRC_FAILURE.
TW_UINT16 RefuseTriplet(TW_UINT16 code, UINT box = 0);

// The box of the scanning side: string `id` (or "Error Code = <id>"), with
// the first "$" replaced by `insert` when one is given.
int ScanErrorBox(HWND owner, UINT id, const char* insert);

// The owner of boxes that the description gives "the active window".
HWND ActiveWindow();

// The caption of every box: the model name.
std::string BoxCaption();

constexpr UINT kBoxOk = 0x00000000;
constexpr UINT kBoxIconError = 0x00000010;
constexpr UINT kBoxIconWarning = 0x00000030;
