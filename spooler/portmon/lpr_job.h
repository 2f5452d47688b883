// The LPR client (RFC 1179) on a job's connection: the receive-job
// command, the control file and the data file, each acknowledged.
#pragma once

#include "monitor_state.h"

namespace tcpmon {

// The length of job `jobId` as the queue of `printer` tells it: known for
// a complete job whose data goes to the port as it stands (datatype RAW),
// not for a document that is no job of the queue (no printer) or one that
// a print processor turns into other bytes.
bool LengthFromQueue(const char* printer, DWORD jobId, ULONGLONG& length);

// Streaming, at the job's first write: connects to the LPR port of the
// job's device and sends the job start and the control file, then the
// data-file command with the open-ended length 2147483647. False with the
// error set; the caller closes the connection.
bool StartStreamedLprJob(Job& job);
// Streaming, at the end of the job: the data ends with the connection, so
// the sending half is closed and the server must then acknowledge the job
// with a zero byte. A server that drops the job (it answers otherwise, or
// closes) fails it.
bool EndStreamedLprJob(Job& job);

// Byte counting, once the length is known: connects and sends the job
// start and the data-file command announcing `length` bytes; the data
// follows. The data goes before the control file, so a server that fails
// halfway holds no control file for a job it does not have whole.
bool StartCountedLprJob(Job& job, ULONGLONG length);
// Byte counting, after the data: its zero byte, then the control file,
// each acknowledged.
bool EndCountedLprJob(Job& job);

// Byte counting of a spooled job, at the end of the job: the counted job
// with the spool file's length, the file sent straight from the file to
// the connection. An empty spool file sends nothing.
bool SendSpooledLprJob(Job& job);

}  // namespace tcpmon
