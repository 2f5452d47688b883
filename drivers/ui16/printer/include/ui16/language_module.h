// The printer build's language resource module: chosen by the user's
// locale through a four-letter language code, found among the installed
// driver's files ("ML.DLL", or the printer-data override named by the code)
// and falling back to English (United States).
#pragma once

#include "win/types.h"

// What the choice gives a property sheet besides the module.
struct NLS_CHOICE {
  char tcHelpFile[260];  // the help file found, followed by ">standard"
  SHORT sLanguage;       // primary and sub-language of the language used
  SHORT sSubLanguage;
  char tcDot[4];         // the user's decimal separator
};

// The four-letter code of a primary language and sub-language (Windows
// numbers), or null when the table has none.
const char* LanguageCode(int primary, int sub);

// Loads the language module of `printer` (the caller frees it); null when
// none can be loaded. With `choice` it also fills the help file, the
// language numbers and the decimal separator.
HINSTANCE LoadNLS(LPCSTR printer, NLS_CHOICE* choice);
