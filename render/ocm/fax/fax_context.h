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

  bool begun;  // a document has begun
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

// The destinations of a job's data: at most 50, each number reduced to the
// characters a dial string may hold; numbers with none are left out.
std::vector<std::string> JobDestinations(const void* jobData, DWORD jobDataSize);

// The dialable characters of one 64-byte number slot (digits and
// + * # , - ( )); blanks, line ends, quotes and every other byte are dropped.
std::string DialableNumber(const char* slot, size_t size);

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
