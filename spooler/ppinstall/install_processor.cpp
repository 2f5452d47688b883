// InstallPrintProcessor: makes a printer use the driver's print processor.
//
// The processor's name is its file name without the extension. The printer
// keeps its setting when it already names exactly that processor (2);
// otherwise the processor is registered unless the spooler knows it, in any
// case (spooler names compare without case), and set on the printer (1).
// Any failure leaves the printer as it was and answers 0.
#include <cstring>
#include <string>

#include "win/errors.h"
#include "win/memory.h"
#include "win/spooler.h"
#include "win/strings.h"

namespace {

const int kFailed = 0, kInstalled = 1, kAlreadyUsed = 2;

LPSTR Writable(const std::string& s) { return const_cast<LPSTR>(s.c_str()); }

// A spooler answer of unknown size: asked for its size first, then read
// into a zero-filled heap block (freed with the object).
class InfoBlock {
 public:
  ~InfoBlock() { HeapFree(GetProcessHeap(), 0, data_); }
  template <class Fill>
  bool Read(Fill fill) {
    DWORD needed = 0;
    fill(nullptr, 0, &needed);
    if (needed == 0) return false;
    data_ = static_cast<LPBYTE>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, needed));
    return data_ != nullptr && fill(data_, needed, &needed);
  }
  LPBYTE data() const { return data_; }

 private:
  LPBYTE data_ = nullptr;
};

bool ProcessorKnown(const std::string& name) {
  InfoBlock list;
  DWORD count = 0;
  if (!list.Read([&](LPBYTE buf, DWORD size, LPDWORD needed) {
        return EnumPrintProcessorsA(nullptr, nullptr, 1, buf, size, needed, &count);
      }))
    return false;
  const auto* info = reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(list.data());
  for (DWORD i = 0; i < count; ++i)
    if (info[i].pName != nullptr && lstrcmpiA(info[i].pName, name.c_str()) == 0) return true;
  return false;
}

int Install(HANDLE printer, const std::string& file, const std::string& name) {
  InfoBlock current;
  if (!current.Read([&](LPBYTE buf, DWORD size, LPDWORD needed) {
        return GetPrinterA(printer, 2, buf, size, needed);
      }))
    return kFailed;
  auto* info = reinterpret_cast<PRINTER_INFO_2A*>(current.data());
  if (info->pPrintProcessor != nullptr && name == info->pPrintProcessor) return kAlreadyUsed;

  if (!ProcessorKnown(name) && !AddPrintProcessorA(nullptr, nullptr, Writable(file), Writable(name)) &&
      GetLastError() != ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED)
    return kFailed;
  info->pPrintProcessor = Writable(name);
  return SetPrinterA(printer, 2, current.data(), 0) ? kInstalled : kFailed;
}

}  // namespace

extern "C" int InstallPrintProcessor(LPCSTR printerName, LPCSTR processorPath) {
  if (printerName == nullptr || processorPath == nullptr) return kFailed;
  HANDLE printer = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printerName), &printer, nullptr)) return kFailed;

  const char* slash = std::strrchr(processorPath, '\\');
  const std::string file = slash != nullptr ? slash + 1 : processorPath;
  const size_t dot = file.rfind('.');
  const std::string name = dot != std::string::npos ? file.substr(0, dot) : file;

  const int result = name.empty() ? kFailed : Install(printer, file, name);
  ClosePrinter(printer);
  return result;
}
