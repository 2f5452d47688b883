// The copy of the metafile that printer data asks for.
#include "metafile_capture.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "win/errors.h"
#include "win/files.h"
#include "win/spooler.h"

namespace spoolrender {

namespace {

constexpr DWORD kValueSize = 260;

}  // namespace

// With "job%04u.met" and job 7 the format becomes "%04lu" and the result "job0007.met".
std::string CaptureTarget(const std::string& value, DWORD jobId) {
  const size_t percent = value.find('%');
  if (value.empty()) return "";
  if (percent == std::string::npos) return value.size() < MAX_PATH ? value : "";
  // This refuses "%%" too, so a path cannot hold a literal percent sign.
  if (value.find('%', percent + 1) != std::string::npos) return "";
  size_t i = percent + 1;
  std::string format = "%";
  if (i < value.size() && value[i] == '0') format += value[i++];
  size_t digits = 0;
  // Up to three digits are read so that a third one is noticed and refused below.
  while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) && digits < 3) {
    format += value[i++];
    ++digits;
  }
  if (digits > 2) return "";
  // An l in the value is skipped and one is always put back, because both calls pass a long.
  if (i < value.size() && value[i] == 'l') ++i;
  if (i >= value.size() || !std::strchr("udixX", value[i])) return "";
  const char conversion = value[i];
  format += 'l';
  format += conversion;
  char number[64];
  // The signed forms go through LONG: job 0xFFFFFFFF gives -1 with %d but 4294967295 with %u.
  if (conversion == 'd' || conversion == 'i')
    std::snprintf(number, sizeof number, format.c_str(), static_cast<long>(static_cast<LONG>(jobId)));
  else
    std::snprintf(number, sizeof number, format.c_str(), static_cast<unsigned long>(jobId));
  // Only the checked conversion reaches snprintf; the text around it is copied unchanged.
  const std::string target = value.substr(0, percent) + number + value.substr(i + 1);
  return target.size() < MAX_PATH ? target : "";
}

bool CaptureMetafile(const std::string& printer, const std::string& metafile, DWORD jobId) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return false;
  char value[kValueSize + 1] = {};
  DWORD type = 0, needed = 0;
  const DWORD read = GetPrinterDataA(handle, const_cast<LPSTR>("MetCapture"), &type, reinterpret_cast<LPBYTE>(value),
                                     kValueSize, &needed);
  // Closed before the result is checked, so a failed read does not leak the handle.
  ClosePrinter(handle);
  if (read != ERROR_SUCCESS) return false;
  const std::string target = CaptureTarget(std::string(value, strnlen(value, kValueSize)), jobId);
  return !target.empty() && CopyFileA(metafile.c_str(), target.c_str(), FALSE);
}

}  // namespace spoolrender
