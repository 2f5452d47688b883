// The settings a driver package's INI file carries: a section (this build
// always reads [PrinterSettings]) whose keys override the model's defaults
// of the settings record, the installed options, the custom sizes and the
// font substitution table (those three and the number formats:
// ui16/ini_values.h).
//
// Key names are the field names without their type prefix; numbered keys
// append the index ("%s%d", block pages "%s%d-%d"). Every key that is absent
// leaves the field as it was. The INI file is outside input: every reader
// stays inside its record and traces what it had to leave out.
#pragma once

#include "ui16/devmode.h"
#include "ui16/ini_values.h"
#include "win/types.h"

// Applies the section to the record; each build defines it for its own
// record and keys (the fax build: drivers/ui16/faxui16/src/ini_devmode.cpp,
// the printer build: drivers/ui16/printer/src/printer_settings_file.cpp).
// Answers 0, reading nothing else, when the section names another model
// (the fax build: "ModelName" against tcModelName; the printer build: "XPI"
// against the record's model file name); else 1.
// `keepMargins` keeps the margin fields (and language feature bit 0x02);
// `pdl` is the model's page language (3 reads exception data, others the
// insert-page list).
int ZRB_ReadDevModeFromFile(LPCSTR iniPath, LPCSTR section, QLDEVMODE* record, BOOL keepMargins, int pdl);
