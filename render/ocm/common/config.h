// The module's configuration record, its defaults and the configuration
// file (a profile file: one section of keys per device).
#pragma once

#include <string>

#include "win/types.h"

namespace ocm {

enum class ModuleKind { kPrinter, kFax };

constexpr size_t kConfigPathSize = 260;

struct ImoConfig {
  DWORD loaded;  // 1 when a configuration file was opened
  LONG dpiX, dpiY;
  DWORD cmm, hts, format, caps, feededge, duplexMode, mediaFlags, options, manDuplexFlags;
  SHORT manDuplexBin, contrast, brightness;
  DWORD errDiff, transMode;
  DWORD brushScaleDpi, penScaleDpi;
  DWORD intentImage, intentText, intentGraphics, reserved1;
  DWORD preserveKImage, preserveKText, preserveKGraphics, reserved2;
  char halftone[kConfigPathSize];
  char profile[kConfigPathSize];
};

void ConfigDefaults(ModuleKind kind, ImoConfig& config);

// Reads the section of the file into the record over its defaults. A file
// that cannot be opened leaves the defaults (a notice); answers 0, or the
// system error code when the file exists but cannot be parsed.
DWORD ImoConfigParse(ModuleKind kind, const char* path, const char* section, ImoConfig& config);

// A flag list ("OCM_COLOR_CMYK4 | 0x80"): items split at '|' and blanks,
// numbers OR-ed in, otherwise names looked up (the fax module knows fewer).
DWORD ParseFlagList(ModuleKind kind, const char* text);

// The argument text of ImoInitialize: comma-separated, the second field the
// configuration file, the third the section ("default" when a file has
// none); empty fields are skipped. False when a field is longer than 259.
bool SplitArgumentText(const char* text, std::string& path, std::string& section);

}  // namespace ocm
