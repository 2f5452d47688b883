// The data source's string table, by numeric id. Texts are loaded as
// LoadString loads them: cut to the buffer, always terminated.
#pragma once

#include <string>

#include "win/types.h"

// Ids the source refers to by name.
enum SourceStringId : UINT {
  kStrManufacturer = 0,
  kStrProductFamily = 1,
  kStrModelName = 2,
  kStrVersionInfo = 3,
  kStrUnknownModel = 32,
  kStrConditionBase = 143,  // + condition code 1..11
  kStrUnknownCondition = 159,
  kStrScanningBase = 91,  // + mode modulo 3: "Scanning True Color", "... Gray", "... Photo"
  kStrScanningBlackWhite = 94,
  kStrPrescanning = 95,
  kStrFeederScanning = 115,
  kStrProgressText = 130,
  kStrDiskSpace = 131,
  kStrTransferring = 205,
  kStrScanTypeBase = 311,  // + mode modulo 3: "True Color", "Gray", "Photo"
  kStrScanTypeBlackWhite = 314,
};

// Copies string `id` into buffer (at most size - 1 bytes and a zero) and
// answers the bytes copied; 0, with an empty buffer, when there is none.
int LoadSourceString(UINT id, char* buffer, int size);

// String `id`, cut to limit - 1 bytes as a buffer of `limit` would hold it;
// empty when there is none.
std::string SourceString(UINT id, int limit = 256);
