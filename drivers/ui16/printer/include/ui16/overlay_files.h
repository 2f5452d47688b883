// Overlay files: page forms captured from a job into the overlay folder and
// printed over or under the pages of later jobs. Each file carries one
// description line ",<model file>,<paper>,<orientation>,<resolution>,
// <colour>,<description>" at a place that depends on the model's page
// language (the language header the driver wrote in front of it):
//
//   PCL6         ") HP-PCL XL;" first; the line 24 bytes in
//   PCL5         "POL" first; the line at byte 3
//   PostScript   "PS(" first; the line at byte 3
//   image        a label record (type 65, subtype 0) first; the line at byte 8
//   Quillon      the line at the first of the file's last 256 bytes
//
// Only 256 bytes are read; a file is listed only when they all came, the
// line is complete and terminated inside them, it names the current model,
// its four numbers fit their 16-bit fields, its description fits 47
// characters, and the file's own name fits the settings record's 12.
#pragma once

#include <string>

#include "win/types.h"

#define OVERLAY_EXTENSION_STRING 2654  // language-module string: the overlay file's extension
#define OVERLAY_DESCRIPTION_SIZE 48
#define OVERLAY_FILE_NAME_MAX 12       // characters of wcOverlayFile / wcOverlayFile2
#define OVERLAY_PROBE_SIZE 256

// One overlay file of the folder (a global block; the lists are doubly
// linked, newest first).
struct OVERLAYINFO {
  OVERLAYINFO* lpNext;
  OVERLAYINFO* lpPrev;
  char tcFilename[MAX_PATH];
  char tcFolder[MAX_PATH];   // the folder it was read from
  char tcPicture[MAX_PATH];  // the preview picture in the printer folder ("" when its path would not fit)
  char tcDescription[OVERLAY_DESCRIPTION_SIZE];
  SHORT sPaperSize;
  SHORT sOrientation;        // 1 portrait, else landscape
  SHORT sResolution;         // dots per inch
  SHORT sColor;              // 2 colour, else monochrome
};

// Reads the description line of an overlay of page language `pdl` from
// `bytes` (the file's first 256 bytes, or its last 256 for PDL_QUILLON)
// into `info` (description and the four numbers). False when the bytes are
// not such an overlay of the model whose file name is `model`.
bool ParseOverlayProbe(const BYTE* bytes, size_t size, int pdl, const std::string& model, OVERLAYINFO* info);

// The list of the overlay files "*.<extension>" of `folder` made for
// `model` in page language `pdl`; pictures are looked for in
// `printerFolder`. Null when there are none. Files that do not qualify are
// traced and left out; a failed allocation ends the search.
OVERLAYINFO* ReadOverlayFiles(const std::string& folder, const std::string& extension, int pdl,
                              const std::string& model, const std::string& printerFolder);
void FreeOverlayList(OVERLAYINFO* first);

// Whether the file at `path` (a Windows path) is an overlay of page
// language `pdl` made for `model`, as ReadOverlayFiles would list it.
bool IsOverlayOf(const std::string& path, int pdl, const std::string& model);
int CountOverlays(const OVERLAYINFO* first);

// The file-name part of a model path (behind its last backslash).
std::string ModelFileName(const char* xpiName, size_t size);
// The overlay extension of the printer's language module ("OVL" when it
// names none).
std::string OverlayExtension(LPCSTR printer);
