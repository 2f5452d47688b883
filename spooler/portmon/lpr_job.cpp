// LPR transfers.
#include "lpr_job.h"

#include <string>
#include <vector>

#include "lpr_job_number.h"
#include "tcpmon_ports.h"
#include "win/errors.h"
#include "win/spooler.h"
#include "win/strings.h"
#include "win/system.h"

namespace tcpmon {
namespace {

// The data-file length of a streamed job: open-ended, the job ends with
// the connection.
constexpr unsigned long long kStreamedLength = 0x7FFFFFFF;

// A command line and its acknowledgement.
bool Command(Job& job, const std::string& line) {
  return job.link.Send(line.data(), line.size(), false) && job.link.ReceiveAck();
}

// The queue name goes into a command line: no byte of it may end or
// split the line.
std::string QueueOf(const Job& job) { return CleanLprText(job.entry.queue, MAX_PATH - 1, true); }

// Connects to the LPR port of the job's device and sends the job start,
// which is acknowledged like every other command: a refused queue ends
// the job here.
bool StartJob(Job& job) {
  if (!job.link.Open(job.entry.address, static_cast<WORD>(job.settings.lprPort), job.settings)) return false;
  return Command(job, "\x02" + QueueOf(job) + "\n");
}

// The control-file command, the file with its zero byte, acknowledged.
bool SendControlFile(Job& job, const LprControl& control) {
  if (!Command(job, "\x02" + std::to_string(control.text.size()) + " " + control.controlFile + "\n")) return false;
  std::string file = control.text;
  file.push_back('\0');
  return job.link.Send(file.data(), file.size(), false) && job.link.ReceiveAck();
}

bool DataFileCommand(Job& job, const LprControl& control, unsigned long long length) {
  return Command(job, "\x03" + std::to_string(length) + " " + control.dataFile + "\n");
}

// The names of a new LPR job of the port's document: the computer's and
// user's names, the next job number.
bool NewLprControl(Job& job) {
  unsigned number = 0;
  if (!NextLprJobNumber(number)) return false;
  char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof host;
  std::string hostName = LprHostName(GetComputerName(host, &size) ? host : nullptr);
  char user[UNLEN + 1] = {};
  size = sizeof user;
  std::string userName = GetUserName(user, &size) ? user : "";
  job.lpr = BuildLprControl(number, job.jobId, hostName, userName, job.document, job.entry.formatted);
  return true;
}

}  // namespace

bool LengthFromQueue(const char* printer, DWORD jobId, ULONGLONG& length) {
  HANDLE h = nullptr;
  if (!printer || !*printer || !OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr)) return false;
  DWORD needed = 0;
  GetJobA(h, jobId, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  bool known = GetJobA(h, jobId, 2, buffer.data(), needed, &needed);
  ClosePrinter(h);
  if (!known) return false;
  const JOB_INFO_2A* info = reinterpret_cast<const JOB_INFO_2A*>(buffer.data());
  if (!info->pDatatype || lstrcmpi(info->pDatatype, "RAW") != 0) return false;
  if ((info->Status & JOB_STATUS_SPOOLING) || info->Size == 0xFFFFFFFF) return false;
  length = info->Size;
  return true;
}

bool StartStreamedLprJob(Job& job) {
  return NewLprControl(job) && StartJob(job) && SendControlFile(job, job.lpr) &&
         DataFileCommand(job, job.lpr, kStreamedLength);
}

bool EndStreamedLprJob(Job& job) { return job.link.EndSending() && job.link.ReceiveAck(); }

bool StartCountedLprJob(Job& job, ULONGLONG length) {
  return NewLprControl(job) && StartJob(job) && DataFileCommand(job, job.lpr, length);
}

bool EndCountedLprJob(Job& job) {
  const char end = 0;
  return job.link.Send(&end, 1, false) && job.link.ReceiveAck() && SendControlFile(job, job.lpr);
}

bool SendSpooledLprJob(Job& job) {
  ULONGLONG size = 0;
  if (!job.spool.Rewind(size)) return false;
  if (size == 0) return true;  // nothing to print: no connection
  return StartCountedLprJob(job, size) && job.link.SendFile(job.spool.handle(), size) && EndCountedLprJob(job);
}

}  // namespace tcpmon
