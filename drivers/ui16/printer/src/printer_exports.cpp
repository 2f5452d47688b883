// The printer build's named exports besides the GUI table.
#include "ui16/printer_exports.h"

#include <cstdarg>

#include "ui16/xpi.h"
#include "win/resource.h"
#include "win/strings.h"

// Fetches a text by its id, a positive one from the open file and any other from the language
// module under the negated number, so -2117 loads string 2117; FormatText formats into a buffer of
// a given size.
void GetXPIidStringEx(HFILE file, int language, HINSTANCE nls, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (id > 0) {
    GetXPIidString(file, language, id, buffer, size);
  } else if (nls != nullptr && LoadString(nls, UINT(-id), buffer, size) <= 0) {
    buffer[0] = '\0';
  }
}

int FormatText(LPSTR buffer, int size, LPCSTR format, ...) {
  if (buffer == nullptr || size <= 0 || format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  const int n = mfp::wvsprintfn(buffer, size_t(size), format, args);
  va_end(args);
  return n;
}
