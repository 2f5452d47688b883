// The printer module's per-job context.
#pragma once

#include <memory>
#include <string>

#include "band_pipeline.h"
#include "block_list.h"
#include "config.h"
#include "device_info.h"
#include "ocm/imo.h"
#include "output_stream.h"
#include "tone.h"

namespace ocm {

constexpr DWORD kCutRowsSize = 65536;

enum ObjectKind { kImage = 0, kText = 1, kGraphics = 2, kObjectKinds = 3 };

struct PrnContext {
  ImoConfig config;
  OutputStream out;

  // Job values, settled at the first document start.
  bool jobStarted;
  DWORD format;
  LONG resolution[2];
  DWORD intent[kObjectKinds];
  DWORD preserveBlack[kObjectKinds];
  bool colourManagement;
  char halftonePath[kConfigPathSize];
  char profilePath[kConfigPathSize];
  ToneSet tone1, tone2;
  FormatDescs descs;
  DWORD colourManager;
  DWORD worlds[kObjectKinds];
  DWORD colourSet, graySet;

  // Document and sheets.
  bool colour;  // four planes per band
  LONG sheetDpi[2];
  LONG paperWidth, paperHeight;  // thousandths of an inch
  DWORD lastDuplex = 255;        // 255 before the first sheet: always written
  int lastSourceCode;
  bool duplex;
  int mediaCode, paperCode, orientation;
  DWORD customWidth, customHeight;  // 1/720 inch
  DWORD sheetCount, sheetBands, docBands;

  // The band in progress.
  bool inBand;
  RECT band;          // widened to whole 32-bit words
  DWORD imageWidth;   // the band's own width in pixels, before widening
  bool defaultArea;
  int planeCount;
  DWORD rowsGiven[4];
  // The band's encoders and blocks (a set of its own while bands are coded
  // on the pool); the count and width it was made for.
  std::unique_ptr<EncoderSet> set;
  int encoderCount;
  DWORD encoderWidth;
  BandPipeline pipeline;
  DWORD dataCount[3];
  BYTE cutRows[kCutRowsSize];  // rows on their way to an encoder, cut to the image width
};

// Colour (prn_colour.cpp).
int SettleJobColour(PrnContext& c, DWORD jobDataSize, const void* jobData);
void ReleaseColour(PrnContext& c);

// Pages (prn_page.cpp).
// The PJL job named after the document (name may be null), the language,
// the reset and the copies.
void WriteJobHeader(PrnContext& c, DWORD copies, const char* name);
// The job name of PJL's JOB line: `name` without control characters and
// double quotes, at most 80 characters; "TEST" when nothing is left.
std::string PjlJobName(const char* name);
void ReleaseEncoders(PrnContext& c);
// Every band in flight written, in the order the bands ended.
void FinishBands(PrnContext& c);

int PrnColorConvert(void* context, DWORD targetFormat, BYTE* objectFlags, ULONG_PTR unused, const DWORD* source,
                    void* result);
int PrnColorConvertImage(void* context, DWORD objectFlags, const EngImage* source, EngImage* target);
int PrnSheetBegin(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused);
int PrnSheetBlank(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused);
int PrnSheetEnd(void* context);
int PrnBandBegin(void* context, DWORD colour, const RECT* band, ULONG_PTR, ULONG_PTR, ULONG_PTR);
int PrnBandData(void* context, const ImoBandRecord* band);
int PrnBandBlank(void* context, ULONG_PTR, ULONG_PTR);
int PrnBandEnd(void* context);

inline int Status(const PrnContext& c) { return c.out.failed() ? IMO_ERROR_OUTPUT : IMO_OK; }

}  // namespace ocm
