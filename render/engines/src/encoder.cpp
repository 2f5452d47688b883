// Band encoders: each band of a plane becomes one JBIG1 bi-level image
// entity (its 20-byte header first), written into blocks that the owner
// hands out through its block callback.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

extern "C" {
#include <jbig.h>
#include <jbig85.h>
}

#include "engine_objects.h"
#include "engine_profile.h"

namespace eng {

namespace {

constexpr DWORD kMaxWidth = 1u << 17;
constexpr DWORD kMaxHeight = 1u << 18;

struct Encoder {
  DWORD maxWidth = 0;
  EngBlockCallback callback = nullptr;
  void* context = nullptr;
  Coding coding = Coding::kT82;

  bool inBand = false;
  bool failed = false;
  DWORD width = 0, height = 0, stripeRows = 0, rowBytes = 0, rowsGiven = 0;
  // T.82: the whole band, coded at band end. Kept from band to band; every
  // row is written before it is coded, so it needs no clearing.
  std::unique_ptr<BYTE[]> image;
  size_t imageSize = 0;
  std::vector<BYTE> lines;  // T.85: the last three rows
  jbg85_enc_state t85{};

  // The piece handed out by the owner and how much of it is filled.
  BYTE* block = nullptr;
  DWORD room = 0;
  DWORD filled = 0;

  // Hands the filled piece back and takes the next one.
  bool NextBlock() {
    BYTE* start = block;
    DWORD size = filled;
    block = nullptr;
    room = filled = 0;
    if (callback(context, &start, &size) != 0 || !start || size == 0) return false;
    block = start;
    room = size;
    return true;
  }

  void Put(const BYTE* data, size_t length) {
    while (length && !failed) {
      if (filled == room && !NextBlock()) {
        failed = true;
        return;
      }
      const size_t n = std::min<size_t>(length, room - filled);
      std::memcpy(block + filled, data, n);
      filled += static_cast<DWORD>(n);
      data += n;
      length -= n;
    }
  }

  static void DataOut(unsigned char* start, size_t length, void* self) {
    static_cast<Encoder*>(self)->Put(start, length);
  }

  BYTE* Line(DWORD y) { return &lines[static_cast<size_t>(y % 3) * rowBytes]; }

  // T.85 codes each row as it comes, with the two rows above it.
  void CodeRow(DWORD y) {
    jbg85_enc_lineout(&t85, Line(y), y >= 1 ? Line(y - 1) : nullptr, y >= 2 ? Line(y - 2) : nullptr);
  }

  void AddRow(const BYTE* row, DWORD stride) {
    BYTE* target = coding == Coding::kT82 ? image.get() + static_cast<size_t>(rowsGiven) * rowBytes : Line(rowsGiven);
    const DWORD take = row ? std::min(stride, rowBytes) : 0;
    if (take) std::memcpy(target, row, take);
    std::memset(target + take, 0, rowBytes - take);
    // Pixels right of the band's width stay blank.
    if (take && (width & 7)) target[rowBytes - 1] &= static_cast<BYTE>(0xFF00 >> (width & 7));
    if (coding == Coding::kT85) CodeRow(rowsGiven);
    ++rowsGiven;
  }

  void Reset() {
    if (inBand && coding == Coding::kT85 && rowsGiven < height) jbg85_enc_abort(&t85);
    inBand = false;
    block = nullptr;
    room = filled = 0;
  }
};

}  // namespace

}  // namespace eng

using namespace eng;

