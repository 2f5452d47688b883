// The text forms of registry keys and values: the export file, the listing
// and the data given on the command line.
//
// The export file is UTF-8 text:
//   MFPREG 1                                 the first line
//   ; a comment                              ('#' too)
//   [HKEY_LOCAL_MACHINE\System\Setup]        a key; created on import
//   [-HKEY_LOCAL_MACHINE\System\Old]         a key deleted with everything below it
//   @=sz:"text"                              the default value
//   "name"=sz:"text"                         REG_SZ (the terminator is implied)
//   "name"=expand_sz:"%TEMP%\\x"             REG_EXPAND_SZ
//   "name"=multi_sz:"a","b"                  REG_MULTI_SZ; "multi_sz:" alone is the empty list
//   "name"=dword:00000240                    REG_DWORD, hexadecimal
//   "name"=binary:01,02,ff                   REG_BINARY; after ",\" the bytes go on in the next line
//   "name"=none:                             REG_NONE with its bytes, if any
//   "name"=hex(5):00,00,02,40                any type by number with its bytes; also data that
//                                            the readable forms cannot hold exactly
//   "name"=-                                 the value deleted
// In quoted text \\ \" \n \r \t stand for themselves and \xHH for the stored
// byte HH; in key lines %HH stands for the stored byte HH. Everything else is
// UTF-8 in the file and Windows-1252 in the registry. An export read back by
// import gives the same bytes for every value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace mfpreg {

// A value as the registry keeps it (Windows-1252 name, stored data bytes).
struct Value {
  std::string name;
  DWORD type = 0;
  std::string data;
};

constexpr std::string_view kFileHeader = "MFPREG 1";

// A key path for display and for key lines ("%HH" for bytes that would not
// read back as themselves).
std::string KeyText(std::string_view path);
std::string KeyLine(std::string_view path);
// One value line of the export file (possibly with continuation lines).
std::string ValueLine(const Value& value);
// Quoted text with escapes, converted to UTF-8.
std::string Quote(std::string_view bytes);
// "REG_SZ", ..., or "type 9".
std::string TypeName(DWORD type);
// The type and readable data for a listing; long binary data goes on in
// lines that start with `indent`.
std::string Describe(const Value& value, std::string_view indent);

// One step of an import, in file order; keys are Windows-1252 paths.
struct ImportStep {
  enum Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue };
  Kind kind = kCreateKey;
  std::string key;
  Value value;
  int line = 0;
};

// Reads a whole file; false with "line N: ..." in `error` at the first fault.
bool ParseFile(std::string_view text, std::vector<ImportStep>& steps, std::string& error);

// The type words of the command line: sz, expand_sz, multi_sz, dword,
// binary, none (any case, with or without "REG_").
bool ParseTypeWord(std::string_view word, DWORD& type);
// The stored bytes for data given on the command line: text for the string
// types (a string list split at `separator`), a decimal or 0x number for
// dword, hexadecimal bytes for the others.
bool DataFromArgument(DWORD type, std::string_view arg, std::string_view separator, std::string& data,
                      std::string& error);

}  // namespace mfpreg
