// The profile functions on WIN.INI.
#include "profile_file.h"
#include "win/profile.h"

using mfp::profile::kWinIni;

// Forwards each of these calls to its private-profile counterpart with kWinIni as the file,
// passing the other arguments and the result through unchanged. No state is kept here, so null
// sections, null keys and short buffers are handled entirely by the private functions.
extern "C" DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size) {
  return GetPrivateProfileString(section, key, defaultText, buffer, size, kWinIni);
}

extern "C" UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

extern "C" WORD GetProfileInt16(LPCSTR section, LPCSTR key, INT defaultValue) {
  return GetPrivateProfileInt16(section, key, defaultValue, kWinIni);
}

extern "C" BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}

extern "C" DWORD GetProfileSection(LPCSTR section, LPSTR buffer, DWORD size) {
  return GetPrivateProfileSection(section, buffer, size, kWinIni);
}

extern "C" BOOL WriteProfileSection(LPCSTR section, LPCSTR data) {
  return WritePrivateProfileSection(section, data, kWinIni);
}
