// Port monitor throughput: one large job through tcpmonx beside a plain
// transfer of the same bytes to the same peer, in one run.
//
//   portmon_bench [--megabytes N] [--pairs P]
//
// RAW: the job (a file in the root, read by the spooler's host in 64 KB
// pieces) to a socat sink, against socat -> socat. Goal: at least 80 % of
// socat's throughput.
// LPR byte counting to a real LPD server (LPRng's lpd on 127.0.0.1),
// against nc sending the same LPD job (job start, data file, control
// file, as the monitor sends them) to the same server:
// - a job of the spooler's queue delivered again (its length known from
//   the queue, the data sent as it is read). Goal: at least 70 %.
// - the file sent to the port without the queue (as mfp-port send does):
//   the monitor spools it to a file of its own first, to learn its length.
//   No goal; it shows the cost of that copy.
// Without lpd, or without the rights to start it privately, the LPR part
// is skipped.
// The monitor and its baseline run in P pairs (5), one right after the
// other; the share reported is the median of the pairs' shares.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lprng_server.h"
#include "net_peers.h"
#include "paired.h"
#include "printer_support.h"
#include "tcpmon_ports.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/spooler.h"
#include "win/winspool.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using mfp::test::PeerProcess;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A socat sink on a free port that throws away what it gets.
bool StartSink(PeerProcess& sink, uint16_t& port) {
  port = mfp::test::FreeLoopbackPort();
  return sink.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                     "OPEN:/dev/null,wronly"}) &&
         mfp::test::WaitForListener(port, 10000);
}

// socat -> socat: seconds until the sink has everything.
double SocatToSocat(const std::string& file) {
  PeerProcess sink, source;
  uint16_t port;
  if (!StartSink(sink, port)) return -1;
  auto start = Clock::now();
  if (!source.Start({"socat", "-u", "OPEN:" + file, "TCP:127.0.0.1:" + std::to_string(port)})) return -1;
  if (!source.Wait(600000) || !sink.Wait(600000)) return -1;
  return Seconds(start);
}

// Runs a program to its end, its standard input read from `input` and its
// output dropped: seconds, or -1 when it failed. The wait blocks, so the
// time ends when the program does.
double Run(const std::vector<std::string>& argv, const std::string& input) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid = -1;
  int status = -1;
  bool ran = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 &&
             waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  double seconds = Seconds(start);
  posix_spawn_file_actions_destroy(&actions);
  return ran ? seconds : -1;
}

// The monitor's job to a port: seconds until PrintFileToPort is done.
double MonitorJob(const char* port, const char* windowsFile) {
  auto start = Clock::now();
  if (!mfp::PrintFileToPort(port, "bench", 1, windowsFile)) {
    std::fprintf(stderr, "portmon_bench: the job failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return -1;
  }
  return Seconds(start);
}

// Prints one line (goal 0: none); answers false when a run of it failed.
bool Report(const char* what, const char* baselineName, double megabytes, const bench::Paired& p, double goal) {
  if (p.failed) {
    std::printf("%-26s failed\n", what);
    return false;
  }
  std::printf("%-26s %-5s %7.1f MB/s   monitor %7.1f MB/s   ratio %5.1f %%", what, baselineName,
              megabytes / p.Baseline(), megabytes / p.System(), 100 * p.Ratio());
  if (goal > 0) std::printf("   goal %.0f %%  %s", 100 * goal, p.Ratio() >= goal ? "met" : "MISSED");
  std::printf("\n");
  return true;
}

// The monitor's share of the baseline's throughput in one pair.
double Share(double monitorSeconds, double baselineSeconds) { return baselineSeconds / monitorSeconds; }

// A printer on `port` that keeps its printed jobs, and one job of the
// file's bytes in its queue (delivered once); the job's id, or 0.
DWORD QueuedJob(const char* printer, const char* port, const std::string& file) {
  HANDLE h = nullptr;
  if (!portmon_test::AddPrinterOn(printer, port, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) ||
      !OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr))
    return 0;
  DOC_INFO_1A doc = {const_cast<LPSTR>("bench"), nullptr, const_cast<LPSTR>("RAW")};
  DWORD id = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> piece(1 << 16);
  while (id && in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
    DWORD written = 0;
    if (!WritePrinter(h, piece.data(), static_cast<DWORD>(in.gcount()), &written)) id = 0;
  }
  if (id && !EndDocPrinter(h)) id = 0;
  ClosePrinter(h);
  return id;
}

