// The interface of an output characterization module (ocmprn, ocmfax) as
// the image engine calls it.
//
//   ImoInitialize(argument text, output handle, &slots, &context)
//   per document: DocBegin, sheets (SheetBegin, bands, SheetEnd, or
//   SheetBlank), DocEnd; then JobEnd (or DocAbort on cancel);
//   ImoDeinitialize(context).
// A band is BandBegin, BandData (or nothing), BandEnd; or BandBlank.
// The printer module sends each band as one raster image of the device
// (one side of a sheet); the fax module stacks the bands of a page.
//
// The output handle is an EngOutputSink registered with EngRegisterOutput
// (engines/engine_api.h): everything the module writes reaches it in order.
#pragma once

#include <cstddef>

#include "engines/engine_api.h"
#include "win/types.h"

// Results of ImoInitialize and of every slot.
#define IMO_OK 0
#define IMO_ERROR_CONFIG (-1)       // the configuration file could not be parsed
#define IMO_ERROR_QUERY (-2)        // unknown information query
#define IMO_ERROR_NO_MEMORY (-3)    // no memory, or no halftone set
#define IMO_ERROR_INPUT_SIZE (-4)   // the caller's input record is too small
#define IMO_ERROR_BUFFER_SIZE (-5)  // the answer buffer is too small (size needed returned)
#define IMO_ERROR_OUTPUT (-6)       // an output write failed (sticky)
#define IMO_ERROR_REFUSED (-7)      // the fax module refused the document (sticky)
#define IMO_ERROR_COLOR (-9)        // colour management failed
#define IMO_ERROR_BAND_FORMAT (-10) // unsupported band format

// Band record formats.
#define IMO_BAND_ONE_PLANE 128
#define IMO_BAND_FOUR_PLANES 0x4000

// One plane of a band: GRAY1 rows (engines/engine_api.h). dataCount 0 says
// the plane is blank (its rows are not read).
struct ImoBandPlane {
  DWORD dataCount;   // bytes of data in the rows; 0 = no data (blank)
  DWORD reserved;
  DWORD stride;      // bytes from one row to the next
  DWORD rows;        // rows given (the band's height)
  const BYTE* bits;  // the rows
};

// A band record: the format, then planes 0 to 3 (cyan, magenta, yellow,
// black; a one-plane band uses plane 0).
struct ImoBandRecord {
  DWORD format;  // IMO_BAND_ONE_PLANE or IMO_BAND_FOUR_PLANES
  DWORD reserved[7];
  ImoBandPlane planes[4];
};

// Information queries of ImoGetInfo.
#define IMO_INFO_CAPS 1
#define IMO_INFO_OPTIONS 4
#define IMO_INFO_DEVICE 5
#define IMO_INFO_BRUSH_SCALE 7
#define IMO_INFO_PEN_SCALE 9

// The input record of query 5 (at least 56 bytes; the module reads the
// 16-bit value at 4 and the resolution at 8 and 12).
constexpr DWORD kImoDeviceQuerySize = 56;

#pragma pack(push, 1)
// The answer of query 5 (368 bytes).
struct ImoDeviceInfo {
  BYTE feedEdge;
  BYTE duplexMode;
  WORD queryValue;   // the 16-bit value at offset 4 of the input record
  DWORD mediaFlags;  // bit 1: a colour format is described, bit 2: a gray one
  DWORD xdpi;
  DWORD ydpi;
  EngFormatDesc colour;
  EngFormatDesc gray;
};
#pragma pack(pop)
static_assert(sizeof(ImoDeviceInfo) == 368);
static_assert(offsetof(ImoDeviceInfo, colour) == 16 && offsetof(ImoDeviceInfo, gray) == 192);

// Object flags of the colour conversions: bit 0 text, bits 1 and 2
// graphics, else image; bit 4 picks the second tone set for gray.
typedef int (*ImoDocAbortFn)(void* context);
typedef int (*ImoBandDataFn)(void* context, const ImoBandRecord* band);
typedef int (*ImoColorConvertFn)(void* context, DWORD targetFormat, BYTE* objectFlags, ULONG_PTR unused,
                                 const DWORD* source, void* result);
typedef int (*ImoColorConvertImageFn)(void* context, DWORD objectFlags, const EngImage* source, EngImage* target);
// documentName: the document's name as its application gave it (a
// zero-terminated text), or 0 when it has none; the printer module names
// the device's job with it.
typedef int (*ImoDocBeginFn)(void* context, ULONG_PTR documentName, DWORD colour, ULONG_PTR unused, DWORD copies,
                             DWORD jobDataSize, const void* jobData);
typedef int (*ImoDocEndFn)(void* context, ULONG_PTR unused1, ULONG_PTR unused2);
typedef int (*ImoStatusFn)(void* context);
typedef int (*ImoJobEndFn)(void* context);
typedef int (*ImoBandBeginFn)(void* context, DWORD colour, const RECT* band, ULONG_PTR unused1,
                              ULONG_PTR unused2, ULONG_PTR unused3);
typedef int (*ImoBandBlankFn)(void* context, ULONG_PTR unused1, ULONG_PTR unused2);
typedef int (*ImoBandEndFn)(void* context);
typedef int (*ImoGetInfoFn)(void* context, DWORD type, DWORD inputSize, const void* input, DWORD* answerSize,
                            void* answer);
// resolution: x and y dpi; paper: width and height in thousandths of an inch.
typedef int (*ImoSheetBeginFn)(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                               const char* mediaName, DWORD duplex, ULONG_PTR unused);
typedef int (*ImoSheetEndFn)(void* context);
// job: an EngHalftoneJob (engines/engine_api.h); pixelFormat: the low byte
// of the source's format code (bits 4 to 7 pick the gray set).
typedef int (*ImoHalftoneObjectFn)(void* context, BYTE* pixelFormat, ULONG_PTR job);
// ink: the ink to screen (gray in the low byte, or cyan to black from the
// low byte up); job: an EngHalftoneJob whose planes are filled.
typedef int (*ImoHalftoneValueFn)(void* context, ULONG_PTR ink, BYTE* pixelFormat, ULONG_PTR job);

// The slot table, in the order the engine passes it.
struct ImoSlots {
  ImoDocAbortFn DocAbort;                   // 1
  ImoBandDataFn BandData;                   // 2
  ImoColorConvertFn ColorConvert;           // 3
  ImoColorConvertImageFn ColorConvertImage; // 4
  ImoDocBeginFn DocBegin;                   // 5
  ImoDocEndFn DocEnd;                       // 6
  void* reserved7;                          // 7: left as the caller set it
  ImoStatusFn Status;                       // 8
  ImoJobEndFn JobEnd;                       // 9
  ImoBandBeginFn BandBegin;                 // 10
  ImoBandBlankFn BandBlank;                 // 11
  ImoBandEndFn BandEnd;                     // 12
  ImoGetInfoFn GetInfo;                     // 13
  ImoSheetBeginFn SheetBegin;               // 14
  ImoSheetBeginFn SheetBlank;               // 15
  ImoSheetEndFn SheetEnd;                   // 16
  ImoHalftoneObjectFn HalftoneObject;       // 17
  ImoHalftoneValueFn HalftoneValue;         // 18
};
static_assert(sizeof(ImoSlots) == 18 * sizeof(void*));

typedef int (*ImoInitializeFn)(const char* argumentText, DWORD output, ImoSlots* slots, void** context);
typedef int (*ImoDeinitializeFn)(void* context);
