// The source's trace: lines to the debugger output ("scansrc: ..."), which
// the platform writes to standard error when MFP_DEBUG_OUTPUT is set.
// Failures that answer a plain code to the application say why here.
#pragma once

void SourceTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
