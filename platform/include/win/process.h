// Starting programs, waiting for them and the start-up data a program gets.
//
// A command line is split by the Windows rules into an argument vector and
// the program is started directly (posix_spawn), never through a shell. The
// program named by the first word is found by bare name on the search path
// (see FindProgram). The child's argv[0] is the program name as given.
//
// What the child learns from its parent travels in environment variables
// that only the platform reads (see process_startup.cpp): the exact command
// line (GetCommandLine), the show state (StartupShowState, GetStartupInfo),
// the Windows current directory and a pipe for the full 32-bit exit code.
#pragma once

#include <string>
#include <vector>

#include "win/show.h"
#include "win/types.h"

#define STILL_ACTIVE 259


#define STARTF_USESHOWWINDOW 0x00000001

// Process creation flags are accepted and otherwise ignored.
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define DETACHED_PROCESS 0x00000008

#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define SYNCHRONIZE 0x00100000L
#define PROCESS_ALL_ACCESS 0x001F0FFF

// Only lives in memory: native fields.
typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, STARTUPINFO, *LPSTARTUPINFOA, *LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

namespace mfp {

// Splits a command line as the C run time does for argv:
// - words are separated by blanks and tabs outside double quotes;
// - the first word (the program name) ends at the first blank outside
//   quotes, quotes only group and backslashes are plain characters;
// - in the other words 2n backslashes before a quote give n backslashes and
//   the quote opens or closes quoting, 2n+1 give n backslashes and a literal
//   quote; backslashes not before a quote stay as they are;
// - inside quotes, "" gives one literal quote and quoting goes on;
// - "" outside quotes gives an empty word.
std::vector<std::string> SplitCommandLine(const char* commandLine);

// The reverse: one word quoted so that SplitCommandLine gives it back
// unchanged (a word without blanks, tabs and quotes is left as it is).
std::string QuoteCommandLineWord(const std::string& word);

// Joins words into a command line that splits back into the same words.
std::string BuildCommandLine(const std::vector<std::string>& words);

// The rest of a command line after the program name and the blanks that
// follow it (what WinMain receives as lpCmdLine).
const char* CommandLineTail(const char* commandLine);

// Finds a program by the name a command line gives it, the Linux path in
// `linuxPath`. A Windows path ("C:\\...\\x.EXE") is mapped under the root and
// used when that file exists; otherwise, and for a bare name, the name is
// looked up along the program search path: the build's or installation's
// bin folder (../bin beside the folder of libmfpplatform.so), each folder of
// $MFP_PATH (colon-separated Linux folders), then the system directory
// "C:\\WINDOWS\\SYSTEM" under the root. In each folder the built file name
// is tried first (the name lower-cased with its extension dropped, or the
// entry of the program-name table), then the name as given, without regard
// to case. Answers false with ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND
// when a given folder does not exist.
bool FindProgram(const char* name, std::string& linuxPath);

// The show state the parent asked for (WinExec nShow, or wShowWindow with
// STARTF_USESHOWWINDOW); false when none was given.
bool StartupShowState(WORD& show);

// The Windows current directory the parent handed over, or "C:\\".
std::string InitialCurrentDirectory();

// Whether the process that started this program has ended since (this
// program has been handed to another parent). False for a program whose
// parent was already gone when it started.
bool ParentProcessEnded();

}  // namespace mfp

extern "C" {

// Closes any handle (declared with the kernel object table).
BOOL CloseHandle(HANDLE hObject);

// Starts a program; answers 33 when it started, else 0 (out of memory),
// 2 (file not found), 3 (path not found) or 11 (not a program). It does not
// wait.
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);

// lpApplicationName names the program when given; lpCommandLine is split
// into the child's argv. bInheritHandles and dwCreationFlags are accepted
// and ignored; lpEnvironment is an optional block "A=1\0B=2\0\0";
// lpCurrentDirectory is a Windows path. The handles in lpProcessInformation
// are waitable (signalled when the program ended) and must be closed.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
#define CreateProcess CreateProcessA

// STILL_ACTIVE while the program runs, then its 32-bit exit code: the value
// given to ExitProcess (full 32 bits), else the exit status, else
// 128 + signal number for a program ended by a signal, or the code given to
// TerminateProcess.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

// A handle for a process this process started (or for itself); other
// processes answer NULL with ERROR_ACCESS_DENIED.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);

// The pseudo handle (HANDLE)-1 for this process; GetExitCodeProcess and
// TerminateProcess accept it, the waits do not.
HANDLE GetCurrentProcess(void);  // GetCurrentProcessId is in win/system.h
DWORD GetProcessId(HANDLE hProcess);

// The command line this program was started with: exactly as the parent
// gave it when a platform program started it, else rebuilt from argv.
LPSTR GetCommandLineA(void);
#define GetCommandLine GetCommandLineA

void GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo);
#define GetStartupInfo GetStartupInfoA

// Ends the process with a 32-bit exit code the parent receives whole.
[[noreturn]] void ExitProcess(UINT uExitCode);

}  // extern "C"
