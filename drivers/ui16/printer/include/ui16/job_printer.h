// The printer build's job functions beyond those every build exports
// (ui16/job.h): the PJL job text the driver asks for after GUISTARTJOB, and
// the exception pages a job of the output-module road takes.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_state.h"
#include "win/types.h"

#define GUI_ORD_STARTJOBPJL 20

extern "C" {

// The PJL job-start text of the started job into `buffer` (8192 bytes),
// with its PJL file spliced in. Answers 1; 0 when there is no started job
// or the whole text does not fit, with the buffer empty and the job state
// released (the driver then does not start the job).
LONG GUISTARTJOBPJL(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPSTR buffer);

}  // extern "C"

// Copies at most three exception styles and the blocks of page numbers
// that name them from the settings' exception data into the job. Data that
// run past their area (a style size below its header or beyond the area,
// counts that claim more than it holds) are dropped whole: the job then has
// no exception pages. Answers the number of styles copied.
int CopyExceptionPages(const DDIGUIINFO* priv, PRINTJOB* job);
