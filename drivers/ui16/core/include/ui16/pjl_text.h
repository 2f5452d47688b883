// The PJL texts of a job on the PJL road: the job-start text built from the
// settings and the model's PJL strings, the job-end text, and the splice of
// a PJL file named on a "@PJL SET QLPJLFILE=" line.
//
// Texts are built whole in memory; the job functions place them only when
// the driver's buffer holds them (else they answer the size needed).
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define PJL_SPLICE_PREFIX "@PJL SET QLPJLFILE="
#define PJL_JOB_NAME_MAX 80       // characters of a document name on the job line
#define PJL_SPLICE_FILE_MAX (16L * 1024 * 1024)

// A settings or document text made safe for a PJL line: at most `fieldSize`
// bytes are read (it need not be terminated within them), carriage
// returns, line feeds, double quotes and other control characters are left
// out, and at most `limit` characters are kept.
std::string PjlSafeText(const char* text, size_t fieldSize, size_t limit);

// The job-start text. `docName` may be null (no job line).
std::string CreateStartJobPJL(LPCSTR docName, const QLDEVMODE* record, const PRNINFO* info, HFILE xpi);

// The job-end text: "@PJL EOJ\r\n", or nothing for PostScript without PJL.
std::string CreateEndJobPJL(const QLDEVMODE* record, const PRNINFO* info);

// Replaces the first line that begins with "@PJL SET QLPJLFILE=" by the
// content of the file it names. Only a line the builder made can begin so
// (settings and document texts never hold a line break), and only a
// regular file directly in the driver's folder (the system directory) is
// read; a line naming any other file, or a file that cannot be read, is
// removed. A line not ended by CR LF or LF CR leaves the text unchanged.
//
// The file is not deleted here: `splicedFile` receives its path (empty when
// nothing was spliced), to be deleted once the text has been placed.
void file2pjl(std::string& text, std::string& splicedFile);

// Deletes the file a splice used (traced on failure); empty is ignored.
void DeleteSplicedFile(const std::string& path);
