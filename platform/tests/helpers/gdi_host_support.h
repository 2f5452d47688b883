// Helpers for the DDI host tests: a printer installed in the registry whose
// driver is the recording test driver (fakeddi), its call log and canvas.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/ddihost.h"
#include "win/dibengine.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/printerdata.h"

namespace mfp::test {

inline void SetString(const std::string& key, const char* name, const char* value) {
  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1)),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

// A printer entry and its model's driver entry.
inline void InstallPrinter(const char* printer, const char* model, const char* driverFile, const char* port) {
  std::string key = std::string(MFP_PRINTERS_KEY) + "\\" + printer;
  SetString(key, PD_PRINTER_DRIVER, model);
  SetString(key, "Port", port);
  if (driverFile) SetString(std::string(MFP_DRIVERS_KEY) + "\\" + model, "Driver", driverFile);
}

class FakePrinterTest : public RootFixture {
 protected:
  static constexpr const char* kPrinter = "Fake Printer";

  void SetUp() override {
    RootFixture::SetUp();
    // The test holds the module too, so the log outlives the last DC.
    module_ = LoadLibraryA("FAKEDDI.DRV");
    ASSERT_NE(module_, nullptr) << mfp::LastModuleLoadError();
    reset_ = reinterpret_cast<void (*)()>(GetProcAddress(module_, "FakeDdiReset"));
    set_ = reinterpret_cast<void (*)(const char*, long)>(GetProcAddress(module_, "FakeDdiSet"));
    log_ = reinterpret_cast<const char* (*)()>(GetProcAddress(module_, "FakeDdiLog"));
    clear_ = reinterpret_cast<void (*)()>(GetProcAddress(module_, "FakeDdiClearLog"));
    canvas_ = reinterpret_cast<const GDIBITMAP* (*)()>(GetProcAddress(module_, "FakeDdiCanvas"));
    ASSERT_TRUE(reset_ && set_ && log_ && clear_ && canvas_);
    reset_();
    InstallPrinter(kPrinter, "Fake Model", "FAKEDDI.DRV", "FILE:");
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    RootFixture::TearDown();
  }

  void Set(const char* key, long value) { set_(key, value); }
  // Forgets the script, the log and the canvas.
  void ResetDriver() { reset_(); }
  void ClearLog() { clear_(); }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::istringstream in(log_());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log lines that start with a prefix.
  std::vector<std::string> LogOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : Log())
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  gdi::Surface Canvas() const {
    gdi::Surface s;
    EXPECT_TRUE(gdi::SurfaceOfBitmap(canvas_(), &s));
    return s;
  }
  HDC Printer() { return CreateDCA(nullptr, kPrinter, nullptr, nullptr); }
  // A printer with a document and a page open.
  HDC StartedPrinter() {
    HDC dc = Printer();
    DOCINFOA doc{sizeof(DOCINFOA), "Test", nullptr, nullptr, 0};
    EXPECT_GT(StartDocA(dc, &doc), 0);
    EXPECT_GT(StartPage(dc), 0);
    return dc;
  }
  void Finish(HDC dc) {
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
  }

  HMODULE module_ = nullptr;

 private:
  void (*reset_)() = nullptr;
  void (*set_)(const char*, long) = nullptr;
  const char* (*log_)() = nullptr;
  void (*clear_)() = nullptr;
  const GDIBITMAP* (*canvas_)() = nullptr;
};

// A 24-bit top-down DIB section for a memory DC of w x h, white.
struct MemoryCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  int width = 0, height = 0;
  MemoryCanvas(int w, int h, HDC reference = nullptr) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    dc = CreateCompatibleDC(reference);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~MemoryCanvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  gdi::Surface Surface() const {
    gdi::Surface s;
    s.bits = static_cast<uint8_t*>(bits);
    s.stride = ptrdiff_t(gdi::DibRowBytes(width, 24));
    s.width = width;
    s.height = height;
    s.bpp = 24;
    return s;
  }
};

// Pixels of two surfaces that differ, as "x,y" text (empty when equal).
inline std::string Differences(const gdi::Surface& a, const gdi::Surface& b, int limit = 8) {
  std::string out;
  int n = 0;
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (gdi::PixelToColor(a, gdi::ReadPixel(a, x, y)) != gdi::PixelToColor(b, gdi::ReadPixel(b, x, y)) &&
          n++ < limit)
        out += std::to_string(x) + "," + std::to_string(y) + " ";
  return n ? out + "(" + std::to_string(n) + " pixels)" : out;
}

inline int CountColor(const gdi::Surface& s, COLORREF c) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += gdi::PixelToColor(s, gdi::ReadPixel(s, x, y)) == c;
  return n;
}

}  // namespace mfp::test
