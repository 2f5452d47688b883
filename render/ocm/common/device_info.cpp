/*
 * Answers queries about the module from its configuration and from the format descriptors that
 * InstallFormatDescs derives from the format flags. GetInfo returns single configuration words
 * through AnswerWord and builds the larger device record itself. Both report the size needed when
 * the caller's buffer is missing or too small, so a caller can ask once for the size and again for
 * the data.
 */
#include "device_info.h"

#include <cstring>

namespace ocm {

namespace {

// `planes` must not exceed the descriptor's plane array; the callers here pass 4 and 1.
void Describe(EngFormatDesc& desc, DWORD format, DWORD bits, DWORD planes) {
  std::memset(&desc, 0, sizeof desc);
  desc.format = format;
  desc.bitsPerPixel = bits;
  desc.planeCount = planes;
  for (DWORD p = 0; p < planes; ++p) {
    desc.planes[p].plane = p;
    desc.planes[p].bits = 1;
  }
}

int AnswerWord(DWORD value, DWORD* answerSize, void* answer) {
  if (!answerSize) return IMO_ERROR_BUFFER_SIZE;
  if (*answerSize < 4 || !answer) {
    *answerSize = 4;
    return IMO_ERROR_BUFFER_SIZE;
  }
  // Copied bytewise, so `answer` needs no alignment.
  std::memcpy(answer, &value, 4);
  *answerSize = 4;
  return IMO_OK;
}

// Lowest byte first, at any alignment: 58 02 00 00 (hex) reads as 600.
DWORD ReadDword(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }

}  // namespace

void InstallFormatDescs(DWORD format, FormatDescs& descs) {
  // Format 0x4080 has bits in both masks and gets both descriptors; 0x80 gets the gray one alone.
  descs.hasColour = (format & 0x3F000) != 0;
  descs.hasGray = (format & 0xF0) != 0;
  if (descs.hasColour) Describe(descs.colour, OCM_COLOR_CMYK4, 32, 4);
  else std::memset(&descs.colour, 0, sizeof descs.colour);
  if (descs.hasGray) Describe(descs.gray, OCM_COLOR_GRAY1, 8, 1);
  else std::memset(&descs.gray, 0, sizeof descs.gray);
}

int GetInfo(const InfoState& s, DWORD type, DWORD inputSize, const void* input, DWORD* answerSize, void* answer) {
  switch (type) {
    case IMO_INFO_CAPS:
      return AnswerWord(s.config->caps, answerSize, answer);
    case IMO_INFO_OPTIONS:
      return AnswerWord(s.config->options, answerSize, answer);
    case IMO_INFO_BRUSH_SCALE:
      return AnswerWord(s.config->brushScaleDpi, answerSize, answer);
    case IMO_INFO_PEN_SCALE:
      return AnswerWord(s.config->penScaleDpi, answerSize, answer);
    case IMO_INFO_DEVICE:
      break;
    default:
      return IMO_ERROR_QUERY;
  }
  if (!answerSize) return IMO_ERROR_BUFFER_SIZE;
  if (*answerSize < sizeof(ImoDeviceInfo) || !answer) {
    *answerSize = sizeof(ImoDeviceInfo);
    return IMO_ERROR_BUFFER_SIZE;
  }
  // Checked after the answer buffer, so a pure size query needs no input.
  if (inputSize < kImoDeviceQuerySize || !input) {
    *answerSize = sizeof(ImoDeviceInfo);
    return IMO_ERROR_INPUT_SIZE;
  }
  const BYTE* in = static_cast<const BYTE*>(input);
  ImoDeviceInfo info;
  std::memset(&info, 0, sizeof info);
  info.feedEdge = static_cast<BYTE>(s.config->feededge);
  info.duplexMode = static_cast<BYTE>(s.config->duplexMode);
  info.queryValue = static_cast<WORD>(in[4] | (in[5] << 8));
  info.mediaFlags = s.config->mediaFlags;
  if (s.kind == ModuleKind::kFax) {
    // The fax module reports this flag whatever its descriptors say, and its colour descriptor
    // stays zero.
    info.mediaFlags |= 4;
    info.gray = s.descs->gray;
  } else {
    if (s.descs->hasColour) info.mediaFlags |= 2;
    if (s.descs->hasGray) info.mediaFlags |= 4;
    info.colour = s.descs->colour;
    info.gray = s.descs->gray;
  }
  // Without a resolution of its own the state lets the caller's query supply both values, from
  // bytes 8 to 15.
  info.xdpi = s.resolution ? static_cast<DWORD>(s.resolution[0]) : ReadDword(in + 8);
  info.ydpi = s.resolution ? static_cast<DWORD>(s.resolution[1]) : ReadDword(in + 12);
  std::memcpy(answer, &info, sizeof info);
  *answerSize = sizeof info;
  return IMO_OK;
}

}  // namespace ocm
