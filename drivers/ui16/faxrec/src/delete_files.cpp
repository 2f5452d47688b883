// Deleting the files of a folder that match a pattern.
#include <string>

#include "faxrec/store.h"
#include "win/files.h"

// Walks the matches of folder\pattern with FindFirstFile and FindNextFile and deletes each one
// that is not a directory.
void ZRBDelFile(LPCSTR folder, LPCSTR pattern) {
  if (pattern == nullptr || pattern[0] == '\0' || folder == nullptr) return;
  const std::string dir = folder;
  WIN32_FIND_DATA found;
  HANDLE search = FindFirstFile((dir + "\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // `continue` in a do-while goes to the condition, so the search still moves on to the next
    // match.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string path = dir + "\\" + found.cFileName;
    // DeleteFile refuses a file marked read-only, so the attribute has to go first.
    SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFile(path.c_str());
  } while (FindNextFile(search, &found));
  FindClose(search);
}
