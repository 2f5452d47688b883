// Helpers of the page start for the job's exception styles.
#pragma once

#include "ui16/job_state.h"

// Traces each style's next page (or ODD, EVEN).
void TraceExceptionStyles(const PRINTJOB* job);
// Moves style s on to its next listed page (never past the last).
void AdvanceExceptionStyle(PRINTJOB* job, int s);
