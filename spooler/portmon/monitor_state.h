// The monitor's port list and per-port job state, guarded by one lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lpr_control.h"
#include "port_entry.h"
#include "settings.h"
#include "spool_file.h"
#include "tcp_link.h"
#include "win/thread.h"

namespace tcpmon {

constexpr DWORD kPortSignature = 0x4F50;

enum PortFlags : DWORD {
  kPortOpen = 0x1,        // between StartDocPort and EndDocPort
  kPortNetwork = 0x40,    // an attached network printer found by discovery
  kPortSeen = 0x80,       // seen by the discovery under way
  kPortCreated = 0x100,
};

// The job a port prints. Used only by the thread that holds the port open
// (StartDocPort to EndDocPort), so it needs no lock.
struct Job {
  DWORD jobId = 0;
  MonitorSettings settings = DefaultSettings();
  HANDLE file = nullptr;  // the document's output file
  bool retrying = false;  // a failed file write is being retried since retryStart
  DWORD retryStart = 0;
  PortEntry entry;
  std::string document;
  TcpLink link;
  bool connectPending = false;  // the connection opens at the first write
  bool failed = false;          // the connection broke: the rest of the job fails
  // LPR byte counting: the length the queue gave for the job, sent as it
  // comes; or, when the queue cannot tell, the job is spooled first.
  bool lengthKnown = false;
  ULONGLONG length = 0;
  ULONGLONG sent = 0;
  SpoolFile spool;
  LprControl lpr;  // the LPR job's names and control file

  // Closes the file and the connection and deletes the spool file.
  void Reset();
};

struct Port {
  DWORD signature = kPortSignature;
  std::string name;
  std::string description;  // empty for discovered ports
  DWORD flags = kPortCreated;
  std::string remoteName;   // of a discovered network printer
  int handles = 0;          // OpenPort calls not yet closed
  Job job;
};

struct MonitorState {
  CRITICAL_SECTION lock;
  std::vector<std::unique_ptr<Port>> ports;  // in creation order
  MonitorSettings settings = DefaultSettings();
  bool discoveryEnabled = true;
  bool refreshed = false;
  DWORD lastRefresh = 0;
  int discoveryRunning = 0;
  // Set when a discovery ends. Made once and kept as long as the monitor,
  // so a discovery that outlives the wait of EnumPorts never signals a
  // closed handle.
  HANDLE discoveryDone = nullptr;
  HANDLE discoveryThread = nullptr;
};

void CreateState();
void DestroyState();
MonitorState& State();

// Holds the monitor's lock for a scope (the lock is re-entrant).
class Locked {
 public:
  Locked() { EnterCriticalSection(&State().lock); }
  ~Locked() { LeaveCriticalSection(&State().lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// With the lock held:
// A port by name without regard to case; a name that is not found is
// tried again with a trailing ':' added or removed.
Port* FindPort(const std::string& name);
Port* AddPortRecord(const std::string& name, const std::string& description);
void RemovePortRecord(Port* port);
// The port a handle of OpenPort stands for; null (ERROR_INVALID_HANDLE) otherwise.
Port* PortOfHandle(HANDLE handle);
// Open or handed out by OpenPort: such a port is never removed.
inline bool InUse(const Port& port) { return (port.flags & kPortOpen) || port.handles > 0; }

// Adds the ports of [TCPIPPorts] that are not in the list yet.
void ReadPortsFromIni();

}  // namespace tcpmon
