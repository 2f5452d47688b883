// Output-format descriptions and the information queries of ImoGetInfo.
#pragma once

#include "config.h"
#include "ocm/imo.h"

namespace ocm {

struct FormatDescs {
  bool hasColour = false;
  bool hasGray = false;
  EngFormatDesc colour{};
  EngFormatDesc gray{};
};

// Installs the descriptions the format word asks for: colour (CMYK4, four
// one-bit planes) for any of the bits 0x3F000, gray (GRAY1) for 0xF0.
void InstallFormatDescs(DWORD format, FormatDescs& descs);

// What ImoGetInfo answers for both modules. `resolution` is the job's once
// a document has begun, else null (the input record's values are used).
struct InfoState {
  ModuleKind kind;
  const ImoConfig* config;
  const FormatDescs* descs;
  const LONG* resolution;  // x, y
};
int GetInfo(const InfoState& state, DWORD type, DWORD inputSize, const void* input, DWORD* answerSize,
            void* answer);

}  // namespace ocm
