// The printer's property sheet, opened as the driver opens it for
// DEVICEMODE (EXTDEVICEMODE with DM_PROMPT | DM_UPDATE): the settings
// sheet of the printer's user-interface module, answered by a UI script
// (or, without one, by its default button), its result stored as the
// printer's defaults when the user committed it.
#pragma once

#include <string>
#include <vector>

namespace mfpprinter {

struct PropertiesRequest {
  std::string printer;      // Windows-1252
  std::string scriptPath;   // empty: no script
  std::string pictureDir;   // empty: no pictures
  // The printer's own sheet, as the printers folder shows it (the driver's
  // pages in a sheet of the system's: where the printer-wide lists, such as
  // watermarks and custom sizes, are edited), not the document defaults.
  bool printerSheet = false;
};

struct PropertiesResult {
  bool stored = false;                // the sheet closed with the settings committed
  std::vector<std::string> pictures;  // the pages' pictures written (Linux paths)
};

// False with the reason when the printer is unknown, its driver cannot
// show a sheet, the script is malformed or a statement could not be
// played (its line named).
bool ShowProperties(const PropertiesRequest& request, PropertiesResult* result, std::string* error);

}  // namespace mfpprinter
