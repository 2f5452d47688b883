// The command line of mfp-scanimage, shaped like SANE's scanimage.
#pragma once

#include <string>

struct ScanOptions {
  std::string device;      // -d: a configured device number, or "simulator[:options]"
  bool listDevices = false;
  bool help = false;
  int resolution = 300;    // dpi; the source rounds up to 150, 300 or 600
  std::string mode = "Color";  // Color, Gray, Lineart, Halftone
  // The area in millimetres from the bed's top-left corner; negative
  // values: not given (the whole bed from the offsets on).
  double left = -1, top = -1, width = -1, height = -1;
  int brightness = 0, contrast = 0;  // -1000..1000
  bool brightnessSet = false, contrastSet = false;
  std::string format = "pnm";  // tiff, bmp, png, pnm
  std::string outputFile;      // empty: standard output
  bool progress = false;
  // The source's dialogs (ShowUI TRUE): shown on the display when there is
  // one, else played headless by the UI script (or their default button).
  bool showUi = false;
  std::string uiScript;     // --ui-script: a UI script file for the dialogs
  std::string pictureDir;   // --picture-dir: where its `picture` statements write
};

// Reads the arguments; false, with `error` set, when they are not usable.
bool ParseScanOptions(int argc, char** argv, ScanOptions& out, std::string& error);

// The text of --help.
const char* ScanUsage();
