// The sections of a settings file that hold the printer's stored values
// beside its settings: [DeviceInfo], [CustomSizes] and [FontSubstitutions].
// Their readers are the base's (ui16/ini_values.h) with these section names.
// Each writer deletes its section and writes it anew; it answers FALSE on
// the first write that fails.
#pragma once

#include "ui16/device_info.h"
#include "ui16/stored_values.h"
#include "win/types.h"

#define SETTINGS_SECTION_DEVMODE "PrinterSettings"
#define SETTINGS_SECTION_DEVICEINFO "DeviceInfo"
#define SETTINGS_SECTION_CUSTOMSIZES "CustomSizes"
#define SETTINGS_SECTION_FONTSUBS "FontSubstitutions"

// "Sources", "Destinations", "Options" (hexadecimal) and "TotalMemory".
BOOL ZRB_WriteDeviceInfoToFile(LPCSTR file, const DEVICE_INFO* info);

// "NumCustomSizes", then "CustomName", "CustomWidth", "CustomLength" and
// "CustomMetric" per size. Names are cut to their field.
BOOL ZRB_WriteCustomSizesToFile(LPCSTR file, const SIZE_INFO* sizes, int n);

// "FontSubSize" (the table's size in bytes), the pairs "FontSubSys" and
// "FontSubPrt" up to the table's ending empty string or its size, then
// "NumFontSubs". A pair that runs past `size` ends the table.
BOOL ZRB_WriteFontSubsToFile(LPCSTR file, const char* table, LONG size);
