// Profile (INI) files: the private-profile functions and WIN.INI.
//
// Files
// - A file name without a drive or folder is in the Windows directory
//   ("C:\\WINDOWS"); WIN.INI is "C:\\WINDOWS\\WIN.INI" (also a null file
//   name). Paths are mapped under the root; a path that leaves it is refused.
// - A missing or unreadable file (no permission, a folder in its place)
//   reads as empty; writing to it fails with FALSE and GetLastError.
// - Every call reads the file as it is on disk (nothing is cached). Writers
//   replace the file atomically and lock it against writers in other
//   processes, so concurrent writes of different keys all survive.
//
// Text
// - Section and key names compare without case (Windows-1252 letters too);
//   blanks around names and values are ignored. The first section of a name
//   and the first entry of a key are the ones read.
// - ';' starts a comment line. A line without '=' is kept; only
//   GetPrivateProfileSection reads it, as it stands (blanks trimmed).
// - Lines may end in CR LF, LF or CR; a last line needs no line end. Lines
//   that are written end in CR LF. Other bytes pass through untouched.
// - A read value loses one pair of surrounding double or single quotes.
//
// Answers (as the Windows functions give them)
// - GetPrivateProfileString copies the value, or the default (null = "",
//   trailing blanks dropped) when the key is missing, truncated to size - 1
//   characters; it answers the characters copied, without the terminator.
// - A null key answers the section's key names, a null section the section
//   names, each name ending in a zero and the list in one more zero; the
//   count excludes that last zero. A list that does not fit has its last
//   name cut, ends in two zeros, and the answer is size - 2; so does a list
//   that fills the buffer exactly (the caller cannot tell it from a cut one
//   and asks again with more room). A null key of a missing or empty
//   section answers the default.
// - GetPrivateProfileSection answers "key=value\0...\0\0" of the section with
//   the same list rules (values as stored: trimmed, quotes kept); a line
//   without '=' is one of the strings as it stands.
//
// Integers
// - GetPrivateProfileInt (32-bit): the value text read as above; leading
//   blanks, then an optional '-', then decimal digits up to the first
//   other character, wrapping modulo 2^32 ("-1" -> 0xFFFFFFFF, so an INT
//   that receives it is -1). "0x10" and "+5" read as 0: no hexadecimal and
//   no '+' sign, as in the Windows 9x family. A present value without
//   digits ("abc") reads as 0; a missing key or an empty value answers the
//   default.
// - GetPrivateProfileInt16 / GetProfileInt16 are the 16-bit modules' forms:
//   the same reading, cut to 16 bits as the Win16 UINT is: "-1" -> 65535,
//   "65536" -> 0, "40000" -> 40000, and a default of -1 -> 65535. A present
//   but empty value reads as 0: Win16 answers 0 for a value that is no
//   integer and the default only for a missing key. A module
//   compiled with MFP_WIN16 defined gets them under the usual names.
//
// Writes
// - WritePrivateProfileString writes or replaces `key=value` (the stored
//   spelling of the key stays); a null value deletes the key (every entry
//   of it in the section); a null key deletes the section (every section of
//   that name); the file and section are created as needed. All three null
//   answers TRUE (there is no cache to flush). Comments, blank lines and
//   other sections stay byte for byte.
// - WritePrivateProfileSection makes "key=value\0...\0\0" the whole section;
//   null data deletes it.
// - A name or value holding CR or LF, a key holding '=' or starting with
//   '[' or ';', and a null section with a key are refused with FALSE and
//   ERROR_INVALID_PARAMETER: written, they could not be read back as given.
#pragma once

#include "win/types.h"

extern "C" {

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
WORD GetPrivateProfileInt16(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// The same on WIN.INI.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
WORD GetProfileInt16(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
DWORD GetProfileSection(LPCSTR section, LPSTR buffer, DWORD size);
BOOL WriteProfileSection(LPCSTR section, LPCSTR data);

}  // extern "C"

// A read-only profile file that the installation keeps outside the root
// (a template beside the programs): read once when made, then read as the
// private-profile functions read theirs (the same section, key, quote and
// integer rules). A missing or unreadable file reads as empty.
#ifdef __cplusplus
#include <string>
namespace mfp {
class InstalledProfile {
 public:
  explicit InstalledProfile(const std::string& linuxPath);
  bool Exists() const { return exists_; }
  // As GetPrivateProfileString with a section and a key.
  DWORD GetString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size) const;
  // As GetPrivateProfileInt (32-bit): negative values come back negative.
  INT GetInt(LPCSTR section, LPCSTR key, INT defaultValue) const;

 private:
  std::string bytes_;
  bool exists_ = false;
};
}  // namespace mfp
#endif

// The ANSI names of the 32-bit modules.
#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define WritePrivateProfileStringA WritePrivateProfileString
#define GetPrivateProfileSectionA GetPrivateProfileSection
#define WritePrivateProfileSectionA WritePrivateProfileSection
#define GetPrivateProfileSectionNamesA GetPrivateProfileSectionNames
#define GetProfileStringA GetProfileString
#define GetProfileIntA GetProfileInt
#define WriteProfileStringA WriteProfileString
#define GetProfileSectionA GetProfileSection
#define WriteProfileSectionA WriteProfileSection

// The 16-bit modules read integers as 16-bit UINTs.
#ifdef MFP_WIN16
#define GetPrivateProfileInt GetPrivateProfileInt16
#define GetProfileInt GetProfileInt16
#endif
