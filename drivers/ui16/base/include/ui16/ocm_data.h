// The job data of the output-module road: one binary record of 4122 bytes
// that the job functions fill at job start, at every sheet and at job end,
// and that the output characterization module reads at document start.
//
// Little-endian, no padding. Texts are zero-terminated within their fields
// (a reader must still stop at the field's end). The fax fields at 918 and
// on are filled only at the start of a fax job.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace ui16 {

#pragma pack(push, 1)

// One destination of a fax job: its number as typed, zero-terminated.
struct OCMUserInfo {
  char Fax[64];
};

struct ocm_data {
  char model_name[32];          // model name
  char xpi_name[200];           // full path of the model description file
  uint32_t dwColorFormat;       // colour format of the output (OCM_COLOR_* bits)
  int16_t sScreening;           // output-module value of the chosen screening
  uint32_t dwTextOption[16];    // output-module values of the text colour options
  uint32_t dwImageOption[16];   // ... of image objects
  uint32_t dwGraphicsOption[16];  // ... of graphics objects
  uint32_t dwGeneralOption[16];   // ... of general colour options
  int16_t sProfile;             // 2: profile_name names the colour profile; 1: no colour management
  char profile_name[200];
  int16_t sScreen;              // 1: screen_name names the halftone file
  char screen_name[200];
  int16_t sXResolution;         // dots per inch
  int16_t sYResolution;
  int16_t sContrast;            // -50 .. 50
  int16_t sBrightness;          // -50 .. 50
  uint32_t dwFlags;
  int16_t sData1;
  int16_t sData2;
  int16_t sData3;
  int16_t sData4;
  // Fax job start only.
  uint16_t ReceiveInfoCount;    // number of destinations (at most 50)
  uint16_t DocumentCopies;      // copies to send
  OCMUserInfo ReceiveInfo[50];
};

#pragma pack(pop)

// The printer module reads only the part before the fax fields.
constexpr size_t kOcmDataPrinterSize = 918;
constexpr size_t kOcmDataSize = 4122;
constexpr size_t kOcmDataMaxDestinations = 50;

static_assert(std::endian::native == std::endian::little, "the record is read in place");
static_assert(sizeof(OCMUserInfo) == 64);
static_assert(sizeof(ocm_data) == kOcmDataSize);
static_assert(offsetof(ocm_data, xpi_name) == 32);
static_assert(offsetof(ocm_data, dwColorFormat) == 232);
static_assert(offsetof(ocm_data, sScreening) == 236);
static_assert(offsetof(ocm_data, dwTextOption) == 238);
static_assert(offsetof(ocm_data, dwImageOption) == 302);
static_assert(offsetof(ocm_data, dwGraphicsOption) == 366);
static_assert(offsetof(ocm_data, dwGeneralOption) == 430);
static_assert(offsetof(ocm_data, sProfile) == 494);
static_assert(offsetof(ocm_data, profile_name) == 496);
static_assert(offsetof(ocm_data, sScreen) == 696);
static_assert(offsetof(ocm_data, screen_name) == 698);
static_assert(offsetof(ocm_data, sXResolution) == 898);
static_assert(offsetof(ocm_data, sYResolution) == 900);
static_assert(offsetof(ocm_data, sContrast) == 902);
static_assert(offsetof(ocm_data, sBrightness) == 904);
static_assert(offsetof(ocm_data, dwFlags) == 906);
static_assert(offsetof(ocm_data, sData1) == 910);
static_assert(offsetof(ocm_data, sData4) == 916);
static_assert(offsetof(ocm_data, ReceiveInfoCount) == kOcmDataPrinterSize);
static_assert(offsetof(ocm_data, DocumentCopies) == 920);
static_assert(offsetof(ocm_data, ReceiveInfo) == 922);

}  // namespace ui16
