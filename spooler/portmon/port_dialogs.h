// The monitor's user interface, from its own resources: the Add Port and
// Configure Port dialog (template 200), the connection retry dialog (101)
// and the message boxes they show.
#pragma once

#include "tcpmon_ports.h"
#include "win/dialog.h"

namespace tcpmon {

// Templates, controls and strings of the module's resources.
constexpr int kPortDialog = 200, kRetryDialog = 101;
constexpr int kIdPortName = 201, kIdPortNameLabel = 1005, kIdAddress = 1000, kIdRaw = 1008, kIdLpr = 1009,
              kIdPortNumber = 1010, kIdPortNumberLabel = 1011, kIdQueue = 1012, kIdByteCounting = 1013,
              kIdQueueLabel = 1014;
constexpr UINT kStrInvalidName = 501, kStrPortExists = 502, kStrInvalidAddress = 503, kStrInvalidNumber = 504,
               kStrInvalidQueue = 505, kStrCaption = 700;

// The retry dialog presses Retry itself after this many ticks of its
// one-second timer.
constexpr UINT_PTR kRetryTimer = 1;
constexpr int kRetrySeconds = 5;

// The module's instance, kept by DllMain: its resources.
void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

enum class PortDialogMode { kAdd, kConfigure };

// Shows dialog 200 over `owner`. In add mode `data` comes empty; in
// configure mode it holds the port's stored form. True when the dialog
// ended with OK: name, address, LPR flag, port number, queue and byte
// counting then hold what was checked (an empty name in add mode, or an
// empty address in configure mode, is OK without checks: the caller
// cancels). Other fields of `data` stay as they came.
bool RunPortDialog(HWND owner, PortDialogMode mode, TCPMON_PORT_DATA& data);

// True when a dialog can get an answer: a display shows it to a person, or
// the process plays its dialogs with a UI script. Without either (a
// spooler run) the monitor keeps to its settings instead of asking.
bool UiCanBeShown();

// Dialog 101 after a refused connection: IDOK (Retry, pressed or by its
// timer after kRetrySeconds) or IDCANCEL. No owner window.
INT_PTR AskToRetryConnection();

// A message box of the monitor: string `textId` formatted with the
// arguments (cut at 1024 bytes) and a line feed, under string
// `captionId`. Unless it is system-modal it asks to be shown in front of
// every window.
int PortMessageBox(HWND owner, UINT style, UINT captionId, UINT textId, ...);

}  // namespace tcpmon
