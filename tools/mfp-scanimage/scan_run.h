// The scan as a TWAIN application makes it, through the source-manager
// harness with the user interface off: open, negotiate, enable, transfer,
// disable, close.
#pragma once

#include <cstdio>
#include <string>

#include "scan_options.h"

// Writes the configured still-image devices and what is wrong with their
// configuration; answers the exit status (1 when there is no usable one).
int ListDevices(FILE* out);

// Makes the devices the scan uses: `device` a configured number, an entry
// of the simulator ("simulator[:options]"), or empty (the configured
// devices, else the simulated scanner). False, with `error`, when none.
bool ChooseDevice(const std::string& device, std::string& error);

// Scans as the options say; answers the exit status.
int RunScan(const ScanOptions& options);
