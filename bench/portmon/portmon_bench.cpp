// Port monitor throughput: one large job through tcpmonx beside socat
// sending the same file to a socat sink on the same loopback, in one run.
//
//   portmon_bench [--megabytes N] [--pairs P]
//
// RAW: the job (a file in the root, read by the spooler's host in 64 KB
// pieces) to a socat sink, against socat -> socat. Goal: at least 80 % of
// socat's throughput.
// LPR byte counting: the job spooled by the monitor and sent with its
// length to a recording LPD peer on port 515 (in a private network
// namespace; needs root), against socat -> socat in the same namespace.
// Goal: at least 70 %. Without root the LPR part is skipped.
// The monitor and socat run in P pairs (5), one right after the other; the
// share reported is the median of the pairs' shares.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "net_peers.h"
#include "paired.h"
#include "tcpmon_ports.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/winspool.h"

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

// The monitor's job to a port: seconds until the peer has everything.
double MonitorJob(const char* port, const char* windowsFile, PeerProcess& peer) {
  auto start = Clock::now();
  if (!mfp::PrintFileToPort(port, "bench", 1, windowsFile)) {
    std::fprintf(stderr, "portmon_bench: the job failed (error %lu)\n", static_cast<unsigned long>(GetLastError()));
    return -1;
  }
  if (!peer.Wait(600000)) return -1;
  return Seconds(start);
}

// Prints one line; answers false when a run of it failed.
bool Report(const char* what, double megabytes, const bench::Paired& p, double goal) {
  if (p.failed) {
    std::printf("%-22s failed\n", what);
    return false;
  }
  std::printf("%-22s socat %8.1f MB/s   monitor %8.1f MB/s   ratio %5.1f %%   goal %.0f %%  %s\n", what,
              megabytes / p.Baseline(), megabytes / p.System(), 100 * p.Ratio(), 100 * goal,
              p.Ratio() >= goal ? "met" : "MISSED");
  return true;
}

// The monitor's share of socat's throughput in one pair.
double Share(double monitorSeconds, double socatSeconds) { return socatSeconds / monitorSeconds; }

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
    const double seconds = MonitorJob("BENCH_RAW", "C:\\job.prn", sink);
    mfp::UnloadPortMonitors();
    return seconds;
  };
  const double size = static_cast<double>(megabytes);
  bool ok = Report("RAW", size, bench::MeasureInPairs(pairs, rawJob, [&] { return SocatToSocat(job); }, Share), 0.80);

  // LPR byte counting on port 515 of a private namespace.
  std::string why;
  if (!mfp::test::EnterPrivateNetwork(&why)) {
    std::printf("LPR byte counting      skipped: %s\n", why.c_str());
  } else {
    WriteProfileString("TCPIPPorts", "BENCH_LPR", "127.0.0.1,1,515,1,bench,");
    const auto lprJob = [&] {
      PeerProcess lpd;
      if (!lpd.Start({std::string(MFP_BUILD_DIR_PATH) + "/bin/lpd_recorder", "--port", "515", "--record", "/dev/null"}) ||
          !mfp::test::WaitForListener(515, 10000))
        return -1.0;
      const double seconds = MonitorJob("BENCH_LPR", "C:\\job.prn", lpd);
      mfp::UnloadPortMonitors();
      return seconds;
    };
    const bench::Paired lpr = bench::MeasureInPairs(pairs, lprJob, [&] { return SocatToSocat(job); }, Share);
    ok = Report("LPR byte counting", size, lpr, 0.70) && ok;
  }
  std::filesystem::remove_all(root);
  return ok ? 0 : 1;
}
