// The adjustment state file "KM2250.MAP" in the temporary directory.
#pragma once

// Reads the file into the adjustment tables and values. A missing file, or
// a table block that is short or damaged, gives identity tables and zero
// hue records; a short or damaged value block gives the default values.
void LoadStateFile();

// Writes the file under a temporary name and renames it over the old one,
// so a failed write leaves the previous file whole. False on failure.
bool SaveStateFile();

// Removes the file (a first run starts from the defaults).
void DeleteStateFile();
