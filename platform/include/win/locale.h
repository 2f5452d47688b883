// Locale answers.
//
// The user's locale is what WIN.INI says in its [intl] section; a test or a
// tool changes it by writing WIN.INI. "iCountry" (default 1, United States)
// picks the locale id from a small table of Western (code page 1252)
// locales; an unknown country keeps 0x0409. The user's own items come from
// [intl] when the key is there ("iMeasure", "sDecimal", "iCountry",
// "sCountry", "sList", "sThousand"), else from the table row, so an empty
// [intl] answers the United States: iMeasure "1", sDecimal ".", sList ",",
// sCountry "United States". LOCALE_NOUSEROVERRIDE, or another locale id of
// the table, answers the table only. The ANSI code page is always 1252.
//
// GetLocaleInfo answers the characters written including the terminator;
// with a size of 0 it answers the size needed and writes nothing; a buffer
// too small answers 0 with ERROR_INSUFFICIENT_BUFFER, an unknown item 0
// with ERROR_INVALID_FLAGS, an unknown locale 0 with ERROR_INVALID_PARAMETER.
#pragma once

#include "win/types.h"

typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef WORD LANGID;

#define MAKELANGID(p, s) ((WORD)((((WORD)(s)) << 10) | (WORD)(p)))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3FF)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SORT_DEFAULT 0x0
#define LANG_SYSTEM_DEFAULT 0x0800
#define LANG_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NEUTRAL 0x0000

#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000

#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
#define LOCALE_SABBREVLANGNAME 0x00000003
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SCOUNTRY 0x00000006
#define LOCALE_SABBREVCTRYNAME 0x00000007
#define LOCALE_SNATIVECTRYNAME 0x00000008
#define LOCALE_IDEFAULTLANGUAGE 0x00000009
#define LOCALE_IDEFAULTCOUNTRY 0x0000000A
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004

extern "C" {
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR buffer, int size);
LCID GetUserDefaultLCID(void);
LCID GetSystemDefaultLCID(void);
LANGID GetUserDefaultLangID(void);
LANGID GetSystemDefaultLangID(void);
}

#define GetLocaleInfoA GetLocaleInfo
