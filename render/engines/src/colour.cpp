// The colour manager: colour worlds that turn blue-green-red pixels into
// cyan-magenta-yellow-black ink through Little CMS. A prepared world is an
// ICC device link (the built-in resources and ".cw" files); a world from a
// profile joins sRGB to an output profile with a rendering intent.
#include <mutex>
#include <new>

#include <lcms2.h>

#include "engine_objects.h"
#include "source.h"

namespace eng {

namespace {

// A world keeps its profiles; the transforms, whose preparation costs far
// more than a page of text, are made when the first colour comes.
struct ColourWorld {
  cmsHPROFILE input = nullptr;   // null: `output` is a device link
  cmsHPROFILE output = nullptr;
  cmsUInt32Number intent = INTENT_PERCEPTUAL;
  bool neutralsOnBlack = false;
  std::once_flag prepared;
  cmsHTRANSFORM from24 = nullptr;  // 3-byte pixels
  cmsHTRANSFORM from32 = nullptr;  // 4-byte pixels

  ~ColourWorld() {
    if (from24) cmsDeleteTransform(from24);
    if (from32) cmsDeleteTransform(from32);
    if (input) cmsCloseProfile(input);
    if (output) cmsCloseProfile(output);
  }

  cmsHPROFILE First() const { return input ? input : output; }
  cmsHPROFILE Second() const { return input ? output : nullptr; }

  // True when the profiles join: checked at once, without preparing.
  bool Joins() const {
    cmsHTRANSFORM trial = cmsCreateTransform(First(), TYPE_BGR_8, Second(), TYPE_CMYK_8, intent, cmsFLAGS_NOOPTIMIZE);
    if (trial) cmsDeleteTransform(trial);
    return trial != nullptr;
  }

  bool Ready() {
    std::call_once(prepared, [this] {
      from24 = cmsCreateTransform(First(), TYPE_BGR_8, Second(), TYPE_CMYK_8, intent, 0);
      from32 = cmsCreateTransform(First(), TYPE_BGRA_8, Second(), TYPE_CMYK_8, intent, 0);
    });
    return from24 && from32;
  }
};

// Little CMS reports problems through one process-wide handler; the
// engine answers with error codes instead, so the texts are dropped.
void QuietErrors(cmsContext, cmsUInt32Number, const char*) {}

void InstallErrorHandler() {
  static std::once_flag once;
  std::call_once(once, [] { cmsSetLogErrorHandler(QuietErrors); });
}

bool IsCmykTarget(const EngFormatDesc* format) {
  return format && format->format == OCM_COLOR_CMYK4 && format->planeCount == 4;
}

cmsHPROFILE OpenProfile(const EngSource* source, int& error) {
  std::vector<BYTE> data;
  error = ReadSource(source, data);
  if (error) return nullptr;
  cmsHPROFILE profile = cmsOpenProfileFromMem(data.data(), static_cast<cmsUInt32Number>(data.size()));
  if (!profile) error = ENG_ERROR_FORMAT;
  return profile;
}

bool IsRgbToCmykLink(cmsHPROFILE profile) {
  return cmsGetDeviceClass(profile) == cmsSigLinkClass && cmsGetColorSpace(profile) == cmsSigRgbData &&
         cmsGetPCS(profile) == cmsSigCmykData;
}

// Takes the profiles into the world; false when they do not join.
bool Connect(ColourWorld& world, cmsHPROFILE input, cmsHPROFILE output, cmsUInt32Number intent) {
  world.input = input;
  world.output = output;
  world.intent = intent;
  return world.Joins();
}

int Publish(ColourWorld* world, bool built, DWORD* out) {
  if (!built) {
    delete world;
    return ENG_ERROR_FORMAT;
  }
  *out = Adopt(world);
  return *out ? 0 : ENG_ERROR_NO_MEMORY;
}

// A gray pixel (blue = green = red) on black ink alone.
inline void NeutralOnBlack(const BYTE* bgr, BYTE* cmyk) {
  if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) {
    cmyk[0] = cmyk[1] = cmyk[2] = 0;
    cmyk[3] = static_cast<BYTE>(255 - bgr[0]);
  }
}

}  // namespace

}  // namespace eng

using namespace eng;

