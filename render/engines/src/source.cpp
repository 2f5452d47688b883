#include "source.h"

#include "engine_profile.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/strings.h"

namespace eng {

namespace {

int ReadFileSource(const char* path, std::vector<BYTE>& data) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return ENG_ERROR_NOT_FOUND;
  int result = 0;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  if (size == INVALID_FILE_SIZE || high != 0 || size > kMaxSourceBytes) {
    result = ENG_ERROR_FORMAT;
  } else {
    data.assign(size, 0);
    DWORD got = 0;
    if (size && (!ReadFile(file, data.data(), size, &got, nullptr) || got != size)) result = ENG_ERROR_NOT_FOUND;
  }
  CloseHandle(file);
  if (result) data.clear();
  return result;
}

}  // namespace

int ReadSource(const EngSource* source, std::vector<BYTE>& data) {
  data.clear();
  if (!source) return ENG_ERROR_ARGUMENT;
  switch (source->kind) {
    case ENG_SOURCE_FILE:
      if (!source->path || !*source->path) return ENG_ERROR_ARGUMENT;
      return ReadFileSource(source->path, data);
    case ENG_SOURCE_RESOURCE:
      if (!source->type) return ENG_ERROR_ARGUMENT;
      return ThisEngine().resource(source->type, source->id, data) ? 0 : ENG_ERROR_NOT_FOUND;
    default:
      return ENG_ERROR_ARGUMENT;
  }
}

}  // namespace eng
