// The printer's watermark list (printer-data value "Watermarks", n records
// of 888 bytes without a header) and its copy in the [Watermarks] section of
// a settings file.
//
// A list in memory is one block (GlobalFreePtr) of n + 1 records: the n
// entries and the new-record template behind them.
#pragma once

#include "ui16/devmode.h"
#include "ui16/watermark_record.h"
#include "win/types.h"

#define REG_WATERMARKS "Watermarks"
// At most this many entries are taken from a stored value or a file; a
// larger count is cut (traced), so outside data never sizes the block alone.
#define WATERMARK_LIST_MAX 256

// Reads the printer's list into a new block: *list receives it and the
// answer is n (0 with the template alone when nothing is stored). A size
// that is no multiple of 888 counts whole records only. When no block can be
// had or the read fails: 0 and a null list.
int GetWatermarks(LPCSTR printer, watermark** list);

// Writes the list's [Watermarks] section into the printer's settings file
// when it has one, then stores the value whole (n x 888 bytes). Answers the
// printer-data write's result (ERROR_SUCCESS or an error); a failed write
// leaves the caller's list as it is.
DWORD SetWatermarks(LPCSTR printer, const watermark* list, int n);

// When the working record's watermark uses rendered files (ulWMType 36, or
// any value with bit 0x20 or 0x40: QL_WMTYPE_RENDERED_BITS), empties the printer-data value named by each of the entry's
// rendered-file paths and clears the path. Otherwise nothing changes.
void ClearWatermarkFileValues(LPCSTR printer, const QLDEVMODE* record, watermark* entry);

// [Watermarks] of a settings file: the section is deleted and written anew;
// answers FALSE on the first write that fails.
BOOL ZRB_WriteWatermarksToFile(LPCSTR file, const watermark* list, int n);

// Reads [Watermarks] into a new block (GlobalFreePtr) of the valid records
// and the template behind them; answers their number. An invalid record is
// skipped. Null and 0 only when no block can be had.
int ZRB_ReadWatermarksFromFile(LPCSTR file, watermark** list);
