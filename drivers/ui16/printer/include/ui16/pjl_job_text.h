// The printer build's PJL texts of a job on the PJL road (every page
// language but the output-module one): the job-start text from the settings
// and the model's PJL strings, the job-end text, and their bounded splice of
// a "@PJL SET QLPJLFILE=" file.
//
// Every text has a capacity (8192 at job start, 512 at job end). A text is
// built line by line; the first line that does not fit stops it, so a text
// that does not fit is never handed on with lines missing: the builder
// answers 0 with the size the whole text needs.
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define PJL_START_CAPACITY 8192
#define PJL_END_CAPACITY 512
#define PJL_JOB_NAME_MAX 80   // characters of a document name on the job line

// Appends `text` to the `length` bytes in `buffer` when they, the text and a
// terminator fit `capacity`; answers the text's length either way, so a
// caller's running total is the size needed.
DWORD AppendIfRoom(LPSTR buffer, DWORD capacity, DWORD length, LPCSTR text);

// The document name as the job line carries it: control characters
// (carriage return, line feed, escape ...) and double quotes left out, cut
// to PJL_JOB_NAME_MAX characters. At most 4096 bytes of `name` are read.
std::string PjlDocumentName(LPCSTR name);

// Whether a user-typed option value of a `size`-byte field may stand on a
// PJL line: not empty, and no control character or double quote.
bool IsSafePjlUserValue(const char* value, size_t size);

// The job-start text into `buffer` (zeroed by the caller); `*size` is in:
// the capacity, out: the bytes the whole text needs with its terminator.
// `docName` may be null (no job line). Answers 1 when the text fits.
int CreateStartJobPJL(LPSTR buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                      const PRNINFO* info, HFILE xpi);

// The job-end text likewise: "@PJL EOJ\r\n", or nothing (size 0) for a
// PostScript model without PJL.
int CreateEndJobPJL(LPSTR buffer, DWORD* size, const QLDEVMODE* record, const PRNINFO* info);

// Splices the file of the text's first "@PJL SET QLPJLFILE=" line (the rules
// of ui16/pjl_splice.h) into `buffer` when the result fits `capacity` with
// its terminator; answers 1 then, with `*length` the text's length and
// `splicedFile` the path to delete once the text is placed. A result that
// does not fit answers 0, leaves the buffer empty and deletes nothing.
int SplicePjlFile(LPSTR buffer, DWORD capacity, DWORD* length, std::string& splicedFile);
