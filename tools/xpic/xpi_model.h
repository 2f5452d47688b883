// A model description as the compiler holds it between reading the text and
// writing the binary file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui16/xpi_format.h"

namespace xpic {

struct XpiModel {
  std::string name;           // the model name stored at lPrinterName
  XPIPRNINFO info{};          // scalar fields; the writer fills the offsets
  std::string defaultFont;
  std::string defaultPropFont;

  std::vector<PAPERSOURCE> sources;
  std::vector<OUTPUTDEST> destinations;
  std::vector<OPTION> options;
  std::vector<PAPER_SIZE> papers;
  std::vector<QLMEDIA_TYPE> media;
  std::vector<MEM_CFG> memory;
  std::vector<SHORT> copyright;
  std::vector<std::pair<std::string, std::string>> fontSubs;
  std::vector<WORD> halftone;  // info.sHalftoneWidth squared entries
  std::vector<INVALIDCOMBO> invalidCombos;
  std::vector<PRN_MARGIN> margins;
  PRN_MARGIN marginFallback{};  // the end row of the margin list
  bool hasMargins = false;
  // Resolution rows in the printer build's form (sResolution the dots per
  // inch); a fax-build model stores them as QLRESOLUTION.
  std::vector<PRNRESOLUTION> resolutions;
  std::vector<PJLOPTION> pjlOptions;
  std::vector<PJLVALUE> pjlValues;
  std::vector<COLOR_CORRECTION> corrections;
  std::vector<COLOR_SELECTION> selections;  // runs, each ended by a type-0 row
  std::vector<COLOR_OPTION> colorOptions[4];  // text, image, graphics, general
  std::vector<COLOR_VALUE> colorValues;
  std::vector<OCMVALUE> screening;
  std::vector<SCALEDPAPER> scaledPapers;

  int firstLanguage = -1;  // its strings are the ones a plain identifier reads
  std::map<int, std::map<int, std::string>> strings;  // language -> id -> text
  std::map<int, std::string> pjlStrings;
  std::vector<std::vector<uint8_t>> fonts;  // printer font metrics records
  std::map<int, std::vector<uint8_t>> pictures;  // whole bitmap file images
  std::vector<uint8_t> colorCommands;
  std::map<int, std::vector<uint8_t>> data;  // the printer build's data area by data id
  std::map<std::string, std::pair<int, int>> commandNames;  // offset, length
};

// Reads a model description text; pictures are found relative to `baseDir`.
bool ParseXpiModel(const std::string& text, const std::string& baseDir, XpiModel* model,
                   std::string* error);

// Checks what the binary format and its readers require (string and picture
// references, index ranges, size limits). False with the first problem.
bool CheckXpiModel(const XpiModel& model, std::string* error);

// Lays the model out as a version 2 model description file. False with the
// reason when an area outgrows what the format's offsets can reach.
bool WriteXpi(const XpiModel& model, std::vector<uint8_t>* out, std::string* error);

// Text in, file image out: parse, check, write.
bool CompileXpi(const std::string& text, const std::string& baseDir, std::vector<uint8_t>* out,
                std::string* error);

}  // namespace xpic