extern "C" {

DWORD EngColorNew(void) {
  InstallErrorHandler();
  return Adopt(new (std::nothrow) ColourManager);
}

int EngColorFree(DWORD manager) { return Drop<ColourManager>(manager) ? 0 : ENG_ERROR_ARGUMENT; }

int EngWorldPrepared(DWORD manager, const EngSource* source, const EngFormatDesc* format, DWORD* out) {
  if (!Resolve<ColourManager>(manager) || !IsCmykTarget(format) || !out) return ENG_ERROR_ARGUMENT;
  *out = 0;
  int error = 0;
  cmsHPROFILE link = OpenProfile(source, error);
  if (!link) return error;
  ColourWorld* world = new (std::nothrow) ColourWorld;
  if (!world) {
    cmsCloseProfile(link);
    return ENG_ERROR_NO_MEMORY;
  }
  const bool built = IsRgbToCmykLink(link) ? Connect(*world, nullptr, link, INTENT_PERCEPTUAL)
                                           : (cmsCloseProfile(link), false);
  return Publish(world, built, out);
}

int EngWorldFromProfile(DWORD manager, const EngSource* source, DWORD intent, DWORD preserveBlack,
                        const EngFormatDesc* format, DWORD* out) {
  if (!Resolve<ColourManager>(manager) || !IsCmykTarget(format) || !out || intent > 2) return ENG_ERROR_ARGUMENT;
  *out = 0;
  int error = 0;
  cmsHPROFILE profile = OpenProfile(source, error);
  if (!profile) return error;
  ColourWorld* world = new (std::nothrow) ColourWorld;
  if (!world) {
    cmsCloseProfile(profile);
    return ENG_ERROR_NO_MEMORY;
  }
  world->neutralsOnBlack = preserveBlack == 2;
  bool built = false;
  if (IsRgbToCmykLink(profile)) {
    built = Connect(*world, nullptr, profile, intent);
  } else if (cmsGetColorSpace(profile) == cmsSigCmykData && cmsGetDeviceClass(profile) == cmsSigOutputClass) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    built = srgb && Connect(*world, srgb, profile, intent);
    if (!srgb) cmsCloseProfile(profile);
  } else {
    cmsCloseProfile(profile);
  }
  return Publish(world, built, out);
}

int EngWorldFree(DWORD world) { return Drop<ColourWorld>(world) ? 0 : ENG_ERROR_ARGUMENT; }

int EngColorOne(DWORD handle, const DWORD* source, DWORD* result) {
  ColourWorld* world = Resolve<ColourWorld>(handle);
  if (!world || !source || !result) return ENG_ERROR_ARGUMENT;
  if (!world->Ready()) return ENG_ERROR_FORMAT;
  const BYTE bgr[3] = {static_cast<BYTE>(*source & 0xFF), static_cast<BYTE>((*source >> 8) & 0xFF),
                       static_cast<BYTE>((*source >> 16) & 0xFF)};
  BYTE cmyk[4] = {0, 0, 0, 0};
  cmsDoTransform(world->from24, bgr, cmyk, 1);
  if (world->neutralsOnBlack) NeutralOnBlack(bgr, cmyk);
  *result = cmyk[0] | (cmyk[1] << 8) | (cmyk[2] << 16) | (static_cast<DWORD>(cmyk[3]) << 24);
  return 0;
}

int EngColorImage(DWORD handle, const EngImage* source, EngImage* target) {
  ColourWorld* world = Resolve<ColourWorld>(handle);
  if (!world || !source || !target) return ENG_ERROR_ARGUMENT;
  if (!world->Ready()) return ENG_ERROR_FORMAT;
  const DWORD bits = source->bitsPerPixel;
  if ((bits != 24 && bits != 32) || !ValidImage(source, bits) || !ValidImage(target, 32) ||
      target->width < source->width || target->height < source->height)
    return ENG_ERROR_ARGUMENT;
  const int bytes = static_cast<int>(bits / 8);
  cmsHTRANSFORM transform = bits == 24 ? world->from24 : world->from32;
  for (LONG y = 0; y < source->height; ++y) {
    const BYTE* in = source->pixels + static_cast<size_t>(y) * source->stride;
    BYTE* out = target->pixels + static_cast<size_t>(y) * target->stride;
    cmsDoTransform(transform, in, out, static_cast<cmsUInt32Number>(source->width));
    if (world->neutralsOnBlack)
      for (LONG x = 0; x < source->width; ++x) NeutralOnBlack(in + x * bytes, out + x * 4);
  }
  return 0;
}

}  // extern "C"
