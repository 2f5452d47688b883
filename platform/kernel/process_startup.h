// What a program learns from the parent that started it. Internal to the
// platform.
//
// The parent (process.cpp) sets these variables for the child; the child
// trusts them only when MFP_START names its own executable file, so a
// program that reached them by other means ignores them:
//   MFP_START    "<device>:<inode>" of the program file started
//   MFP_CMDLINE  the exact command line (used when it splits into argv)
//   MFP_SHOW     the show state (SW_HIDE ...), when the parent gave one
//   MFP_CWD      the Windows current directory
//   MFP_EXIT_FD  the descriptor of a pipe that receives ExitProcess's code
#pragma once

#include <string>
#include <vector>

namespace mfp {

inline constexpr const char* kStartVariables[] = {"MFP_START", "MFP_CMDLINE", "MFP_SHOW", "MFP_CWD",
                                                  "MFP_EXIT_FD"};
// The descriptor number the exit pipe has in the child.
inline constexpr int kChildExitFd = 3;

// "<device>:<inode>" of a file, or "" when it cannot be read.
std::string FileIdentity(const char* path);

// This program's argv as the kernel gave it.
const std::vector<std::string>& ProgramArguments();

}  // namespace mfp
