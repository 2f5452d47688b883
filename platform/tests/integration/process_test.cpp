// Starting programs: argument passing without a shell, the search path,
// start errors, exit codes, waits and named objects shared with a child.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "test_support.h"
#include "win/errors.h"
#include "win/process.h"
#include "win/system.h"
#include "win/thread.h"

namespace fs = std::filesystem;

namespace {

// MFP_BUILD_DIR must be set, since getenv's answer goes straight into a std::string.
std::string BuildBin(const char* name) { return std::string(getenv("MFP_BUILD_DIR")) + "/bin/" + name; }

// Fixture for tests that start two helpers: proc_argv_dump writes down what it was given, and
// proc_child does what the words of its command line say. The path of the dump file reaches the
// helper through the environment, so it has to be set before the start.
class ProcessTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    dump_ = root_ + "/dump.bin";
    setenv("PROC_DUMP_FILE", dump_.c_str(), 1);
    // A search path left over from the caller's environment could find other programs than the
    // tests expect.
    unsetenv("MFP_PATH");
  }
  void TearDown() override {
    unsetenv("PROC_DUMP_FILE");
    unsetenv("MFP_PATH");
    RootFixture::TearDown();
  }

  // Copies a built helper to a Linux path (folders made as needed).
  static void CopyProgram(const char* helper, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(BuildBin(helper), to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
  }

  // The entries the dump helper wrote; "arg" entries in order.
  std::multimap<std::string, std::string> ReadDump() {
    std::ifstream in(dump_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::multimap<std::string, std::string> entries;
    size_t start = 0;
    while (start < all.size()) {
      // Entries have the form name=value and end in NUL, the last one too, as the next start is
      // taken from the NUL found. The split is at the first "=", so "arg=a=b" gives the value
      // "a=b".
      size_t end = all.find('\0', start);
      std::string entry = all.substr(start, end - start);
      size_t eq = entry.find('=');
      entries.emplace(entry.substr(0, eq), entry.substr(eq + 1));
      start = end + 1;
    }
    return entries;
  }

  static std::vector<std::string> Args(const std::multimap<std::string, std::string>& dump) {
    std::vector<std::string> args;
    // A multimap keeps equal keys in the order they were inserted, so the arguments come out in
    // the order of the dump.
    auto [from, to] = dump.equal_range("arg");
    for (auto it = from; it != to; ++it) args.push_back(it->second);
    return args;
  }

  // WinExec gives no handle: the dump file appears whole when the helper is done.
  bool WaitForDump() {
    // Gives up after 1000 rounds of 10 ms, roughly ten seconds.
    for (int i = 0; i < 1000; ++i) {
      if (access(dump_.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Starts a command line and waits for the program; answers its exit code.
  static DWORD RunToEnd(const std::string& line) {
    // CreateProcessA takes a writable command line, so it gets a copy and not the caller's
    // constant string.
    std::string copy = line;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // A failed start answers 0xDEADBEEF, a value no test here expects, so it shows up as a
    // mismatch.
    if (!CreateProcessA(nullptr, copy.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return 0xDEADBEEF;
    // The wait comes first because GetExitCodeProcess answers STILL_ACTIVE while the child runs.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }

  std::string dump_;
};

TEST_F(ProcessTest, ArgumentsArriveExactlyWithoutAShell) {
  std::string folder = root_ + "/c/Program Files/Dump Tool";
  CopyProgram("proc_argv_dump", folder + "/dump.exe");
  // Covers the quoting rules and shell syntax in one line. Two backslashes before a closing quote
  // give one backslash and end the word; a""b gives ab, but a doubled quote inside a quoted part
  // gives one quote, as in in"side. Outside quotes blanks split as usual, so $(touch PWNED2)
  // becomes two plain words.
  std::string line =
      "\"C:\\Program Files\\Dump Tool\\dump.exe\" plain \"two words\" quote\\\"inside back\\slash "
      "\"trail\\\\\" \"\" \"; touch PWNED\" $(touch PWNED2) `touch PWNED3` 'single' a\"\"b \"in\"\"side\"";
  const std::vector<std::string> expected = {"C:\\Program Files\\Dump Tool\\dump.exe",
                                             "plain",
                                             "two words",
                                             "quote\"inside",
                                             "back\\slash",
                                             "trail\\",
                                             "",
                                             "; touch PWNED",
                                             "$(touch",
                                             "PWNED2)",
                                             "`touch",
                                             "PWNED3`",
                                             "'single'",
                                             "ab",
                                             "in\"side"};
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  // wShowWindow counts only when this flag is set.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNA;
  PROCESS_INFORMATION pi{};
  std::string copy = line;
  int open = ::open("/dev/null", O_RDONLY);  // inheritable, yet the child must not get it
  // Handle inheritance is asked for with TRUE, which makes the check of the child's open
  // descriptors below a real one.
  ASSERT_TRUE(CreateProcessA(nullptr, copy.data(), nullptr, nullptr, TRUE, 0, nullptr, "C:\\Program Files", &si,
                             &pi))
      << GetLastError();
  // Closed only after the start, so that the descriptor was open while the child was created.
  close(open);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  // The dump helper ends with 7, which cannot be mistaken for the 0 that code starts with.
  EXPECT_EQ(code, 7u);
  // The thread handle stands for the child's main thread, so it is signalled with the process and
  // needs no further wait.
  EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(pi.dwProcessId, pi.dwThreadId);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  auto dump = ReadDump();
  EXPECT_EQ(Args(dump), expected);
  // The child sees the command line byte for byte, quotes included, although its arguments were
  // split from it.
  EXPECT_EQ(dump.find("cmdline")->second, line);
  // The tail is what follows the program's name: the + 1 skips the blank, so it begins at "plain".
  EXPECT_EQ(dump.find("tail")->second, line.substr(line.find(" plain") + 1));
  EXPECT_EQ(dump.find("show")->second, std::to_string(SW_SHOWNA));
  EXPECT_EQ(dump.find("startupflags")->second, std::to_string(STARTF_USESHOWWINDOW));
  EXPECT_EQ(dump.find("cwd")->second, "C:\\Program Files");
  // Both sides are made canonical, so a symbolic link on the way to the root makes no difference.
  EXPECT_EQ(fs::canonical(dump.find("linuxcwd")->second), fs::canonical(root_ + "/c/Program Files"));
  EXPECT_EQ(dump.find("filename")->second, "C:\\Program Files\\Dump Tool\\dump.exe");
  // Only the exit pipe reaches the child, and it goes no further.
  EXPECT_EQ(dump.find("fd3")->second, "close-on-exec");
  EXPECT_EQ(dump.find("fds")->second, "");
  // A shell would have created the files in the child's folder or in that of the tests, so both
  // are searched.
  for (const char* name : {"PWNED", "PWNED2", "PWNED3"}) {
    EXPECT_FALSE(fs::exists(root_ + "/c/Program Files/" + name)) << name;
    EXPECT_FALSE(fs::exists(fs::current_path() / name)) << name;
  }
}

TEST_F(ProcessTest, WinExecFindsABareNameInTheBinFolder) {
  // Answers of WinExec below 32 are errors. The name is found although it is upper case and ends
  // in .EXE while the built helper has neither.
  EXPECT_GE(WinExec("PROC_ARGV_DUMP.EXE -x \"y z\"", SW_HIDE), 32u);
  ASSERT_TRUE(WaitForDump());
  auto dump = ReadDump();
  EXPECT_EQ(Args(dump), (std::vector<std::string>{"PROC_ARGV_DUMP.EXE", "-x", "y z"}));
  EXPECT_EQ(dump.find("show")->second, "0");
  // WinExec takes no folder for the child; here it starts in C:\.
  EXPECT_EQ(dump.find("cwd")->second, "C:\\");
  // The child is told a Windows path in the system folder, though the program itself lies in the
  // build folder.
  EXPECT_EQ(dump.find("filename")->second, "C:\\WINDOWS\\SYSTEM\\PROC_ARGV_DUMP.EXE");
  EXPECT_EQ(dump.find("env:MFP_ROOT")->second, root_);
}

TEST_F(ProcessTest, WinExecTakesAQuotedPathWithBlanksAndRunsNoShell) {
  CopyProgram("proc_argv_dump", root_ + "/c/Program Files/Dump Tool/dump.exe");
  // Inside the quotes \" gives a plain quote, so the second word is a "b". The characters ; and |
  // have no meaning here and stay parts of their words.
  EXPECT_GE(WinExec("\"C:\\Program Files\\Dump Tool\\dump.exe\" \"a \\\"b\\\"\" ;touch PWNED |x", SW_HIDE), 32u);
  ASSERT_TRUE(WaitForDump());
  auto dump = ReadDump();
  EXPECT_EQ(Args(dump), (std::vector<std::string>{"C:\\Program Files\\Dump Tool\\dump.exe", "a \"b\"", ";touch",
                                                  "PWNED", "|x"}));
  EXPECT_FALSE(fs::exists(fs::current_path() / "PWNED"));
  // The child's current folder is C:\, so a file made by a shell would appear here.
  EXPECT_FALSE(fs::exists(root_ + "/c/PWNED"));
}

TEST_F(ProcessTest, EnvironmentBlockAndCurrentDirectoryAreHandedOver) {
  ASSERT_TRUE(mfp::SetCurrentDirectoryPath("C:\\"));
  fs::create_directories(root_ + "/c/work");
  // The folder was created as "work"; the change to WORK finds it without regard to case.
  ASSERT_TRUE(mfp::SetCurrentDirectoryPath("C:\\WORK"));
  // Each string ends in NUL and one more NUL ends the block. PROC_DUMP_FILE has to be in it,
  // because the block takes the place of the inherited environment and the helper would not know
  // where to write.
  std::string block = "PROC_DUMP_FILE=" + dump_ + '\0' + "PROC_EXTRA=from block" + '\0' + '\0';
  std::string line = "proc_argv_dump";
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, block.data(), nullptr, &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  auto dump = ReadDump();
  EXPECT_EQ(dump.find("env:PROC_EXTRA")->second, "from block");
  EXPECT_EQ(dump.find("env:MFP_ROOT")->second, root_);  // added: the child shares the root
  EXPECT_EQ(dump.find("cwd")->second, "C:\\WORK");      // the parent's, inherited
  // Without STARTF_USESHOWWINDOW there is no show state to hand over.
  EXPECT_EQ(dump.find("show")->second, "none");
}

TEST_F(ProcessTest, ApplicationNameNamesTheProgramAndTheCommandLineTheArguments) {
  CopyProgram("proc_argv_dump", root_ + "/c/tools/dumper");
  std::string line = "shown-name first";
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  // The first parameter alone chooses the file, again without regard to case. The first word of
  // the command line is passed on as argument 0 even though no program has that name.
  ASSERT_TRUE(CreateProcessA("C:\\TOOLS\\DUMPER", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                             &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(Args(ReadDump()), (std::vector<std::string>{"shown-name", "first"}));

  // Without a command line the program's name is the only word, blanks and all.
  CopyProgram("proc_argv_dump", root_ + "/c/my tools/dumper.exe");
  ASSERT_TRUE(CreateProcessA("C:\\my tools\\dumper.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  auto dump = ReadDump();
  // A single entry also shows that the second run replaced the dump of the first.
  EXPECT_EQ(Args(dump), (std::vector<std::string>{"C:\\my tools\\dumper.exe"}));
  // The name is put in quotes, as splitting the line at its blank would otherwise give two words.
  EXPECT_EQ(dump.find("cmdline")->second, "\"C:\\my tools\\dumper.exe\"");
}

TEST_F(ProcessTest, ProgramsAreFoundAlongTheSearchPath) {
  std::string extra = root_ + "/extra";
  CopyProgram("proc_child", extra + "/tool");
  CopyProgram("proc_child", root_ + "/c/windows/system/SYSTOOL.EXE");
  // A second program with the name of a built one. Without it the order of the two folders could
  // not be told from the result.
  CopyProgram("proc_child", root_ + "/c/windows/system/proc_argv_dump");
  // Folders are separated by colons, and one that does not exist is passed over.
  setenv("MFP_PATH", ("/nonexistent:" + extra).c_str(), 1);

  struct Case {
    const char* name;
    std::string expected;
  };
  // The extension and the case may differ from the file: tool.exe finds "tool", and SysTool.exe
  // finds "SYSTOOL.EXE".
  const Case cases[] = {
      {"proc_child", BuildBin("proc_child")},
      {"PROC_CHILD.EXE", BuildBin("proc_child")},
      // The build's folder comes before the system directory.
      {"proc_argv_dump.exe", BuildBin("proc_argv_dump")},
      {"tool.exe", extra + "/tool"},
      {"SysTool.exe", root_ + "/c/windows/system/SYSTOOL.EXE"},
      // A Windows path is used when the file is there ...
      {"C:\\WINDOWS\\SYSTEM\\systool.exe", root_ + "/c/windows/system/SYSTOOL.EXE"},
      // ... else its name is looked up (the built program, not in the system directory).
      {"C:\\WINDOWS\\SYSTEM\\proc_child.EXE", BuildBin("proc_child")},
  };
  for (const Case& c : cases) {
    std::string found;
    ASSERT_TRUE(mfp::FindProgram(c.name, found)) << c.name;
    EXPECT_EQ(fs::canonical(found), fs::canonical(c.expected)) << c.name;
  }
  std::string found;
  EXPECT_FALSE(mfp::FindProgram("nosuch.exe", found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing folder in a full path gives a path error, while a bare name that is nowhere found
  // gives a file error.
  EXPECT_FALSE(mfp::FindProgram("C:\\NoFolder\\nosuch.exe", found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(mfp::FindProgram("C:\\..\\..\\etc\\passwd", found));  // never outside the root
}

TEST_F(ProcessTest, StartErrorsAnswerTheWindowsCodes) {
  fs::create_directories(root_ + "/c");
  // Executable by its permissions but not by its content, so the format is what fails.
  std::ofstream(root_ + "/c/text.exe") << "just text\n";
  fs::permissions(root_ + "/c/text.exe", fs::perms::owner_all);
  // The literal is in two parts because E is a hex digit and would be read as part of \x7f.
  std::ofstream(root_ + "/c/noexec.exe") << "\x7f" "ELF";
  // Here the permission to execute is missing. WinExec answers 11 as for a bad format, and only
  // the last error of CreateProcess tells the two apart.
  fs::permissions(root_ + "/c/noexec.exe", fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    const char* line;
    UINT winExec;
    DWORD lastError;
  };
  const Case cases[] = {
      {"", 2, ERROR_FILE_NOT_FOUND},
      {"nosuchprogram.exe arg", 2, ERROR_FILE_NOT_FOUND},
      {"C:\\NoFolder\\x.exe", 3, ERROR_PATH_NOT_FOUND},
      {"C:\\text.exe", 11, ERROR_BAD_EXE_FORMAT},
      {"C:\\noexec.exe", 11, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinExec(c.line, SW_HIDE), c.winExec) << c.line;
    std::string copy = c.line;
    STARTUPINFOA si{};
    PROCESS_INFORMATION pi{};
    EXPECT_FALSE(CreateProcessA(nullptr, copy.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), c.lastError) << c.line;
  }
  std::string line = "proc_child";
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  // The program itself can be found, so the failure comes from the folder alone.
  EXPECT_FALSE(
      CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\NoFolder", &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST_F(ProcessTest, ExitCodesKeepAll32Bits) {
  struct Case {
    const char* line;
    DWORD code;
  };
  // A Linux wait status keeps just the low 8 bits of an exit code: 70000 would come back as 112
  // and -2 as 254. The full value must therefore reach the parent in another way. Negative codes
  // are compared as unsigned, -2 being 0xFFFFFFFE.
  const Case cases[] = {
      {"proc_child", 0},
      {"proc_child return 3", 3},
      {"proc_child exit 5", 5},
      {"proc_child exit -2", 0xFFFFFFFE},
      {"proc_child exit -3", 0xFFFFFFFD},
      {"proc_child exit 70000", 70000},
  };
  for (const Case& c : cases) EXPECT_EQ(RunToEnd(c.line), c.code) << c.line;
}

TEST_F(ProcessTest, WaitsTimeOutUntilTheChildEnds) {
  // Manual reset matters: the child waits for this event and the test waits for it again together
  // with the process. With auto reset the child's wait would use up the signal. The event is
  // created before the child starts, so the name is there to be found.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "proc-test-go");
  ASSERT_NE(go, nullptr);
  std::string line = "proc_child wait proc-test-go return 4";
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  HANDLE both[] = {go, pi.hProcess};
  // TRUE asks for both objects at once; neither is signalled yet.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

  // A second handle, opened by process id, has to see the end of the child just as the first one
  // does.
  HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, pi.dwProcessId);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(GetProcessId(opened), pi.dwProcessId);

  ASSERT_TRUE(SetEvent(go));
  // With all objects asked for, success is WAIT_OBJECT_0 and means the event is set and the
  // process has ended.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(opened, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 4u);
  EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));  // already ended
  for (HANDLE h : {opened, pi.hThread, pi.hProcess, go}) CloseHandle(h);
}

TEST_F(ProcessTest, TerminateProcessSetsTheExitCode) {
  // Nobody sets this event, so the child can end only by being terminated.
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, "proc-test-never");
  std::string line = "proc_child wait proc-test-never";
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 42));
  // The exit code is asked for after the wait, when the end of the child is certain.
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 42u);
  for (HANDLE h : {pi.hThread, pi.hProcess, never}) CloseHandle(h);
}

TEST_F(ProcessTest, ANamedEventIsSetByAnotherProcess) {
  // Auto reset and not set at first: one successful wait uses up the signal, which the two waits
  // below rely on.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "RESULT.DAT");
  ASSERT_NE(event, nullptr);
  // No error after a successful create means the name was new. For a name in use it would be
  // ERROR_ALREADY_EXISTS, 183, the code the child answers next.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(RunToEnd("proc_child set RESULT.DAT"), 183u);  // the child found the event
  EXPECT_EQ(WaitForSingleObject(event, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // auto reset
  CloseHandle(event);
  // With nobody holding it, the name is gone; a child's set event dies with it.
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "RESULT.DAT"), nullptr);
  // Now the child creates the event itself, so its answer is 0 and not 183.
  EXPECT_EQ(RunToEnd("proc_child set RESULT.DAT"), 0u);
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "RESULT.DAT"), nullptr);
  // Named objects must leave nothing in this folder once their last handle is closed.
  EXPECT_TRUE(fs::is_empty(root_ + "/run/sync"));
}

TEST_F(ProcessTest, ANamedMappingIsSharedWithAnotherProcess) {
  // INVALID_HANDLE_VALUE asks for shared memory with no file of the caller's behind it. The name
  // is how the child finds it.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, "proc-test-map");
  ASSERT_NE(mapping, nullptr);
  // A length of 0 maps the whole object.
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The quotes keep the text one argument. RunToEnd returns after the child has ended, so the view
  // can be read without further locking.
  EXPECT_EQ(RunToEnd("proc_child mapwrite proc-test-map \"written by the child\""), 0u);
  EXPECT_STREQ(view, "written by the child");
  EXPECT_TRUE(UnmapViewOfFile(view));
  // The view and the handle are both given up before the folder is checked.
  CloseHandle(mapping);
  EXPECT_TRUE(fs::is_empty(root_ + "/run/sync"));
}

TEST_F(ProcessTest, ProcessIdentityQueries) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  // GetCurrentProcess gives a pseudo handle, which needs no CloseHandle.
  EXPECT_EQ(GetProcessId(GetCurrentProcess()), static_cast<DWORD>(getpid()));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 1), nullptr);  // not started by this process
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Not started by a platform program: the command line is rebuilt from argv.
  const char* line = GetCommandLineA();
  ASSERT_NE(line, nullptr);
  std::vector<std::string> words = mfp::SplitCommandLine(line);
  ASSERT_FALSE(words.empty());
  // Depends on the test program's file name containing "platform_tests".
  EXPECT_NE(words[0].find("platform_tests"), std::string::npos);
  WORD show = 0;
  // Nothing handed this process a show state, so there is none to answer.
  EXPECT_FALSE(mfp::StartupShowState(show));
}

}  // namespace
