// The defaults of a printer of this driver, made in three layers that
// always come in this order: the built-in template record, the model
// description, and the [PrinterSettings] section of the driver INI file.
// Besides the settings record: the default installed options, the default
// custom size, the default font substitution table, the folder for driver
// files and the colour selections and commands of the default correction.
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/model_defaults.h"
#include "ui16/xpi.h"
#include "win/gdi.h"
#include "win/types.h"

// Fills the whole record: the template, the build's presets (the fax
// build: the cover page), the model of `printer` (its driver files), and
// with `useIni` the driver INI file; then the build's clean-up.
// `device` becomes dmDeviceName (SetDeviceName). It may lie inside the
// record itself: it is copied before the template is.
void GetDefaultDevMode(LPCSTR printer, LPCSTR device, QLDEVMODE* record, BOOL useIni);

// Copies `text` into a fixed field of `size` bytes when it fits with its
// terminator; otherwise traces (naming `what`) and leaves the field empty,
// since a cut path or command would name something else.
void PutWhole(char* field, size_t size, const std::string& text, const char* what);

// The option values that the selected colour correction presets.
void SetColorSelections(GUI_INFO* gui, const PRNINFO* info);
// The colour commands of the chosen values: data commands into the text,
// image and graphics fields, header commands into ColorCommand (at most 16).
void SetColorCommands(DDIGUIINFO* gui, const PRNINFO* info);
