// ShellExecute for the one use the system has of it: opening a web link in
// the user's browser, safely.
//
// - Only the verb "open" (or none) and, as the file, an http:// or https://
//   URL of at most 2048 bytes made of the characters a URL may hold
//   (letters, digits and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; = %):
//   no blanks, quotes, control or non-ASCII bytes. Anything else answers
//   SE_ERR_NOASSOC and starts nothing.
// - The browser is the registered open command of the URL's scheme:
//   "SOFTWARE\\Classes\\<scheme>\\shell\\open\\command" under
//   HKEY_CURRENT_USER, then HKEY_LOCAL_MACHINE, then
//   "<scheme>\\shell\\open\\command" under HKEY_CLASSES_ROOT (at most 1024
//   bytes); "xdg-open" when none is registered.
// - The command is split into words by the Windows rules (win/process.h)
//   before the link goes in: "%1" inside a word becomes the URL within that
//   word, and a command without "%1" gets the URL as one more word. The
//   program is started directly with those words, never through a shell,
//   so the link is one argument whatever the command's quoting.
// - Answers a value above 32 when the program started, else a WinExec
//   error (2 not found, 3 path not found, 11 not a program) or
//   SE_ERR_NOASSOC. Parameters and directory are not used (null).
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

#define SE_ERR_NOASSOC 31

namespace mfp {

// The words ShellExecute would start for `url` with the registered
// `command`; empty when the URL is refused.
std::vector<std::string> BrowserWords(const std::string& command, const std::string& url);
// Whether ShellExecute opens this URL.
bool IsOpenableUrl(const char* url);

}  // namespace mfp

extern "C" HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
#define ShellExecute ShellExecuteA
