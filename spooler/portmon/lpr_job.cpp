// LPR transfers.
#include "lpr_job.h"

#include <cstdio>
#include <vector>

#include "tcpmon_ports.h"
#include "win/errors.h"
#include "win/system.h"

namespace tcpmon {
namespace {

// A command line and its acknowledgement.
bool Command(Job& job, const std::string& line) {
  return job.link.Send(line.data(), line.size(), false) && job.link.ReceiveAck();
}

// The queue name goes into a command line: no byte of it may end or
// split the line.
std::string QueueOf(const Job& job) { return CleanLprText(job.entry.queue, MAX_PATH - 1, true); }

}  // namespace

LprControl NewLprControl(const Job& job) {
  char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof host;
  std::string hostName = LprHostName(GetComputerName(host, &size) ? host : nullptr);
  char user[UNLEN + 1] = {};
  size = sizeof user;
  std::string userName = GetUserName(user, &size) ? user : "";
  return BuildLprControl(NextLprJobNumber(), job.jobId, hostName, userName, job.document);
}

bool StartLprTransfer(Job& job, unsigned long long length) {
  if (!job.link.Open(job.entry.address, static_cast<WORD>(job.settings.lprPort), job.settings)) return false;
  LprControl control = NewLprControl(job);
  // The job start is acknowledged like every other command: a refused
  // queue ends the job here.
  if (!Command(job, "\x02" + QueueOf(job) + "\n")) return false;
  if (!Command(job, "\x02" + std::to_string(control.text.size()) + " " + control.controlFile + "\n")) return false;
  std::string file = control.text;
  file.push_back('\0');
  if (!job.link.Send(file.data(), file.size(), false) || !job.link.ReceiveAck()) return false;
  return Command(job, "\x03" + std::to_string(length) + " " + control.dataFile + "\n");
}

bool SendSpooledLprJob(Job& job) {
  ULONGLONG size = 0;
  if (!job.spool.Reopen(size)) return false;
  if (size == 0) return true;  // nothing to print: no connection
  if (!StartLprTransfer(job, size)) return false;
  std::vector<BYTE> piece(16384);
  for (ULONGLONG sent = 0; sent < size;) {
    DWORD got = 0;
    if (!job.spool.Read(piece.data(), static_cast<DWORD>(piece.size()), got)) return false;
    if (got == 0) {  // the file shrank under us
      SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    if (!job.link.Send(piece.data(), got, false)) return false;
    sent += got;
  }
  const char end = 0;
  return job.link.Send(&end, 1, false) && job.link.ReceiveAck();
}

}  // namespace tcpmon
