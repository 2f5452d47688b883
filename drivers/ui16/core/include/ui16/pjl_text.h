// The PJL texts of a job on the PJL road: the job-start text built from the
// settings and the model's PJL strings and the job-end text; the splice of
// a PJL file named on a "@PJL SET QLPJLFILE=" line is ui16/pjl_splice.h.
//
// Texts are built whole in memory; the job functions place them only when
// the driver's buffer holds them (else they answer the size needed).
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/pjl_splice.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define PJL_JOB_NAME_MAX 80       // characters of a document name on the job line

// A settings or document text made safe for a PJL line: at most `fieldSize`
// bytes are read (it need not be terminated within them), carriage
// returns, line feeds, double quotes and other control characters are left
// out, and at most `limit` characters are kept.
std::string PjlSafeText(const char* text, size_t fieldSize, size_t limit);

// The job-start text. `docName` may be null (no job line).
std::string CreateStartJobPJL(LPCSTR docName, const QLDEVMODE* record, const PRNINFO* info, HFILE xpi);

// The job-end text: "@PJL EOJ\r\n", or nothing for PostScript without PJL.
std::string CreateEndJobPJL(const QLDEVMODE* record, const PRNINFO* info);
