// LPRng's lpd as a real LPD peer for tests: it listens on 127.0.0.1 at a
// port the test picks, with its configuration, queues and spool folders in
// a folder of the test's own (bound over /etc/lprng for lpd alone by the
// bind_exec helper, so the machine's configuration is neither read nor
// changed), and it keeps every job it took.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "net_peers.h"
#include "win/system.h"

namespace portmon_test {

// The names an LPR job from this process carries: the computer name as
// host (H), the user (P; the host when there is none).
inline std::string LprHost() {
  char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof host;
  return GetComputerName(host, &size) && host[0] ? host : "Win98-LPR";
}
inline std::string LprUser() {
  char user[UNLEN + 1] = {};
  DWORD size = sizeof user;
  return GetUserName(user, &size) && user[0] ? user : LprHost();
}

class LprngServer {
 public:
  // A job lpd has finished with: its hold file (the control file's lines
  // and lpd's own notes) as key=value, the entries of its data file
  // ("hfdatafiles": N, format ...) and the data file's name and bytes.
  struct StoredJob {
    std::map<std::string, std::string> hold;
    std::map<std::string, std::string> dataEntries;
    std::string dataName, data;
  };

  ~LprngServer() { Stop(); }

  // Where lpd is: the copy set-up unpacked into the peer cache
  // (MFP_LPD_PROGRAM), else one on the PATH; "" when there is none.
  static std::string Program() {
#ifdef MFP_LPD_PROGRAM
    if (access(MFP_LPD_PROGRAM, X_OK) == 0) return MFP_LPD_PROGRAM;
#endif
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    for (size_t at = 0; at <= path.size();) {
      size_t colon = path.find(':', at);
      std::string dir = path.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
      if (!dir.empty() && access((dir + "/lpd").c_str(), X_OK) == 0) return dir + "/lpd";
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
    return "";
  }

  // Starts lpd on 127.0.0.1:port with one queue per name, everything kept
  // under `dir`. False with the reason.
  bool Start(const std::string& dir, uint16_t port, const std::vector<std::string>& queues, std::string* why) {
    namespace fs = std::filesystem;
    dir_ = dir;
    std::string lpd = Program();
    if (lpd.empty()) return *why = "lpd (LPRng) is not installed", false;
    fs::create_directories(dir + "/etc");
    fs::create_directories(dir + "/run");
    // As root lpd would change to the daemon user, who cannot reach the
    // test's private folders; it stays root. Any other user it runs as.
    std::string ids = geteuid() == 0 ? "user=root\ngroup=root\n" : "";
    mfp::test::WriteWholeFile(dir + "/etc/lpd.conf",
                              "printcap_path=/etc/lprng/printcap\nlpd_printcap_path=/etc/lprng/printcap\n"
                              "perms_path=/etc/lprng/lpd.perms\nlockfile=" + dir + "/run/lpd\nserver_tmp_dir=" +
                                  dir + "/run\n" + ids);
    mfp::test::WriteWholeFile(dir + "/etc/lpd.perms", "DEFAULT ACCEPT\n");
    std::string printcap;
    for (const std::string& q : queues) {
      fs::create_directories(dir + "/spool/" + q);
      printcap += q + ":lp=/dev/null:sd=" + dir + "/spool/%P:sh:mx=0:save_when_done:save_on_error\n";
    }
    mfp::test::WriteWholeFile(dir + "/etc/printcap", printcap);
    mfp::test::WriteWholeFile(dir + "/lpd.log", "");  // lpd logs only into a file that exists
    std::string helper = std::string(MFP_BUILD_DIR_PATH) + "/bin/bind_exec";
    if (!lpd_.Start({helper, dir + "/etc", "/etc/lprng", lpd, "-F", "-p", "127.0.0.1%" + std::to_string(port), "-P",
                     "off", "-L", dir + "/lpd.log"},
                    "", dir + "/lpd.err"))
      return *why = "bind_exec cannot be started", false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mfp::test::IsListening(port)) {
      if (lpd_.Wait(0) || std::chrono::steady_clock::now() >= end) {
        *why = "lpd did not start: " + mfp::test::ReadWholeFile(dir + "/lpd.err") + Log();
        Stop();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  void Stop() { lpd_.Kill(); }

  std::string Log() const { return mfp::test::ReadWholeFile(dir_ + "/lpd.log"); }

  // The next job of the queue that lpd has finished with and that is not
  // in `seen` (job numbers); waits up to 15 s.
  bool WaitForStoredJob(const std::string& queue, StoredJob& job, const std::vector<std::string>& seen = {}) {
    namespace fs = std::filesystem;
    std::string spool = dir_ + "/spool/" + queue;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      for (const auto& entry : fs::directory_iterator(spool)) {
        std::string name = entry.path().filename();
        if (name.rfind("hfA", 0) != 0) continue;
        std::string text = mfp::test::ReadWholeFile(entry.path());
        if (text.find("done_time=") == std::string::npos) continue;
        job.hold = Fields(text, '\n');
        bool old = false;
        for (const std::string& number : seen) old = old || job.hold["number"] == number;
        if (old) continue;
        job.dataEntries = Fields(job.hold["hfdatafiles"], '\x02');
        job.dataName = job.hold["datafiles"];
        while (!job.dataName.empty() && job.dataName.back() == ' ') job.dataName.pop_back();
        job.data = mfp::test::ReadWholeFile(spool + "/" + job.dataName);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits until `count` jobs of the queue are finished (up to 60 s),
  // without reading them.
  bool WaitForFinishedJobs(const std::string& queue, size_t count) {
    namespace fs = std::filesystem;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      size_t finished = 0;
      for (const auto& entry : fs::directory_iterator(dir_ + "/spool/" + queue)) {
        std::string name = entry.path().filename();
        if (name.rfind("hfA", 0) == 0 &&
            mfp::test::ReadWholeFile(entry.path()).find("done_time=") != std::string::npos)
          ++finished;
      }
      if (finished >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Removes the files of the queue's jobs (lpd keeps those it finished).
  void RemoveJobs(const std::string& queue) {
    namespace fs = std::filesystem;
    std::vector<fs::path> jobFiles;
    for (const auto& entry : fs::directory_iterator(dir_ + "/spool/" + queue)) {
      std::string name = entry.path().filename();
      if (name.rfind("hfA", 0) == 0 || name.rfind("dfA", 0) == 0 || name.rfind("cfA", 0) == 0)
        jobFiles.push_back(entry.path());
    }
    for (const fs::path& file : jobFiles) fs::remove(file);
  }

 private:
  // "key=value" items between separators (and LPRng's \x01 item ends).
  static std::map<std::string, std::string> Fields(const std::string& text, char separator) {
    std::map<std::string, std::string> fields;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(separator, at);
      std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      while (!item.empty() && item.back() == '\x01') item.pop_back();
      size_t eq = item.find('=');
      if (eq != std::string::npos) fields[item.substr(0, eq)] = item.substr(eq + 1);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return fields;
  }

  mfp::test::PeerProcess lpd_;
  std::string dir_;
};

}  // namespace portmon_test
