// The services the output characterization modules import from their
// engine library by ordinal: prnengine for ocmprn, telengine for ocmfax.
// Both engines export the same ordinals 10 to 31 with the calls below.
//
// Handles (output, halftone set, encoder, colour manager, colour world) are
// 32-bit numbers of the platform handle table (win/handles.h); 0 is none.
// A number of the wrong kind or a freed one is refused, never used.
//
// Besides the ordinals each engine exports by name:
//   void EngSetLogSink(EngLogSinkFn sink, void* context);
// which sends the messages of ordinal 11 to `sink` (null: back to the log
// file "imeLog.txt" in the OutputDir of "SOFTWARE\\Velloran Imaging").
#pragma once

#include "win/handles.h"
#include "win/module.h"
#include "win/types.h"

// ---------------------------------------------------------------------------
// Records shared by the image engine, the engines and the modules.

// Pixel format codes (the OCM_COLOR_* flag values of the configuration file).
#define OCM_COLOR_NONE 0x0
#define OCM_COLOR_BGR24 0x1
#define OCM_COLOR_RGB24 0x2
#define OCM_COLOR_BGR32 0x4
#define OCM_COLOR_RGB32 0x8
#define OCM_COLOR_GRAY8 0x10
#define OCM_COLOR_GRAY4 0x20
#define OCM_COLOR_GRAY2 0x40
#define OCM_COLOR_GRAY1 0x80
#define OCM_COLOR_CMY24 0x100
#define OCM_COLOR_CMY3 0x200
#define OCM_COLOR_CMYK32 0x1000
#define OCM_COLOR_CMYK6 0x2000
#define OCM_COLOR_CMYK4 0x4000
#define OCM_COLOR_CMYK7 0x8000
#define OCM_COLOR_CMYK8 0x10000
#define OCM_COLOR_CMYK16 0x20000

// An image handed to a conversion: `width` pixels of `bitsPerPixel` bits in
// each of `height` rows, `stride` bytes from one row to the next. Pixels of
// 24 and 32 bits hold blue, green, red (and an unused byte); CMYK32 pixels
// hold cyan, magenta, yellow, black ink; GRAY8 one ink byte; GRAY1 rows are
// one bit per pixel, the first pixel in the top bit, 1 = ink.
struct EngImage {
  DWORD format;  // OCM_COLOR_* code
  LONG width;
  LONG height;
  DWORD bitsPerPixel;
  LONG stride;
  BYTE* pixels;
};

#pragma pack(push, 1)
// One plane of an output-format description: plane number, 0, 1, 0, 0.
struct EngFormatPlane {
  DWORD plane;
  DWORD reserved1;
  DWORD bits;
  DWORD reserved2;
  DWORD reserved3;
};

// What the device takes (176 bytes): format code, 0, bits per pixel, plane
// count, the planes, the rest 0.
struct EngFormatDesc {
  DWORD format;
  DWORD reserved;
  DWORD bitsPerPixel;
  DWORD planeCount;
  EngFormatPlane planes[4];
  DWORD rest[20];
};
#pragma pack(pop)
static_assert(sizeof(EngFormatPlane) == 20 && sizeof(EngFormatDesc) == 176);

// Where a halftone file or colour world comes from.
#define ENG_SOURCE_RESOURCE 1
#define ENG_SOURCE_FILE 2
struct EngSource {
  DWORD kind;         // ENG_SOURCE_*
  HINSTANCE module;   // resource: the module asking
  const char* type;   // resource: "Halftones" or "ColorWorlds"
  DWORD id;           // resource: its number
  const char* path;   // file: a Windows path
};

// The target of an output handle. The caller (the image engine, a test
// driver) keeps the record alive and registers it with EngRegisterOutput;
// ordinal 10 hands every write to `write`, which answers 0 when done.
struct EngOutputSink {
  int (*write)(void* context, const BYTE* data, DWORD count);
  void* context;
};

inline DWORD EngRegisterOutput(EngOutputSink* sink) { return mfp::RegisterTypedSlot(sink); }
inline void EngReleaseOutput(DWORD output) { mfp::ReleaseSlot(output); }

// Halftoning work for ordinals 18 and 19. The source is GRAY8 for a gray
// set and CMYK32 for a colour set; the targets are GRAY1 images of the
// source's size (plane 0 for gray; cyan, magenta, yellow, black for colour).
// originX/originY place the source's first pixel on the page, so screens
// line up across bands. On return inkBytes counts the target bytes that
// hold ink (0: the plane stayed blank), as the band record wants it.
struct EngHalftoneJob {
  const EngImage* source;  // ordinal 18 only
  LONG originX;
  LONG originY;
  EngImage planes[4];
  DWORD inkBytes[4];
};

