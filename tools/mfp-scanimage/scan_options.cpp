// Reading the command line.
#include "scan_options.h"

#include <cstdlib>
#include <cstring>

namespace {

// Turns the argument list into a ScanOptions, stopping at the first argument it cannot use. Each
// argument is first split into a name and perhaps a value, so that the long chain of comparisons
// sees one spelling whichever way the value was attached. Options with a value then call take,
// plain switches call flag, and both leave their message in error. Numbers go through ToNumber and
// ToInt, which accept a text only when it is a number to its very end.
bool ToNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0;
}

// The range is checked while the value is still a long, so a number too big for int is refused
// before the cast. Text such as "15x" stops the conversion early and is refused too. On failure
// out keeps its old value.
bool ToInt(const std::string& text, int low, int high, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// The defaults and ranges in this text repeat those of ScanOptions and ParseScanOptions by hand,
// so a change there has to be made here as well.
const char* ScanUsage() {
  return "Usage: mfp-scanimage [OPTION]...\n"
         "Scans an image through the scanner's TWAIN data source and writes it to\n"
         "standard output or a file.\n"
         "\n"
         "  -d, --device-name=DEVICE   the configured device number DEVICE, or\n"
         "                             simulator[:OPTIONS] (default: the configured\n"
         "                             devices, else the simulated scanner)\n"
         "  -L, --list-devices         list the devices and what is wrong with their\n"
         "                             configuration\n"
         "      --resolution=DPI       150, 300 or 600; other values are rounded up\n"
         "                             (default 300)\n"
         "      --mode=MODE            Color, Gray, Lineart or Halftone (default Color)\n"
         "  -l, -t MM                  left and top edge of the area, in millimetres\n"
         "  -x, -y MM                  width and height of the area, in millimetres\n"
         "                             (default: to the bed's right and bottom edges)\n"
         "      --brightness=N         -1000..1000 (default 0)\n"
         "      --contrast=N           -1000..1000 (default 0)\n"
         "      --format=FORMAT        tiff, bmp, png or pnm (default pnm)\n"
         "  -o, --output-file=PATH     write the image there (default standard output)\n"
         "  -p, --progress             show the progress on standard error\n"
         "      --show-ui              scan through the source's dialogs; without a\n"
         "                             display they take the answers of --ui-script,\n"
         "                             else Scan is pressed with what they hold\n"
         "      --ui-script=FILE       a UI script for the dialogs (implies --show-ui)\n"
         "      --picture-dir=DIR      where the script's picture statements write\n"
         "  -h, --help                 show this text\n"
         "\n"
         "Devices are configured by $MFP_USBSCAN or the file usbscan.conf of the\n"
         "root (entries such as \"0=simulator\").\n";
}

// Fields are filled as the arguments are read, so after a false result o may hold some of them.
// When an option is repeated, the last one counts. The whole line is read even after --help, so a
// wrong argument behind it is still an error.
bool ParseScanOptions(int argc, char** argv, ScanOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool hasValue = false;
    // "--name=value", "--name value", "-x value" and "-xvalue".
    if (arg.rfind("--", 0) == 0) {
      // Only the first equals sign splits, so "--device-name=simulator:serial=desk" keeps
      // "simulator:serial=desk" as its value.
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasValue = true;
      }
    } else if (arg.size() > 2 && arg[0] == '-') {
      // "-x25.4" becomes "-x" and "25.4". Short switches cannot be bundled: "-Lp" is read as -L
      // with the value "p", which flag refuses.
      value = arg.substr(2);
      arg = arg.substr(0, 2);
      hasValue = true;
    }
    auto take = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // Moves the loop's own index on, so the value is not read again as an option. The next
      // argument is taken even if it starts with a dash: "-x -3" yields "-3", and the length check
      // turns it down.
      value = argv[++i];
      return true;
    };
    auto flag = [&]() {
      if (hasValue) error = "option " + arg + " takes no value";
      return !hasValue;
    };
    if (arg == "-h" || arg == "--help") {
      if (!flag()) return false;
      o.help = true;
    } else if (arg == "-L" || arg == "--list-devices") {
      if (!flag()) return false;
      o.listDevices = true;
    } else if (arg == "-p" || arg == "--progress") {
      if (!flag()) return false;
      o.progress = true;
    } else if (arg == "--show-ui") {
      if (!flag()) return false;
      o.showUi = true;
    } else if (arg == "--ui-script") {
      if (!take()) return false;
      o.uiScript = value;
      o.showUi = true;
    } else if (arg == "--picture-dir") {
      if (!take()) return false;
      o.pictureDir = value;
    } else if (arg == "-d" || arg == "--device-name" || arg == "--device") {
      if (!take()) return false;
      o.device = value;
    } else if (arg == "--resolution") {
      if (!take()) return false;
      if (!ToInt(value, 1, 600, o.resolution)) {
        error = "resolution \"" + value + "\" is not 1 to 600 dpi";
        return false;
      }
    } else if (arg == "--mode") {
      if (!take()) return false;
      if (value != "Color" && value != "Gray" && value != "Lineart" && value != "Halftone") {
        error = "mode \"" + value + "\" is not Color, Gray, Lineart or Halftone";
        return false;
      }
      o.mode = value;
    } else if (arg == "-l" || arg == "-t" || arg == "-x" || arg == "-y") {
      if (!take()) return false;
      double v;
      // Negative lengths must be refused because a negative field in ScanOptions means "not
      // given"; 0 counts as given.
      if (!ToNumber(value, v) || v < 0) {
        error = "option " + arg + ": \"" + value + "\" is not a length in millimetres";
        return false;
      }
      (arg == "-l" ? o.left : arg == "-t" ? o.top : arg == "-x" ? o.width : o.height) = v;
    } else if (arg == "--brightness" || arg == "--contrast") {
      if (!take()) return false;
      int v;
      if (!ToInt(value, -1000, 1000, v)) {
        error = arg.substr(2) + " \"" + value + "\" is not -1000 to 1000";
        return false;
      }
      if (arg == "--brightness") {
        o.brightness = v;
        // Lets RunScan tell an explicit 0 from the default, as it sends the setting only when this
        // is true.
        o.brightnessSet = true;
      } else {
        o.contrast = v;
        o.contrastSet = true;
      }
    } else if (arg == "--format") {
      if (!take()) return false;
      if (value != "tiff" && value != "bmp" && value != "png" && value != "pnm") {
        error = "format \"" + value + "\" is not tiff, bmp, png or pnm";
        return false;
      }
      o.format = value;
    } else if (arg == "-o" || arg == "--output-file") {
      if (!take()) return false;
      o.outputFile = value;
    } else {
      // Quotes argv[i] and not arg, which may have lost its value by now: "--bogus=1" is shown
      // whole.
      error = "unknown option \"" + std::string(argv[i]) + "\"";
      return false;
    }
  }
  return true;
}