extern "C" {

DWORD EngEncoderNew(DWORD width, DWORD reserved, EngBlockCallback callback, void* context) {
  if (width == 0 || width > kMaxWidth || !callback) return 0;
  Encoder* encoder = new (std::nothrow) Encoder;
  if (!encoder) return 0;
  encoder->maxWidth = width;
  encoder->callback = callback;
  encoder->context = context;
  encoder->coding = ThisEngine().coding;
  return Adopt(encoder);
}

int EngEncoderFree(DWORD handle) {
  Encoder* encoder = Resolve<Encoder>(handle);
  if (!encoder) return ENG_ERROR_ARGUMENT;
  encoder->Reset();
  return Drop<Encoder>(handle) ? 0 : ENG_ERROR_ARGUMENT;
}

int EngEncoderBegin(DWORD handle, const DWORD* size, DWORD stripeRows) {
  Encoder* encoder = Resolve<Encoder>(handle);
  if (!encoder || !size) return ENG_ERROR_ARGUMENT;
  encoder->Reset();
  const DWORD width = size[0], height = size[1];
  if (width == 0 || width > encoder->maxWidth || height == 0 || height > kMaxHeight) return ENG_ERROR_ARGUMENT;
  encoder->width = width;
  encoder->height = height;
  encoder->stripeRows = stripeRows ? std::min(stripeRows, height) : height;
  encoder->rowBytes = (width + 7) / 8;
  encoder->rowsGiven = 0;
  encoder->failed = false;
  try {
    if (encoder->coding == Coding::kT82) {
      const size_t bytes = static_cast<size_t>(encoder->rowBytes) * height;
      if (bytes > encoder->imageSize) {
        encoder->image.reset();
        encoder->imageSize = 0;
        encoder->image.reset(new BYTE[bytes]);
        encoder->imageSize = bytes;
      }
    } else {
      encoder->lines.assign(static_cast<size_t>(encoder->rowBytes) * 3, 0);
      jbg85_enc_init(&encoder->t85, width, height, &Encoder::DataOut, encoder);
      jbg85_enc_options(&encoder->t85, JBG_TPBON, encoder->stripeRows, 0);
    }
  } catch (const std::bad_alloc&) {
    return ENG_ERROR_NO_MEMORY;
  }
  encoder->inBand = true;
  return 0;
}

int EngEncoderRows(DWORD handle, const BYTE* rows, DWORD stride, DWORD count) {
  Encoder* encoder = Resolve<Encoder>(handle);
  if (!encoder || !encoder->inBand) return ENG_ERROR_ARGUMENT;
  if (count > encoder->height - encoder->rowsGiven) return ENG_ERROR_ARGUMENT;
  if (rows && stride == 0 && count > 1) return ENG_ERROR_ARGUMENT;
  for (DWORD i = 0; i < count && !encoder->failed; ++i)
    encoder->AddRow(rows ? rows + static_cast<size_t>(i) * stride : nullptr, stride);
  return encoder->failed ? ENG_ERROR_ENCODE : 0;
}

int EngEncoderEnd(DWORD handle) {
  Encoder* encoder = Resolve<Encoder>(handle);
  if (!encoder || !encoder->inBand) return ENG_ERROR_ARGUMENT;
  // Rows never given are blank.
  while (encoder->rowsGiven < encoder->height && !encoder->failed) encoder->AddRow(nullptr, 0);
  if (encoder->coding == Coding::kT82 && !encoder->failed) {
    unsigned char* plane = encoder->image.get();
    jbg_enc_state state;
    jbg_enc_init(&state, encoder->width, encoder->height, 1, &plane, &Encoder::DataOut, encoder);
    jbg_enc_layers(&state, 0);
    jbg_enc_options(&state, JBG_ILEAVE | JBG_SMID, JBG_TPBON | JBG_TPDON | JBG_DPON, encoder->stripeRows, 8, 0);
    jbg_enc_out(&state);
    jbg_enc_free(&state);
  }
  bool ok = !encoder->failed;
  // The last piece goes back to the owner; what it hands out now is not used.
  if (ok && encoder->block) {
    BYTE* start = encoder->block;
    DWORD size = encoder->filled;
    if (encoder->callback(encoder->context, &start, &size) != 0) ok = false;
  }
  encoder->inBand = false;
  encoder->Reset();
  return ok ? 0 : ENG_ERROR_ENCODE;
}

}  // extern "C"
