// Stand-in for the render program in the driver's tests: it answers the
// driver's window protocol and "renders" a job by handing back the bytes of
// its metafile, so that the spool job's output is the record stream again
// and can be checked record by record.
//
// The test's plan is a text file named by $MFP_RENDER_DOUBLE_PLAN, one
// "key=value" per line:
//   log=<path>    every event is appended as a line: "start pid=N",
//                 "arg=<argument>" for each argument, "page N", "end N",
//                 "pull A" (the answer), "cancel A", "quit"
//   skip=<n>      the first n bytes of the metafile are not handed back
//                 (skip=8 leaves out the magic record, so the spool job is
//                 plain data that the spooler delivers as it stands)
//   mode=normal   all data there is, in pulls of at most the pull size
//   mode=trickle  at most 100 bytes a pull
//   mode=nowindow no window is made; the program waits to be ended
//   mode=exit     the program ends at once, without a window
//   mode=fail     the first pull answers that the rendering failed
//   mode=empty    every pull answers 0
//   mode=bogus    a pull answers more bytes than it was asked for
//   mode=stubborn a cancel is always answered "still stopping" (2)
//   mode=vanish   the program ends inside the first page message
//   mode=hang     a pull is never answered (the program sleeps a minute)
//   mode=odd      every pull answers a status byte the protocol lacks
//   mode=late     the window comes only half a second after the start
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/paths.h"
#include "win/user.h"

namespace {

std::string g_log, g_mode = "normal", g_metafile;
bool g_complete = false;
unsigned long g_final = 0, g_given = 0;

void Log(const std::string& line) {
  if (g_log.empty()) return;
  std::ofstream out(g_log, std::ios::app);
  out << line << "\n";
}

void ReadPlan() {
  const char* path = getenv("MFP_RENDER_DOUBLE_PLAN");
  if (!path) return;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "log") g_log = value;
    if (key == "mode") g_mode = value;
    if (key == "skip") g_given = std::strtoul(value.c_str(), nullptr, 10);
  }
}

// The metafile's bytes from what was handed out so far.
std::string MoreData() {
  std::string linux;
  if (!mfp::MapPath(g_metafile.c_str(), linux)) return "";
  std::ifstream in(linux, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (g_complete && bytes.size() > g_final) bytes.resize(g_final);
  return g_given < bytes.size() ? bytes.substr(g_given) : "";
}

LRESULT Pull(WPARAM size, BYTE* buffer) {
  if (g_mode == "empty") return 0;
  if (g_mode == "hang") sleep(60);
  if (g_mode == "odd") {
    buffer[0] = 9;
    return 20;
  }
  if (g_mode == "fail") {
    buffer[0] = 4;
    PostQuitMessage(0);
    return 1;
  }
  if (g_mode == "bogus") {
    buffer[0] = 3;
    return LRESULT(size) + 4000;
  }
  const std::string more = MoreData();
  size_t n = more.size() < size - 1 ? more.size() : size - 1;
  if (g_mode == "trickle" && n > 100) n = 100;
  if (n == 0 && g_complete) {
    buffer[0] = 5;
    PostQuitMessage(0);
    return 1;
  }
  buffer[0] = 3;
  std::copy(more.begin(), more.begin() + long(n), buffer + 1);
  g_given += n;
  return LRESULT(n + 1);
}

LRESULT CALLBACK RenderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USER + 2:
      Log("page " + std::to_string(lParam));
      if (g_mode == "vanish") _exit(0);
      return 0;
    case WM_USER:
      Log("end " + std::to_string(lParam));
      g_complete = true;
      g_final = (unsigned long)lParam;
      return 0;
    case WM_USER + 1: {
      const LRESULT answer = g_mode == "stubborn" ? 2 : 1;
      Log("cancel " + std::to_string(answer));
      if (answer == 1) PostQuitMessage(0);
      return answer;
    }
    case WM_GETTEXT: {
      const LRESULT answer = Pull(wParam, reinterpret_cast<BYTE*>(lParam));
      Log("pull " + std::to_string(answer));
      return answer;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ReadPlan();
  Log("start pid=" + std::to_string(getpid()));
  for (int i = 1; i < argc; ++i) Log(std::string("arg=") + argv[i]);
  if (argc > 1) g_metafile = argv[argc - 1];
  if (g_mode == "exit") return 0;
  if (g_mode == "nowindow") {
    sleep(60);
    return 0;
  }
  if (g_mode == "late") usleep(500000);
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = RenderProc;
  wc.lpszClassName = "QLImageEngWnd";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, "QLImageEngWnd", g_metafile.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
  if (!window) {
    Log("no window");
    return 0;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  Log("quit");
  return 0;
}
