// Delivering a complete job to its port, through its print processor when
// its data is the driver's record stream.
#pragma once

#include <string>

#include "spool_store.h"
#include "win/types.h"

namespace mfp::spool {

// The datatype a job's data shows by its first bytes: the record stream
// begins with the driver's 8-byte magic record, anything else is RAW.
std::string SniffDatatype(int dataFd);

// Delivers the job whose owner lock `job` holds, and lets go of it. A
// delivered job leaves the queue (or stays as Printed when its printer keeps
// printed jobs); a failed one stays as Failed with the error; a record-
// stream job without a print processor stays as WaitingProcessor. A job
// marked for deletion is deleted instead. Windows error code: ERROR_SUCCESS
// when delivered or waiting, ERROR_PRINT_CANCELLED when deleted, else the
// delivery's error.
DWORD DeliverJob(OwnedJob& job);

// Delivers, oldest first, the queued jobs for the destination of `closing`
// (its printer; its port and output file when it has no printer) whose
// owners ended before delivering them. The job being closed calls it
// before its own delivery, so that jobs print in their order.
void DeliverLeftJobs(const JobRecord& closing);

}  // namespace mfp::spool
