// Per-printer data of the user-interface DLL: the model name, the
// arbitrary-margins flag and named values, all in the printer-data store of
// the platform (win/printerdata.h). The stored settings record is the
// settings core's (ui16/printer_data.h).
#pragma once

#include "win/printerdata.h"
#include "win/types.h"

#define MODEL_NAME_SIZE 32

// Reads printer data `name` (a value name, or an integer item such as
// INT_PD_DEFAULT_DEVMODE) of printer `device`. Answers 0 when the value was
// read; a missing value answers ERROR_FILE_NOT_FOUND with *needed 0, a
// buffer too small ERROR_MORE_DATA with *needed the stored size. With a null
// buffer and size 0 only *needed is answered.
DWORD w9xGetPrinterData(LPCSTR device, LPCSTR name, LPDWORD type, LPBYTE buffer, DWORD size,
                        LPDWORD needed);

// The printer's model name (printer data item 2) into `out`
// (MODEL_NAME_SIZE bytes, terminated); the device name when there is none.
void GetModelName(LPCSTR device, LPSTR out);

// The REG_DWORD printer data "ArbitraryMargins" (0 when missing), and its
// writer.
DWORD GetArbitraryMargins(LPCSTR device);
void SetArbitraryMargins(LPCSTR device, DWORD flag);

// The printer offers no forms of its own: *list = null, answers 0.
int GetForms(LPCSTR device, LPVOID* list);
