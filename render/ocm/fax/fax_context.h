// The fax module's per-job context and the job state it keeps per process.
#pragma once

#include <string>
#include <vector>

#include "config.h"
#include "device_info.h"
#include "ocm/imo.h"
#include "output_stream.h"
#include "tone.h"

namespace ocm {

constexpr DWORD kFaxBlockSize = 32768;

struct FaxContext {
  ImoConfig config;
  OutputStream out;
  BYTE blocks[kFaxBlockSize];  // handed to the encoder over and over

  bool begun;    // a document has begun
  bool refused;  // a document was refused: every slot fails from then on
  DWORD format;
  LONG resolution[2];
  char halftonePath[kConfigPathSize];
  ToneSet tone;
  FormatDescs descs;
  DWORD graySet;
  DWORD encoder;
  DWORD encoderWidth;
  DWORD pageWidth, pageHeight;  // pixels
  WORD bandWidth, bandHeight;
  bool inBand;
  DWORD rowsGiven;
  DWORD sheetBands, sheetCount, bandCounter, bandBytes;
};

// The destinations of a job's data: at most 50 numbers, each sent as
// given with its blanks removed. A number that holds anything but digits
// and the dial characters - + * # , ( ) P (ui16/fax_number.h, the rule the
// job start applies) cannot be sent: the whole list is refused. Slots of blanks only are no destination and are left out.
struct JobNumbers {
  std::vector<std::string> numbers;
  int refused = -1;         // index of the number that cannot be sent, or -1
  std::string refusedText;  // that number as its slot holds it
};
JobNumbers JobDestinations(const void* jobData, DWORD jobDataSize);

// One 64-byte number slot without its blanks; false when it holds a byte
// no dial string may hold.
bool SendableNumber(const char* slot, size_t size, std::string& number);

int FaxSheetBegin(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused);
int FaxSheetBlank(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused);
int FaxSheetEnd(void* context);
int FaxBandBegin(void* context, DWORD colour, const RECT* band, ULONG_PTR, ULONG_PTR, ULONG_PTR);
int FaxBandData(void* context, const ImoBandRecord* band);
int FaxBandBlank(void* context, ULONG_PTR, ULONG_PTR);
int FaxBandEnd(void* context);
void ReleaseFaxEncoder(FaxContext& c);

// "@PJL SET name = value" CR LF, at most 128 bytes.
void SetLine(OutputStream& out, const char* name, const char* value);
void SetLine(OutputStream& out, const char* name, long value);

inline int Status(const FaxContext& c) { return c.out.failed() ? IMO_ERROR_OUTPUT : IMO_OK; }

}  // namespace ocm