// ---------------------------------------------------------------------------
// The calls, by ordinal. "Answers 0" means done; other answers are errors.

#define ENG_LOG_ERROR 1
#define ENG_LOG_NOTICE 2

// The encoder asks its owner for room: on entry *block/*size tell what was
// filled since the last call (null/0 on the first call of a band), on return
// they name where to go on writing and how much room is there. A null block
// refuses (the encoder fails). Called once more at band end with the last
// filled piece; it writes nothing into what it gets then.
typedef int (*EngBlockCallback)(void* context, BYTE** block, DWORD* size);

typedef int (*EngWriteFn)(DWORD output, const void* data, DWORD count);                 // 10
typedef void (*EngLogFn)(int level, const char* function, const char* format, ...);    // 11
typedef DWORD (*EngHalftoneNewFn)(void);                                               // 15
typedef int (*EngHalftoneFreeFn)(DWORD set);                                           // 16
typedef int (*EngHalftoneLoadFn)(DWORD set, const EngSource* source, const EngFormatDesc* format,
                                 DWORD planeCount, const DWORD* planeMap);             // 17
typedef int (*EngHalftoneObjectFn)(DWORD set, DWORD output, BYTE* pixelFormat, ULONG_PTR job);  // 18
typedef int (*EngHalftoneValueFn)(DWORD set, DWORD output, ULONG_PTR ink, ULONG_PTR job);       // 19
typedef int (*EngEncoderFreeFn)(DWORD encoder);                                        // 20
typedef DWORD (*EngEncoderNewFn)(DWORD width, DWORD reserved, EngBlockCallback callback,
                                 void* context);                                       // 21
typedef int (*EngEncoderRowsFn)(DWORD encoder, const BYTE* rows, DWORD stride, DWORD count);  // 22
typedef int (*EngEncoderBeginFn)(DWORD encoder, const DWORD* size, DWORD stripeRows);  // 23
typedef int (*EngEncoderEndFn)(DWORD encoder);                                         // 24
typedef DWORD (*EngColorNewFn)(void);                                                  // 25
typedef int (*EngColorFreeFn)(DWORD manager);                                          // 26
typedef int (*EngColorImageFn)(DWORD world, const EngImage* source, EngImage* target);  // 27
typedef int (*EngColorOneFn)(DWORD world, const DWORD* source, DWORD* result);         // 28
typedef int (*EngWorldFromProfileFn)(DWORD manager, const EngSource* source, DWORD intent,
                                     DWORD preserveBlack, const EngFormatDesc* format,
                                     DWORD* world);                                    // 29
typedef int (*EngWorldFreeFn)(DWORD world);                                            // 30
typedef int (*EngWorldPreparedFn)(DWORD manager, const EngSource* source, const EngFormatDesc* format,
                                  DWORD* world);                                       // 31

typedef int (*EngLogSinkFn)(void* context, int level, const char* function, const char* text);
typedef void (*EngSetLogSinkFn)(EngLogSinkFn sink, void* context);

// Ordinal 17's plane map for `planeCount` planes: pairs (screen, 1). The
// colour set takes screens 1 to 4 (cyan, magenta, yellow, black), the gray
// set screen 0.
// Ordinal 22: rows null encodes `count` blank rows. `stride` is the distance
// between rows; each row gives the band's width in pixels (a shorter stride
// gives the rest as blank).
// Ordinal 23: size points to (width, height) of the band; stripeRows is the
// stripe height of the coded image (128, or the band height for one stripe).
// Ordinal 28: source 0x00RRGGBB; the result holds cyan, magenta, yellow and
// black from its lowest byte up.
// Ordinal 29: ICC intent 0 perceptual, 1 colorimetric, 2 saturation;
// preserveBlack 2 keeps neutral colours on black ink alone.

// Error answers of the engines.
#define ENG_ERROR_ARGUMENT 1   // a bad handle, record or size
#define ENG_ERROR_NO_MEMORY 2
#define ENG_ERROR_NOT_FOUND 3  // no such resource or file
#define ENG_ERROR_FORMAT 4     // the data is not what it should be
#define ENG_ERROR_ENCODE 5     // the encoder failed or was refused room
#define ENG_ERROR_WRITE 6      // the output refused the bytes