// The LPD job nc sends: what the monitor sends for a byte-counted job of
// `dataFile` (job start, data-file command, data and zero byte, control
// file command, control file and zero byte), written to `out`.
bool WriteLpdJob(const std::string& dataFile, uint64_t size, const std::string& out) {
  const std::string host = "benchhost";
  const std::string control = "H" + host + "\nPbench\nJbench\nldfA500" + host + "\nUdfA500" + host + "\nNbench\n";
  std::ifstream in(dataFile, std::ios::binary);
  std::ofstream job(out, std::ios::binary);
  job << "\x02" "bench\n" << "\x03" << size << " dfA500" << host << "\n";
  job << in.rdbuf();
  job << '\0' << "\x02" << control.size() << " cfA500" << host << "\n" << control << '\0';
  return static_cast<bool>(job);
}

}  // namespace

int main(int argc, char** argv) {
  size_t megabytes = 200;
  int pairs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) megabytes = std::strtoul(argv[++i], nullptr, 10);
    if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) pairs = std::max(1, std::atoi(argv[++i]));
  }
  char rootTemplate[] = "/tmp/portmon-bench-XXXXXX";
  std::string root = mkdtemp(rootTemplate);
  setenv("MFP_ROOT", root.c_str(), 1);
  std::string job;
  mfp::MapPath("C:\\job.prn", job);
  {
    std::string piece(1 << 20, '\0');
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 31 + i / 4099);
    FILE* f = std::fopen(job.c_str(), "wb");
    for (size_t i = 0; i < megabytes; ++i) std::fwrite(piece.data(), 1, piece.size(), f);
    std::fclose(f);
  }
  WriteProfileString("TCPIPMonitor", "ConnectAttempts", "1");

  // RAW on the machine's loopback: a fresh sink for every job.
  const auto rawJob = [&] {
    PeerProcess sink;
    uint16_t port;
    if (!StartSink(sink, port)) return -1.0;
    WriteProfileString("TCPIPPorts", "BENCH_RAW", ("127.0.0.1,0," + std::to_string(port) + ",0,,").c_str());
    auto start = Clock::now();
    if (MonitorJob("BENCH_RAW", "C:\\job.prn") < 0 || !sink.Wait(600000)) return -1.0;
    const double seconds = Seconds(start);
    mfp::UnloadPortMonitors();
    return seconds;
  };
  const double size = static_cast<double>(megabytes);
  bool ok = Report("RAW", "socat", size, bench::MeasureInPairs(pairs, rawJob, [&] { return SocatToSocat(job); }, Share),
                   0.80);

  // LPR byte counting to LPRng on a free loopback port.
  portmon_test::LprngServer lpd;
  std::string why;
  const uint16_t lpdPort = mfp::test::FreeLoopbackPort();
  if (!lpd.Start(root + "/lprng", lpdPort, {"bench"}, &why)) {
    std::printf("LPR byte counting          skipped: %s\n", why.c_str());
  } else {
    const std::string lpdJob = root + "/lpd-job.bin";
    if (!WriteLpdJob(job, static_cast<uint64_t>(megabytes) << 20, lpdJob)) return 1;
    WriteProfileString("TCPIPPorts", "BENCH_LPR", "127.0.0.1,1,515,1,bench,");
    WriteProfileString("TCPIPMonitor", "LprPort", std::to_string(lpdPort).c_str());
    // After each run the server files the job, which is then removed, so
    // the next run finds it idle.
    const auto settled = [&](double seconds) {
      if (seconds < 0) return seconds;
      bool finished = lpd.WaitForFinishedJobs("bench", 1);
      lpd.RemoveJobs("bench");
      return finished ? seconds : -1.0;
    };
    // nc sends the job, closes its sending half and waits for the server to
    // close; the job is then whole at the server.
    const auto plain = [&] { return settled(Run({"nc", "-N", "127.0.0.1", std::to_string(lpdPort)}, lpdJob)); };
    const DWORD queued = QueuedJob("Bench LPR", "BENCH_LPR", job);
    if (queued == 0 || settled(1) < 0) {
      std::printf("LPR byte counting          failed: the job was not queued and printed (error %lu)\n",
                  static_cast<unsigned long>(GetLastError()));
      return 1;
    }
    const auto resend = [&] {
      auto start = Clock::now();
      return settled(mfp::ResendSpoolJob(queued) == ERROR_SUCCESS ? Seconds(start) : -1.0);
    };
    const auto unqueued = [&] { return settled(MonitorJob("BENCH_LPR", "C:\\job.prn")); };
    ok = Report("LPR byte counting, queued", "nc", size, bench::MeasureInPairs(pairs, resend, plain, Share), 0.70) && ok;
    ok = Report("LPR byte counting, file", "nc", size, bench::MeasureInPairs(pairs, unqueued, plain, Share), 0) && ok;
    mfp::UnloadPortMonitors();
    lpd.Stop();
  }
  std::filesystem::remove_all(root);
  return ok ? 0 : 1;
}
