// [PrinterSettings] of the printer build's settings files (the per-printer
// file, files a user saves, and the driver INI): the settings record key by
// key, in one fixed order, with its exception keys. The reader is
// ZRB_ReadDevModeFromFile of ui16/ini_settings.h; a file is read only when
// its "XPI" names the record's model file.
//
// Encodings: "%d" of 16 bits, "%ld" of 32 bits, "%08lX", and text cut to its
// field. A key the file lacks leaves its field as it was ("WMType" excepted:
// it reads as 0). Which keys a file holds follows the page language (3 and
// 4: exception keys, output-module options for 3; others: the insert-page
// list and PJL options) and the watermark kind (bit 0 of ulWMType: text).
#pragma once

#include "ui16/devmode.h"
#include "win/types.h"

// Deletes [PrinterSettings] of `file` and writes it anew. Answers 1, or 0
// on the first write that fails (the section is then incomplete). Text
// values end at their first line break, so that no value can add keys.
int ZRB_WriteDevModeToFile(LPCSTR file, const QLDEVMODE* record, int pdl);

// The printer's settings file (printer folder + the printer-data name
// "Settings", a new name "%08lX.<extension>" when it has none): when the
// file does not exist yet, `record` (when given) is written into it and the
// answer is 1. 0 when the file existed, or no free name was found among 16
// tries (nothing is stored then), or no folder could be had.
int CreateSettingsFile(LPCSTR printer, const QLDEVMODE* record, int pdl);
