// The scanner on its still-image USB device: finding and opening it, its
// command and data pipes, the protocol's commands, and the probe made when
// the source is opened.
#pragma once

#include <string>

#include "scanner_protocol.h"
#include "win/types.h"

// What the probe found; zeros until a device answered.
struct DeviceLimits {
  int maxXResolution = 0;
  int maxYResolution = 0;
  int bedWidth = 0;   // hundredths of an inch
  int bedHeight = 0;
  std::string modelText;    // "Unknown" until a device answered
  std::string prescanName;  // name of the prescan file
};
DeviceLimits& Limits();

// Product ids of the accepted devices.
constexpr WORD kAcceptedProductId = 0x0423;

// Pipe transfers: ReadPipe answers 1 when exactly `size` bytes arrived,
// WritePipe 1 when any byte was written.
int ReadPipe(HANDLE pipe, DWORD size, void* buffer);
int WritePipe(HANDLE pipe, DWORD size, const void* buffer);

// 0 when both pipes are open and the device answers a status command, -1
// otherwise. An open command pipe that still answers is reused. The device
// is claimed first (opened without sharing), so that no other session, of
// this user's root or another, sends it commands meanwhile; a device
// claimed elsewhere is passed over (ScannerBusy says so).
int OpenScanner();
// Closes every open pipe; answers 1. The claim on the device stays while
// an open session keeps it.
int CloseScanner();
// Keeps the claim from a successful MSG_OPENDS to MSG_CLOSEDS.
void KeepScannerClaim(bool keep);
// Closes the pipes and gives the claim back.
void ReleaseScanner();
// Whether the last OpenScanner passed over a device claimed elsewhere.
bool ScannerBusy();
// Whether the command pipe is open.
bool ScannerOpen();

// Commands. The three without a reply answer 1 when the block was written;
// the others 1 when the block was written and the whole reply arrived.
int SetTransferSize(DWORD total);
int GetScanStatus(BYTE* status);
int EndScan();
int ReadScanParameters(ScanParameters* out);
int SendScanWindow(const ScanWindow& window);
int GetDeviceState(DeviceState* out);
// Answers n, or 0 when n is 0, negative or 65536 or more, the buffer null,
// or the write or read failed.
long ReadScanData(BYTE* buffer, long n);

// The status byte of the last status command the window routines sent.
BYTE LastScanStatus();

// Sends the window, reads the parameters and a status. 1 only when all
// three succeed, the status is 0 and the parameters are usable; unusable
// parameters end the scan on the device (EndScan).
int SetScanWindow(ScanParameters* params, const ScanWindow& window);
// The same, then the transfer size of the raw image.
int SetScanWindowAndSize(ScanParameters* params, const ScanWindow& window);

// The probe of MSG_OPENDS: opens the device, checks its status (showing
// the matching message) and sets the device limits.
void ProbeScanner(HWND owner);
