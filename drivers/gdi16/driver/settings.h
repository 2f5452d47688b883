// The settings bridge: the exports through which Windows asks for the
// settings record, its dialog and the device's capabilities. The settings
// logic itself is the user-interface module's; the driver builds working
// records (the public DEVMODE followed by the private part), merges an
// application's DEVMODE into them and hands them to the GUI functions.
#pragma once

#include "gui_link.h"
#include "pdevice.h"

namespace imgdrv {

// The private part's size the user-interface module states.
WORD PrivateSize();

// A zero-filled working record of PUBLIC_SIZE + PrivateSize() bytes, or
// null; freed with FreeWorkingRecord.
LPDEVMODE AllocWorkingRecord();
void FreeWorkingRecord(LPDEVMODE record);
inline LPDDIGUIINFO PrivateOf(LPDEVMODE record) {
  return reinterpret_cast<LPDDIGUIINFO>(reinterpret_cast<LPBYTE>(record) + PUBLIC_SIZE);
}

// The printer's settings: the defaults of its model with its stored
// settings over them. Always 1: for a model that cannot be found the record
// holds the defaults the user-interface module gives without one.
BOOL BuildDefaultDevMode(LPDEVMODE record, LPCSTR device, LPCSTR port);

// Merges an application's DEVMODE (field by field within the limits of
// each, then its private part through GUIMODIFY when it carries one).
void MergeDevMode(const DEVMODE* input, LPDEVMODE record);

// The worker behind EXTDEVICEMODE, ADVANCEDSETUPDIALOG and
// EXTDEVICEMODEPROPSHEET.
struct SettingsRequest {
  HWND hwnd = nullptr;
  LPDEVMODE output = nullptr;
  DWORD outputSize = 0;  // room at output; 0 when the caller did not say
  LPCSTR device = nullptr;
  LPCSTR port = nullptr;
  const DEVMODE* input = nullptr;
  WORD mode = 0;
  SHORT sheet = 0;
  GUIADDPAGEPROC addPage = nullptr;
  LPARAM data = 0;
};
int ExtDeviceModeWorker(const SettingsRequest& request);

}  // namespace imgdrv
