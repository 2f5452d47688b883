// Ports: what a port name means and the writers that deliver a job to it.
//
//   "NUL", "NUL:"           nothing is written
//   "FILE:"                 a file named with the job (refused without one)
//   "C:\\dir\\name", "\\\\server\\share\\name"
//                           that file (mapped under the root)
//   "LPT1:".."LPT9:", "COM1:".."COM9:" (colon optional)
//                           the file <kPortFileFolder>\\LPTn.PRN, each job
//                           appended whole
//   anything else           a port a port monitor serves, through the
//                           port-monitor host (win/winspool.h)
//
// A file is written beside its target under a temporary name and renamed
// over it when the job is complete, so it is never seen half written; only
// a regular file that may be written is replaced. Each writer holds the
// port's lock (a file under <root>/run/spool-ports) from opening to the
// end, so jobs of several processes to one port never mix. A job appended
// to a device port's file records its start in that lock file while it is
// written; the part of a job whose process was killed on the way is cut
// off by the next delivery to the port before it writes.
#pragma once

#include <memory>
#include <string>

#include "win/spooler.h"
#include "win/types.h"

namespace mfp::spool {

enum class PortKind { Null, FileByName, Path, Device, Monitor };

PortKind ClassifyPort(const std::string& port);

// The Windows path of the file behind an LPTn:/COMn: port.
std::string DevicePortFile(const std::string& port);

// Checks that a job for `port` (and its output file, when given) can be
// delivered somewhere: ERROR_INVALID_PARAMETER for an empty port or "FILE:"
// without a file name, the path's error for a path that cannot be mapped.
DWORD CheckDestination(const std::string& port, const std::string& outputFile);

// Checks a printer's port when the printer is added or changed: a port no
// job could ever be delivered to (an empty name, a path that cannot be
// mapped) answers the error a job to it would meet. "FILE:" passes, as each
// job names its own file.
DWORD CheckPrinterPort(const std::string& port);

// Opens the writer for a job: to the output file when one is given, else to
// the port. Null with `error` set on failure.
std::unique_ptr<PortWriter> OpenPortWriter(const std::string& port, const std::string& outputFile,
                                           const MonitorPortRequest& request, DWORD& error);

}  // namespace mfp::spool
