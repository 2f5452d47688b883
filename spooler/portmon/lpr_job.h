// The LPR client (RFC 1179) on a job's connection: the receive-job
// command, the control file and the data-file command, each acknowledged.
#pragma once

#include "lpr_control.h"
#include "monitor_state.h"

namespace tcpmon {

// The names of a new LPR job of the port's document: the computer's and
// user's names, the next job number.
LprControl NewLprControl(const Job& job);

// Connects to the LPR port of the job's device and sends the job start
// and the control file, then the data-file command announcing `length`
// bytes. False with the error set; the caller closes the connection.
bool StartLprTransfer(Job& job, unsigned long long length);

// Byte counting at the end of the job: the spool file is sent with its
// exact length in pieces of 16384 bytes, a zero byte and an
// acknowledgement. An empty spool file sends nothing.
bool SendSpooledLprJob(Job& job);

}  // namespace tcpmon
