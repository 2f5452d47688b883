// Where the model reader takes its bytes from: an open model file, or bytes
// in memory (tests, the model compiler's checks, the fuzz target). The
// reader's operations exist in both forms; the handle forms of ui16/xpi.h
// wrap these.
#pragma once

#include <vector>

#include "ui16/xpi.h"

class XpiSource {
 public:
  virtual ~XpiSource() = default;
  // Reads `count` bytes at `pos` into `buffer`, *actual the bytes read.
  // Answers true when all were read; otherwise GetLastError() tells why.
  virtual bool ReadAt(DWORD pos, void* buffer, DWORD count, DWORD* actual) = 0;
  // Length of the file in bytes (0 when unknown).
  virtual DWORD Length() = 0;
};

class XpiBytes : public XpiSource {
 public:
  XpiBytes(const void* data, DWORD size) : data_(static_cast<const BYTE*>(data)), size_(size) {}
  explicit XpiBytes(const std::vector<BYTE>& v) : XpiBytes(v.data(), DWORD(v.size())) {}
  bool ReadAt(DWORD pos, void* buffer, DWORD count, DWORD* actual) override;
  DWORD Length() override { return size_; }

 private:
  const BYTE* data_;
  DWORD size_;
};

LPPRNINFO XpiLoadInfo(XpiSource& src);
void XpiIdString(XpiSource& src, int language, int id, LPSTR buffer, int size);
void XpiPjlString(XpiSource& src, int id, LPSTR buffer, int size);
LPVOID XpiDib(XpiSource& src, int id);
WORD XpiFontMetric(XpiSource& src, LPVOID buffer, DWORD size, LONG font);
int XpiFontList(XpiSource& src, LONG* groups, int capacity);
LONG XpiColorCommands(XpiSource& src, LPVOID buffer, DWORD size);
LONG XpiData(XpiSource& src, int id, LPVOID buffer, LONG size);
