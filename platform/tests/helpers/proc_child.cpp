// Test helper: runs the actions its arguments name, in order.
//   exit N         ExitProcess(N) (N may be negative: a 32-bit code)
//   return N       return N from main
//   wait NAME      wait for the named event of the parent
//   set NAME       create the named event (the exit code 183 at the end
//                  tells that it existed already), set it, close it
//   mapwrite NAME TEXT   write TEXT into the named memory mapping
//   pid PATH       write its process id into the Linux file PATH
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "win/errors.h"
#include "win/process.h"
#include "win/thread.h"

int main(int argc, char** argv) {
  int result = 0;
  for (int i = 1; i < argc; ++i) {
    std::string action = argv[i];
    const char* arg = i + 1 < argc ? argv[i + 1] : "";
    if (action == "exit") {
      ExitProcess(static_cast<UINT>(strtol(arg, nullptr, 10)));
    } else if (action == "return") {
      return static_cast<int>(strtol(arg, nullptr, 10));
    } else if (action == "wait") {
      HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, arg);
      if (!event || WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0) return 90;
      CloseHandle(event);
      ++i;
    } else if (action == "set") {
      HANDLE event = CreateEventA(nullptr, FALSE, FALSE, arg);
      if (!event) return 91;
      if (GetLastError() == ERROR_ALREADY_EXISTS) result = 183;
      SetEvent(event);
      CloseHandle(event);
      ++i;
    } else if (action == "mapwrite") {
      const char* text = i + 2 < argc ? argv[i + 2] : "";
      HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, arg);
      if (!mapping) return 92;
      char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
      if (!view) return 93;
      strcpy(view, text);
      UnmapViewOfFile(view);
      CloseHandle(mapping);
      i += 2;
    } else if (action == "pid") {
      std::ofstream(arg, std::ios::trunc) << getpid() << "\n";
      ++i;
    } else {
      return 99;
    }
  }
  return result;
}
