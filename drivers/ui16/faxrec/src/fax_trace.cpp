// Developer trace of the fax pages.
#include <cstdarg>

#include "faxrec/text.h"
#include "win/strings.h"
#include "win/system.h"

// Formats the arguments into a stack buffer and hands the text to OutputDebugStringA; a null
// format prints nothing.
void FAX_Trace(LPCSTR format, ...) {
  if (!format) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  mfp::wvsprintfn(text, sizeof text, format, args);
  va_end(args);
  OutputDebugStringA(text);
}
