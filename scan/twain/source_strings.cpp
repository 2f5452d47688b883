// The string table of the data source.
#include "source_strings.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Both loaders below look their ids up here. The ids are sparse, so a computed id can miss:
// kStrConditionBase plus code 11 is 154 and has a text, but plus code 3 is 146, which has none.
// Callers that add a code to a base must expect an empty result.
const std::unordered_map<UINT, const char*>& Table() {
  // Built on the first lookup and constant afterwards. The values point at string literals, which
  // last as long as the program, so nothing here is freed. The order of entries has no effect, but
  // an id must stay unique: the map keeps one entry per key and drops a repeat silently.
  static const std::unordered_map<UINT, const char*> table = {
      {0, " "},
      {1, " "},
      {2, "VERANTO 7140"},
      {3, "Version 1.00 Jan. 24, 2007\n"},
      {32, "Unknown"},
      // Profile key names.
      {43, "Mode"},
      {45, "Resolution"},
      {46, "Automatic"},
      {55, "Rotation"},
      {57, "Sharp"},
      {63, "Unit"},
      {64, "Top"},
      {65, "Bottom"},
      {66, "Left"},
      {67, "Right"},
      {68, "Width"},
      {69, "Length"},
      {70, "Model"},
      {408, "Original Size"},
      // Model strings of the alternative build switch.
      {401, "VERANTO 7140"},
      {402, "VERANTO 7140"},
      {403, "VERANTO 7140"},
      // Progress texts and captions.
      {91, "Scanning True Color"},
      {92, "Scanning Gray"},
      {93, "Scanning Photo"},
      {94, "Scanning B/W"},
      {95, "Prescanning "},
      {115, "ADF Scanning"},
      {130, "Transferring image data"},
      {205, "Transferring"},
      {311, "True Color"},
      {312, "Gray"},
      {313, "Photo"},
      {314, "B/W"},
      // The dialogs: a blank before the title, tooltips, field checks,
      // original sizes, resolutions, rotations, units, the help file.
      {5, " "},
      {75, "Brightness/Contrast"},
      {76, "Sharp"},
      {77, "Curves"},
      {78, "Levels"},
      {79, "Color Balance"},
      {80, "Hue/Saturation"},
      {96, "Illegal Number"},
      {300, "A4"},
      {301, "B5"},
      {302, "A5"},
      {303, "FLS"},
      {304, "Legal"},
      {305, "Letter"},
      {306, "Half Letter"},
      {307, "16K"},
      {308, "Custom"},
      {315, "150 dpi"},
      {316, "300 dpi"},
      {317, "600 dpi"},
      {318, "None"},
      {319, "Right 90"},
      {320, "Left 90"},
      {344, "in"},
      {345, "cm"},
      {346, "pixel"},
      {395, "\\TWAIN_32\\scansrc\\scansrc.HLP"},
      // The channel lists of the Curves and Levels dialogs.
      {350, "RGB"},
      {351, "Red"},
      {352, "Green"},
      {353, "Blue"},
      {354, "Gray"},
      // Scanner messages.
      {116, "Prescan is not supported ADF scanning"},
      {104, "Scanner Not Ready"},
      {110, "Read Data Error"},
      {113, "No Scanning Data"},
      {114, "Scan Area Too Small"},
      {117, "Document JAM on machine"},
      {118, "Scanner Busy"},
      {131, " : disk spaces not enough to scan !"},
      {203, "Memory is not enough."},
      {204, "Setting Area and Resolution is Too Big."},
      {206, "Machine Error"},
      {411, "ADF scanning not support Custom size"},
      // Condition-code texts (143 + code).
      {144, "Unknow error."},
      {145, "Low Memory Condition encountered, free up some memory and try again."},
      {147, "Source is connected to max possible apps."},
      {148, "An operation error just occurred."},
      {149, "Bad capabilities error."},
      {150, "Disk access (or write) error."},
      {152, "Bad protocol error."},
      {153, "Bad value error."},
      {154, "DG DAT MSG is out of expected sequence."},
      {159, "Unknown Error value in condition code."},
      // Triplet failure texts; the code text follows the two blanks.
      {160, "General failure in response to DAT_IDENTITY.  "},
      {161, "General failure in response to DAT_USERINTERFACE.  "},
      {163, "General failure in response to MSG_ENABLEDS.  "},
      {164, "General failure in response to MSG_DISABLEDS.  "},
      {165, "General failure in response to MSG_OPENDS.  "},
      {166, "General failure in response to MSG_CLOSEDS.  "},
      {167, "General failure in response to DAT_CAPS.  "},
      {168, "General failure in response to DAT_STATUS.  "},
      {169, "General failure in response to DAT_PENDINGXFER.  "},
      {172, "General failure in response to DAT_SETUPMEMXFER, not supported.  "},
      {173, "General failure in response to DAT_SETUPFILEXFER, not supported.  "},
      {174, "General failure in response to DAT_XFERGROUP, not supported.  "},
      {182, "General failure in transfer.  "},
      {183, "General failure in response to DAT_IMAGEINFO.  "},
      {185, "General failure in response to DAT_IMAGEMEMXFER.  "},
      {186, "General failure in response to DAT_IMAGENATIVEXFER.  "},
      {187, "General failure in response to DAT_IMAGEFILEXFER.  "},
  };
  return table;
}

}  // namespace

int LoadSourceString(UINT id, char* buffer, int size) {
  // Without room for even the terminating zero nothing is written, so after a size of 0 the buffer
  // is not a valid string.
  if (!buffer || size <= 0) return 0;
  // Ending the buffer before the lookup leaves an unknown id with an empty string instead of the
  // caller's old bytes.
  buffer[0] = 0;
  auto it = Table().find(id);
  if (it == Table().end()) return 0;
  // One byte is held back for the zero: "Resolution" with size 5 gives n = 4 and the text "Reso".
  // With size 1, n is 0, the same answer as for an unknown id. The check above keeps size - 1 from
  // going negative, which the cast would turn into a huge length.
  const int n = static_cast<int>(std::min<size_t>(std::strlen(it->second), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, it->second, n);
  buffer[n] = 0;
  return n;
}

// Applies the same cut as LoadSourceString but returns an owned string, so the caller may change
// it, as AboutDlg does when it strips the line end from the version text.
std::string SourceString(UINT id, int limit) {
  auto it = Table().find(id);
  // Zero and negative limits must leave here, since limit - 1 would become a huge size_t below and
  // the text would come back uncut.
  if (it == Table().end() || limit <= 0) return std::string();
  std::string text = it->second;
  // Id 311, "True Color", with limit 8 becomes the seven bytes "True Co"; a shorter text is left
  // alone.
  if (text.size() > static_cast<size_t>(limit - 1)) text.resize(limit - 1);
  return text;
}
