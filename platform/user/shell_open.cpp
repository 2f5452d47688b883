// Opening a web link in the user's browser (win/shellapi.h): the link is
// checked, the registered command split into words before the link goes
// in, and the browser started directly.
#include <cctype>
#include <cstring>

#include "win/errors.h"
#include "win/process.h"
#include "win/registry.h"
#include "win/shellapi.h"
#include "win/strings.h"

namespace mfp {
namespace {

// Turns a request to open an http or https link into a browser command line and runs it with
// WinExec. ShellExecuteA validates the link, looks up the command registered for its scheme, and
// has BrowserWords merge the two. A link of exactly 2048 characters still passes; 2049 is refused.
constexpr size_t kMostUrl = 2048;
constexpr LONG kMostCommand = 1024;

bool UrlCharacter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of the list, hence the extra test. Spaces, double
  // quotes, backslashes and bytes above 127 are refused.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// The prefix must be lower case, as only the text is folded. A shorter text stops at its
// terminator, which matches no prefix character.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  return true;
}

// The scheme of an openable URL ("http" or "https").
std::string SchemeOf(const char* url) {
  if (StartsWithNoCase(url, "http://")) return "http";
  if (StartsWithNoCase(url, "https://")) return "https";
  return "";
}

// The registered open command of a scheme, empty when none.
std::string RegisteredCommand(const std::string& scheme) {
  const std::string classes = "SOFTWARE\\Classes\\" + scheme + "\\shell\\open\\command";
  const std::string root = scheme + "\\shell\\open\\command";
  const struct {
    HKEY key;
    const std::string& path;
  } places[] = {{HKEY_CURRENT_USER, classes}, {HKEY_LOCAL_MACHINE, classes}, {HKEY_CLASSES_ROOT, root}};
  // The first non-empty value wins, so the user's own setting overrides the machine's.
  for (const auto& place : places) {
    char value[kMostCommand] = {};
    LONG size = sizeof value;
    if (RegQueryValue(place.key, place.path.c_str(), value, &size) == ERROR_SUCCESS && value[0]) {
      value[sizeof value - 1] = '\0';
      return value;
    }
  }
  return "";
}

}  // namespace

bool IsOpenableUrl(const char* url) {
  if (!url || SchemeOf(url).empty()) return false;
  const size_t n = strnlen(url, kMostUrl + 1);
  if (n > kMostUrl) return false;
  for (size_t i = 0; i < n; ++i)
    if (!UrlCharacter(static_cast<unsigned char>(url[i]))) return false;
  return true;
}

std::vector<std::string> BrowserWords(const std::string& command, const std::string& url) {
  if (!IsOpenableUrl(url.c_str())) return {};
  std::vector<std::string> words = SplitCommandLine(command.empty() ? "xdg-open" : command.c_str());
  if (words.empty()) words.push_back("xdg-open");
  bool placed = false;
  for (std::string& word : words) {
    for (size_t at = word.find("%1"); at != std::string::npos; at = word.find("%1", at + url.size())) {
      word.replace(at, 2, url);
      placed = true;
    }
  }
  if (!placed) words.push_back(url);
  return words;
}

}  // namespace mfp

extern "C" HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR, INT nShowCmd) {
  auto answer = [](UINT code) { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(code)); };
  // This check also rejects a null lpFile before it is converted to a string below. A null
  // operation counts as "open".
  if ((lpOperation && lstrcmpi(lpOperation, "open") != 0) || !mfp::IsOpenableUrl(lpFile)) return answer(SE_ERR_NOASSOC);
  const std::vector<std::string> words = mfp::BrowserWords(mfp::RegisteredCommand(mfp::SchemeOf(lpFile)), lpFile);
  if (words.empty()) return answer(SE_ERR_NOASSOC);
  return answer(WinExec(mfp::BuildCommandLine(words).c_str(), UINT(nShowCmd)));
}
