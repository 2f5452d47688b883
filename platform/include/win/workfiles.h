// Working files: files a process makes for its own use and removes when it
// is done (a metafile of a job, a file written beside its target before it
// is renamed over it, a copy kept for a transfer). The process holds each
// one for as long as it uses it: an advisory lock (flock, shared) on the
// file, which the kernel gives back when the process ends, however it
// ends. A working file that nobody holds was left by a process that ended
// without removing it; a sweep removes such files by the name patterns of
// the system's own working files, so a killed process leaves no document
// behind for long.
//
// Making one: create the file exclusively, then hold it; when the hold
// answers that the file is gone (a sweep took it in between), make it
// again. Removing one: remove the file, then let go of it.
#pragma once

#include "win/types.h"

namespace mfp {

// Holds the working file at `path` (a Windows path). Answers a handle that
// CloseHandle lets go of, or null with the last error set
// (ERROR_FILE_NOT_FOUND when no regular file is at the path any more).
HANDLE HoldWorkingFile(LPCSTR path);

// Holds the working file open on `fd` (the process keeps the descriptor
// open for as long as it uses the file). False when the file is no longer
// linked into its folder.
bool HoldWorkingFd(int fd);

// Removes the regular files of `folder` (a Windows path, opened beneath the
// root) whose names match the DOS pattern `pattern` (without regard to
// case) and that nobody holds. Links, folders and other entries are left
// alone. Answers the number of files removed (0 for a folder that is not
// there).
int SweepWorkingFiles(LPCSTR folder, LPCSTR pattern);

// The same for the folder open on `dirFd` (O_PATH will do); its entries are
// reached through it alone.
int SweepWorkingDir(int dirFd, const char* pattern);

}  // namespace mfp
