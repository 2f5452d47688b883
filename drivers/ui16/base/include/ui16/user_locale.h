// The user's locale as the settings code asks for it.
#pragma once

#include "win/types.h"

// The locale id of HKEY_CURRENT_USER "Control Panel\\International" value
// "Locale" (hexadecimal text); 1033 (0x409) when missing or empty.
DWORD GetLocale(void);

// The primary language of that locale (its low 10 bits): the language the
// model's strings are read in.
int PrimaryLanguage(void);

// True when [intl] "iMeasure" of the user profile (default 1) is not 1.
BOOL MetricLocale(void);

// The default paper: 9 (A4) in a metric locale, else 1 (Letter).
SHORT GetDefaultPaper(void);
