// The printer module's colour: the job's colour values, tone tables,
// halftone screens and colour worlds at document start, and the colour
// conversions the engine asks for.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine_import.h"
#include "log.h"
#include "module_frame.h"
#include "prn_context.h"
#include "ui16/ocm_data.h"
#include "win/strings.h"

namespace ocm {

namespace {

const char* const kKindName[kObjectKinds] = {"image", "text", "graphics"};

// Takes a job's intents (first word) and preserve-black flags (second word).
// (The record is packed: its words are read as values, never through pointers.)
void TakeOptions(PrnContext& c, ObjectKind kind, uint32_t intent, uint32_t preserveBlack) {
  // An intent above 3 leaves the configured one in place, but the preserve-black flag is taken
  // either way.
  if (intent > 3)
    Log(ENG_LOG_NOTICE, "ImoDocBegin", "Invalid intent given for %s; sIntent: %d", kKindName[kind],
        static_cast<int>(intent));
  else
    c.intent[kind] = intent;
  c.preserveBlack[kind] = preserveBlack;
}

// Overrides the configured values field by field. A profile setting of 2 names a profile file and
// 1 turns colour management off; other values leave both as configured, and none turns it on.
// Contrast and brightness go back to the caller, which builds the tone tables from them.
void TakeJobData(PrnContext& c, const ui16::ocm_data& d, int& contrast, int& brightness) {
  if (d.sProfile == 2)
    CopyTextField(c.profilePath, sizeof c.profilePath, d.profile_name, sizeof d.profile_name);
  else if (d.sProfile == 1)
    c.colourManagement = false;
  if (d.sScreen == 1) CopyTextField(c.halftonePath, sizeof c.halftonePath, d.screen_name, sizeof d.screen_name);
  c.format = d.dwColorFormat | OCM_COLOR_GRAY1;
  // A resolution the device cannot have leaves the configured one.
  if (d.sXResolution > 0) c.resolution[0] = d.sXResolution;
  if (d.sYResolution > 0) c.resolution[1] = d.sYResolution;
  TakeOptions(c, kImage, d.dwImageOption[0], d.dwImageOption[1]);
  TakeOptions(c, kText, d.dwTextOption[0], d.dwTextOption[1]);
  TakeOptions(c, kGraphics, d.dwGraphicsOption[0], d.dwGraphicsOption[1]);
  contrast = d.sContrast;
  brightness = d.sBrightness;
}

// The horizontal resolution alone picks the screens. Resolutions not listed, 600 among them, take
// resource 104.
DWORD HalftoneResource(LONG xdpi) {
  switch (xdpi) {
    case 300: return 103;
    case 1200: return 116;
    case 2400: return 117;
    default: return 104;
  }
}

const DWORD kColourPlaneMap[8] = {1, 1, 2, 1, 3, 1, 4, 1};
const DWORD kGrayPlaneMap[2] = {0, 1};

// Loads the sets that exist, a zero handle being a format without that kind. The first error ends
// it, possibly with the colour set loaded and the gray one not, so the caller frees both.
int LoadSets(PrnContext& c, const EngSource& source) {
  const Engine& e = TheEngine();
  if (c.colourSet) {
    if (int error = e.HalftoneLoad(c.colourSet, &source, &c.descs.colour, 4, kColourPlaneMap)) return error;
  }
  if (c.graySet) {
    if (int error = e.HalftoneLoad(c.graySet, &source, &c.descs.gray, 1, kGrayPlaneMap)) return error;
  }
  return 0;
}

// The handles are zeroed because ReleaseColour runs at the end of a job and again when the module
// is closed; the second pass then finds nothing to free.
void FreeSets(PrnContext& c) {
  const Engine& e = TheEngine();
  if (c.colourSet) e.HalftoneFree(c.colourSet);
  if (c.graySet) e.HalftoneFree(c.graySet);
  c.colourSet = c.graySet = 0;
}

// Makes a set for each kind of ink the format has, then fills them from the job's halftone file
// or, failing that, from the module's resources. It reads the descriptions, resolution and
// halftone path, so those must be settled before.
int HalftoneInit(PrnContext& c) {
  const Engine& e = TheEngine();
  // Every format gets its screens, the contone ones too: this module's bands
  // are one-bit planes whatever the job's format, so the engine halftones
  // each of them through these sets.
  if (c.descs.hasColour && !(c.colourSet = e.HalftoneNew())) {
    Log(ENG_LOG_ERROR, "HalftoneInit", "Could not create color halftone set");
    return IMO_ERROR_NO_MEMORY;
  }
  if (c.descs.hasGray && !(c.graySet = e.HalftoneNew())) {
    Log(ENG_LOG_ERROR, "HalftoneInit", "Could not create gray halftone set");
    return IMO_ERROR_NO_MEMORY;
  }
  if (c.halftonePath[0]) {
    const EngSource file{ENG_SOURCE_FILE, nullptr, nullptr, 0, c.halftonePath};
    bool loaded = true;
    if (c.colourSet && e.HalftoneLoad(c.colourSet, &file, &c.descs.colour, 4, kColourPlaneMap) != 0) {
      Log(ENG_LOG_NOTICE, "HalftoneInit", "Could not load given halftone file, defaulting; pName: %s", c.halftonePath);
      loaded = false;
    }
    if (loaded && c.graySet && e.HalftoneLoad(c.graySet, &file, &c.descs.gray, 1, kGrayPlaneMap) != 0) {
      Log(ENG_LOG_NOTICE, "HalftoneInit", "Could not load given halftone file; defaulting; pName: %s", c.halftonePath);
      loaded = false;
    }
    // The file counts only when every set took it. If just the gray load failed, the colour set is
    // loaded again from the resource too, so both end up with screens from one source.
    if (loaded) return IMO_OK;
  }
  const DWORD id = HalftoneResource(c.resolution[0]);
  const EngSource resource{ENG_SOURCE_RESOURCE, ThisModule(), "Halftones", id, nullptr};
  if (int error = LoadSets(c, resource)) {
    Log(ENG_LOG_ERROR, "HalftoneInit", "Could not load halftone from resource; uID: %u, err: %d", id, error);
    FreeSets(c);
    return error;
  }
  return IMO_OK;
}

void FreeWorlds(PrnContext& c) {
  for (DWORD& world : c.worlds) {
    if (world) TheEngine().WorldFree(world);
    world = 0;
  }
}

// The worlds were made through the colour manager, so they are freed ahead of it. Zeroed handles
// make a repeated call do nothing.
void FreeCms(PrnContext& c) {
  FreeWorlds(c);
  if (c.colourManager) TheEngine().ColorFree(c.colourManager);
  c.colourManager = 0;
}

// Compares the last three characters without regard to case. At least four are needed, so "a.CW"
// counts and a bare ".cw" does not.
bool EndsWithCw(const char* path) {
  const size_t n = std::strlen(path);
  return n >= 4 && lstrcmpi(path + n - 3, ".cw") == 0;
}

// ICC rendering intent of a configured intent (1 saturation, 2 perceptual,
// 3 colorimetric).
DWORD IccIntent(DWORD intent) { return intent == 1 ? 2 : intent == 2 ? 0 : 1; }

// False for intent 0, and also for an out-of-range value from the configuration, which is copied
// unchecked. Such a kind gets no world from a profile or a resource, and its colours then take the
// built-in conversion.
bool UsesWorld(const PrnContext& c, int kind) { return c.intent[kind] >= 1 && c.intent[kind] <= 3; }

// All or nothing: one failure frees the worlds already made, so the caller can start over with the
// internal ones. A ready-made .cw world is loaded for all kinds whatever their intents, while a
// profile is built into worlds only for the kinds that use one.
bool WorldsFromFile(PrnContext& c) {
  const Engine& e = TheEngine();
  const EngSource file{ENG_SOURCE_FILE, nullptr, nullptr, 0, c.profilePath};
  if (EndsWithCw(c.profilePath)) {
    for (int kind = 0; kind < kObjectKinds; ++kind) {
      if (int error = e.WorldPrepared(c.colourManager, &file, &c.descs.colour, &c.worlds[kind])) {
        Log(ENG_LOG_NOTICE, "CmsInit", "Could not load color world - defaulting to internal profile; pWorld: %s, err: %d",
            c.profilePath, error);
        FreeWorlds(c);
        return false;
      }
    }
    return true;
  }
  for (int kind = 0; kind < kObjectKinds; ++kind) {
    if (!UsesWorld(c, kind)) continue;
    if (e.WorldFromProfile(c.colourManager, &file, IccIntent(c.intent[kind]), c.preserveBlack[kind] ? 2 : 0,
                           &c.descs.colour, &c.worlds[kind]) != 0) {
      Log(ENG_LOG_NOTICE, "CmsInit", "Could not build color world for %s from profile - defaulting to internal; pName: %s",
          kKindName[kind], c.profilePath);
      FreeWorlds(c);
      return false;
    }
  }
  return true;
}

int CmsInit(PrnContext& c) {
  const Engine& e = TheEngine();
  if (!(c.colourManager = e.ColorNew())) {
    Log(ENG_LOG_ERROR, "CmsInit", "Could not initialize color manager");
    return IMO_ERROR_COLOR;
  }
  // A failed file leaves the manager alive and every world at zero, which is what the resource
  // loop below starts from.
  if (c.profilePath[0] && WorldsFromFile(c)) return IMO_OK;
  int result = IMO_OK;
  for (int kind = 0; kind < kObjectKinds; ++kind) {
    if (!UsesWorld(c, kind)) continue;
    // Two resources per intent, the odd step being preserve-black: intent 2 gives 121 without it
    // and 122 with it, and intents 1 to 3 span 119 to 124.
    const DWORD id = 117 + 2 * c.intent[kind] + (c.preserveBlack[kind] ? 1 : 0);
    const EngSource resource{ENG_SOURCE_RESOURCE, ThisModule(), "ColorWorlds", id, nullptr};
    if (e.WorldPrepared(c.colourManager, &resource, &c.descs.colour, &c.worlds[kind]) != 0) {
      Log(ENG_LOG_ERROR, "CmsInit", "Failed to load %s colorworld resource; uRscID: %u", kKindName[kind], id);
      // The loop goes on after a failure, so each kind that cannot be loaded is logged before
      // everything is freed.
      result = IMO_ERROR_COLOR;
    }
  }
  if (result != IMO_OK) FreeCms(c);
  return result;
}

// The built-in conversion: full black generation and under-colour removal.
DWORD BuiltinCmyk(BYTE blue, BYTE green, BYTE red) {
  const int cyan = 255 - red, magenta = 255 - green, yellow = 255 - blue;
  // The ink common to all three moves to black. Blue 20, green 40, red 200 give cyan 55, magenta
  // 215, yellow 235; black is 55, leaving 0, 160 and 180, packed from the low byte up as
  // 0x37B4A000.
  const int black = std::min({cyan, magenta, yellow});
  return static_cast<DWORD>(cyan - black) | static_cast<DWORD>(magenta - black) << 8 |
         static_cast<DWORD>(yellow - black) << 16 | static_cast<DWORD>(black) << 24;
}

// The text bit wins over the graphics bits, and missing flags count as an image. For graphics the
// caller's byte is changed as well: 0x02 comes back as 0x06.
ObjectKind KindOf(BYTE* flags) {
  if (!flags) return kImage;
  if (*flags & 1) return kText;
  if (*flags & 6) {
    *flags |= 6;
    return kGraphics;
  }
  return kImage;
}

// Copied rather than read through a cast pointer, since pixels of three bytes can start at any
// address.
inline uint64_t Load64(const BYTE* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Whether eight pixels from `in` (blue, green, red and, with four bytes a
// pixel, one more) are all white.
inline bool PaperRun8(const BYTE* in, int inBytes) {
  // ANDed words stay all ones only if every byte was 255. Eight pixels are exactly three words at
  // three bytes each and four words at four, where the mask leaves out each pixel's fourth byte.
  if (inBytes == 3) return (Load64(in) & Load64(in + 8) & Load64(in + 16)) == ~uint64_t{0};
  constexpr uint64_t kColours = 0x00FFFFFF00FFFFFFull;
  return ((Load64(in) & Load64(in + 8)) & (Load64(in + 16) & Load64(in + 24)) & kColours) == kColours;
}

// The same for 32 pixels, sixteen bytes at a time.
typedef BYTE Bytes16 __attribute__((vector_size(16)));
inline Bytes16 Load16(const BYTE* p) {
  Bytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}
// Reads 96 bytes at three bytes a pixel and 128 at four, so the caller must have 32 whole pixels
// left in the row. The two halves of the result are then folded into one word for a single
// comparison.
inline bool PaperRun32(const BYTE* in, int inBytes) {
  Bytes16 all = (Load16(in) & Load16(in + 16)) & (Load16(in + 32) & Load16(in + 48)) &
                (Load16(in + 64) & Load16(in + 80));
  uint64_t mask = ~uint64_t{0};
  if (inBytes == 4) {
    all &= (Load16(in + 96) & Load16(in + 112));
    mask = 0x00FFFFFF00FFFFFFull;
  }
  uint64_t half[2];
  std::memcpy(half, &all, 16);
  return (half[0] & half[1] & mask) == mask;
}

}  // namespace

// Settles values in order of need: configuration first, job data over it, then the tone tables
// from the final contrast and brightness. The format's descriptions come before the halftone sets
// and colour worlds, which are chosen and loaded by them.
int SettleJobColour(PrnContext& c, DWORD jobDataSize, const void* jobData) {
  const ImoConfig& cfg = c.config;
  c.format = cfg.format;
  c.resolution[0] = cfg.dpiX;
  c.resolution[1] = cfg.dpiY;
  c.intent[kImage] = cfg.intentImage;
  c.intent[kText] = cfg.intentText;
  c.intent[kGraphics] = cfg.intentGraphics;
  c.preserveBlack[kImage] = cfg.preserveKImage;
  c.preserveBlack[kText] = cfg.preserveKText;
  c.preserveBlack[kGraphics] = cfg.preserveKGraphics;
  c.colourManagement = cfg.cmm != 0;
  std::memcpy(c.profilePath, cfg.profile, sizeof c.profilePath);
  std::memcpy(c.halftonePath, cfg.halftone, sizeof c.halftonePath);
  int contrast = cfg.contrast, brightness = cfg.brightness;
  if (cfg.loaded) {
    // The configuration file rules; the job data is not read.
  } else if (jobData && (jobDataSize == ui16::kOcmDataPrinterSize || jobDataSize == ui16::kOcmDataSize)) {
    // The printer build's 918-byte record, or the fax build's whole job
    // data read to its first 918 bytes, the part this module knows. Data of
    // any other size (a PJL job text, the output module's text form) is not
    // this record.
    ui16::ocm_data data{};
    std::memcpy(&data, jobData, ui16::kOcmDataPrinterSize);
    TakeJobData(c, data, contrast, brightness);
  } else {
    Log(ENG_LOG_NOTICE, "ImoDocBegin", "OEM data ignored, missing or invalid size; uSize: %u (vs. %u), pData: 0x%p",
        jobDataSize, static_cast<unsigned>(ui16::kOcmDataPrinterSize), jobData);
  }
  BuildToneSets(contrast, brightness, c.tone1, c.tone2);

  InstallFormatDescs(c.format, c.descs);
  if (int error = HalftoneInit(c)) {
    Log(ENG_LOG_ERROR, "ImoDocBegin", "Failed to initialize halftones");
    return error;
  }
  if (c.colourManagement && c.descs.hasColour) {
    if (int error = CmsInit(c)) {
      Log(ENG_LOG_ERROR, "ImoDocBegin", "Color management initialization failed");
      return error;
    }
  }
  return IMO_OK;
}

void ReleaseColour(PrnContext& c) {
  FreeSets(c);
  FreeCms(c);
}

// Converts one colour. A target format with none of the bits 0xF0 gets four bytes of CMYK, any
// other a single byte of gray ink, so the result buffer must match the format.
int PrnColorConvert(void* context, DWORD targetFormat, BYTE* flags, ULONG_PTR, const DWORD* source, void* result) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!source || !result) return IMO_ERROR_COLOR;
  const DWORD rgb = *source & 0xFFFFFF;
  const BYTE blue = rgb & 0xFF, green = (rgb >> 8) & 0xFF, red = (rgb >> 16) & 0xFF;
  if ((targetFormat & 0xF0) == 0) {
    DWORD& cmyk = *static_cast<DWORD*>(result);
    // Pure black and pure white skip the colour world: black is printed with black ink alone and
    // paper stays bare, whatever the profile says. The flags are left untouched on these two
    // paths.
    if (rgb == 0) {
      cmyk = 0xFF000000;
      return IMO_OK;
    }
    if (rgb == 0xFFFFFF) {
      cmyk = 0;
      return IMO_OK;
    }
    const DWORD world = c.worlds[KindOf(flags)];
    if (!world) {
      cmyk = BuiltinCmyk(blue, green, red);
      return IMO_OK;
    }
    if (TheEngine().ColorOne(world, &rgb, &cmyk) != 0) {
      Log(ENG_LOG_ERROR, "ImoColorConvert", "color manager failed to convert color");
      return IMO_ERROR_COLOR;
    }
    return IMO_OK;
  }
  // Bit 0x10 picks the second tone set, and missing flags mean the first. The flags written back
  // keep that bit, so passing them in again picks the same set.
  const bool lighter = flags && (*flags & 0x10);
  *static_cast<BYTE*>(result) = GrayInk(lighter ? c.tone2 : c.tone1, blue, green, red);
  if (flags) *flags = lighter ? 0x1F : 0x0F;
  return IMO_OK;
}

// Converts a whole image in one of four ways: to gray ink, by plain copy for source format 3,
// through the kind's colour world, or by the built-in conversion. Each way has its sizes checked
// before a pixel is written.
int PrnColorConvertImage(void* context, DWORD flags, const EngImage* source, EngImage* target) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!source || !target) return IMO_ERROR_COLOR;
  const int inBytes = source->format == OCM_COLOR_BGR24 ? 3 : 4;
  const LONG width = source->width, height = source->height;
  const bool grayTarget = (target->format & 0xF0) != 0;
  const int outBytes = grayTarget ? 1 : 4;
  // A gray target takes the gray value of each pixel, whatever the source format.
  const bool converts = ImageFits(source, inBytes) && ImageFits(target, outBytes) && target->width >= width &&
                        target->height >= height;
  if (grayTarget) {
    if (!converts) return IMO_ERROR_COLOR;
    const ToneSet& set = (flags & 0x10) ? c.tone2 : c.tone1;
    for (LONG y = 0; y < height; ++y) {
      const BYTE* in = source->pixels + static_cast<size_t>(y) * source->stride;
      BYTE* out = target->pixels + static_cast<size_t>(y) * target->stride;
      // Runs of one colour (the paper) take the last pixel's ink; runs of
      // paper 32 or 8 pixels at a time.
      BYTE last[3] = {255, 255, 255}, lastInk = GrayInk(set, 255, 255, 255);
      const BYTE paperInk = lastInk;
      BYTE paperInks[32];
      std::memset(paperInks, paperInk, sizeof paperInks);
      LONG x = 0;
      // Each pass writes 32 paper pixels, 8 paper pixels, or up to 8 pixels one by one, then tries
      // for paper again. The checks against width keep the wide reads inside the row: with 45
      // pixels of paper the steps are 32, 8 and 5.
      while (x < width) {
        int run = 0;
        if (x + 32 <= width && PaperRun32(in, inBytes)) {
          std::memcpy(out + x, paperInks, 32);
          run = 32;
        } else if (x + 8 <= width && PaperRun8(in, inBytes)) {
          std::memcpy(out + x, paperInks, 8);
          run = 8;
        }
        if (run) {
          // The remembered pixel must follow the skipped run, or last and lastInk would still
          // describe the colour before the paper.
          last[0] = last[1] = last[2] = 255;
          lastInk = paperInk;
          x += run;
          in += run * inBytes;
          continue;
        }
        // Not paper: the next eight pixels one by one.
        for (const LONG end = std::min<LONG>(x + 8, width); x < end; ++x, in += inBytes) {
          // GrayInk is worked out only when the colour differs from the pixel before. The fourth
          // byte of wider pixels plays no part.
          if (in[0] != last[0] || in[1] != last[1] || in[2] != last[2]) {
            last[0] = in[0], last[1] = in[1], last[2] = in[2];
            lastInk = GrayInk(set, in[0], in[1], in[2]);
          }
          out[x] = lastInk;
        }
      }
    }
    return IMO_OK;
  }
  if (source->format == 3) {
    // The pixel size comes from the image itself here, as inBytes would be 4 for this format. The
    // fit is therefore checked anew with that size, for source and target alike, and rows are
    // copied singly because their strides may differ.
    const int bytes = static_cast<int>(source->bitsPerPixel / 8);
    if (bytes < 1 || !ImageFits(source, bytes) || !ImageFits(target, bytes) || target->width < width ||
        target->height < height)
      return IMO_ERROR_COLOR;
    for (LONG y = 0; y < height; ++y)
      std::memcpy(target->pixels + static_cast<size_t>(y) * target->stride,
                  source->pixels + static_cast<size_t>(y) * source->stride, static_cast<size_t>(width) * bytes);
    return IMO_OK;
  }
  if (!converts) return IMO_ERROR_COLOR;
  // KindOf may write to the byte it is given, so it works on a local copy.
  BYTE kindFlags = static_cast<BYTE>(flags);
  const DWORD world = c.worlds[KindOf(&kindFlags)];
  if (world) {
    // The source is const, so the depth is set in a copied descriptor; the pixels themselves are
    // not copied. It is derived from the format, 24 bits for BGR24 and 32 otherwise, whatever the
    // source states.
    EngImage in = *source;
    in.bitsPerPixel = inBytes * 8;
    if (TheEngine().ColorImage(world, &in, target) != 0) {
      Log(ENG_LOG_ERROR, "ImoColorConvertImage", "color manager failed to convert image");
      return IMO_ERROR_COLOR;
    }
    return IMO_OK;
  }
  // No world for this kind. Black and white need no special case as they do for a single colour,
  // since the formula itself gives 0xFF000000 and 0.
  for (LONG y = 0; y < height; ++y) {
    const BYTE* in = source->pixels + static_cast<size_t>(y) * source->stride;
    BYTE* out = target->pixels + static_cast<size_t>(y) * target->stride;
    for (LONG x = 0; x < width; ++x, in += inBytes) {
      const DWORD cmyk = BuiltinCmyk(in[0], in[1], in[2]);
      std::memcpy(out + x * 4, &cmyk, 4);
    }
  }
  return IMO_OK;
}

}  // namespace ocm
