// Reading and writing "KM2250.MAP".
#include "state_file.h"

#include <string>

#include "adjust_settings.h"
#include "scan_settings.h"
#include "state_file_format.h"
#include "temp_path.h"
#include "win/files.h"

namespace {

constexpr const char* kStateFileName = "KM2250.MAP";

std::string StatePath() { return MakeTempPath() + kStateFileName; }

// Reads up to `size` bytes; answers the bytes read (0 on failure).
DWORD ReadBlock(HANDLE file, BYTE* buffer, DWORD size) {
  DWORD got = 0;
  return ReadFile(file, buffer, size, &got, nullptr) ? got : 0;
}

}  // namespace

void LoadStateFile() {
  AdjustSettings& a = Adjustments();
  AdjustTables& t = AdjustmentTables();
  HANDLE file = CreateFileA(StatePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    IdentityTables(t);
    ClearHueRecords(t);
    ResetAdjustments(a);
    return;
  }
  // A short or damaged table block gives neutral tables, never a mixture.
  BYTE tables[kTablesBlockSize];
  if (!DecodeTablesBlock(tables, ReadBlock(file, tables, sizeof tables), t)) {
    IdentityTables(t);
    ClearHueRecords(t);
  }
  BYTE values[kValuesBlockSize];
  if (!DecodeValuesBlock(values, ReadBlock(file, values, sizeof values), a)) ResetAdjustments(a);
  CloseHandle(file);
  // The saved curve rectangle of the current class is the one the Curves
  // dialog starts from.
  a.graphRect = Settings().mode % 3 == kClassColor ? a.savedColorRect : a.savedGrayRect;
}

bool SaveStateFile() {
  BYTE data[kStateFileSize];
  EncodeTablesBlock(AdjustmentTables(), data);
  EncodeValuesBlock(Adjustments(), data + kTablesBlockSize);
  return ReplaceTempFile(kStateFileName, [&](const char* temporary) {
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, data, sizeof data, &written, nullptr) && written == sizeof data && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
  });
}

void DeleteStateFile() { DeleteFileA(StatePath().c_str()); }
