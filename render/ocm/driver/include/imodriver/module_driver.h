// A stand-in for the image engine's side of an output module: it loads the
// module by name, registers an output that records every byte, collects the
// engine's messages and calls the slots as the image engine does
// (document, sheet, band, data, end).
#pragma once

#include <string>
#include <vector>

#include "imodriver/raster.h"
#include "ocm/imo.h"

namespace imo {

struct Message {
  int level;
  std::string function;
  std::string text;
};

class ModuleDriver {
 public:
  ModuleDriver();
  ~ModuleDriver();
  ModuleDriver(const ModuleDriver&) = delete;
  ModuleDriver& operator=(const ModuleDriver&) = delete;

  // Loads the module ("ocmprn.dll", "ocmfax") and its exports.
  bool Load(const char* moduleName);
  int Initialize(const std::string& argumentText);
  void Deinitialize();

  const ImoSlots& slots() const { return slots_; }
  void* context() const { return context_; }
  DWORD output() const { return output_; }

  // What the module wrote and said.
  std::vector<uint8_t> written;
  std::vector<Message> messages;
  bool HasMessage(const std::string& part) const;
  // From this byte count on, every write is refused.
  size_t refuseWritesAfter = static_cast<size_t>(-1);

  // The image engine's calls.
  int DocBegin(bool colour, DWORD copies, const void* jobData, DWORD jobDataSize, const char* documentName = nullptr);
  int SheetBegin(int xdpi, int ydpi, int paperWidth, int paperHeight, DWORD source = 257,
                 const char* media = "Plain", bool duplex = false);
  int SheetBlank(int xdpi, int ydpi, int paperWidth, int paperHeight, DWORD source = 257,
                 const char* media = "Plain", bool duplex = false);
  // One band: BandBegin, BandData with the raster(s), BandEnd. Four planes
  // (cyan, magenta, yellow, black) when `planes` has four entries.
  int Band(const RECT& rect, const std::vector<const Raster*>& planes);
  int SheetEnd();
  int DocEnd();
  int JobEnd();
  int DocAbort();

  // A whole one-band page of a document from its raster at (left, top).
  int Page(const Raster& page, int xdpi, int ydpi, int paperWidth, int paperHeight, int left, int top);

  // Screens an 8-bit gray (one plane) or CMYK32 (four planes) image through
  // the module's halftone slot into one-bit planes.
  int Halftone(const std::vector<uint8_t>& ink, int width, int height, bool colour, std::vector<Raster>& planes);

 private:
  static int Write(void* self, const BYTE* data, DWORD count);
  static int Note(void* self, int level, const char* function, const char* text);
  void SetLogSinks(bool on);

  HMODULE module_ = nullptr;
  ImoInitializeFn initialize_ = nullptr;
  ImoDeinitializeFn deinitialize_ = nullptr;
  ImoSlots slots_{};
  void* context_ = nullptr;
  EngOutputSink sink_{};
  DWORD output_ = 0;
};

}  // namespace imo
