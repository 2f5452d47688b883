// The install routine: sets a printer of this driver up once, when the
// printer driver asks GUIGETVALUE for group 0x0100, item 0x0002 at device
// installation.
#pragma once

#include "ui16/devmode.h"

// The printer data the driver INI's [PrinterDriver] section names (as
// driver-file paths), the font installer started, the model's printer data
// (arbitrary margins, font substitutions, installed options, memory), the
// print processor installed through ppinstall, and the INI's custom sizes.
// Every step traces its failures and the next one goes on.
void initialize(LPDDIGUIINFO priv);

// The installer module's entry: printer name and print-processor path;
// answers 2 (already in use), 1 (installed) or 0 (failed).
typedef int (*INSTALLPRINTPROCESSOR)(LPCSTR printer, LPCSTR processorPath);
