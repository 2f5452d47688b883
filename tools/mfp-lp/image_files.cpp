// Reading the image files mfp-lp prints.
#include "image_files.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mfplp {
namespace {

// Turns the bytes of a PNG, BMP, netpbm or TIFF file into an Image, held either as RGB on white
// or, for the black and white forms handled apart, as one bit a pixel with 1 for black.
// ImageKindOf picks the format from the leading bytes, and ReadImage calls its reader and empties
// the image when that reader fails. Every reader passes its dimensions through this check before
// it allocates pixels. libpng and libtiff read from the string in memory through callbacks that
// share a small input struct.
bool SizeAllowed(long long width, long long height, std::string* error) {
  if (width <= 0 || height <= 0) {
    *error = "the image is empty";
    return false;
  }
  // The sides are tested first, so the product is formed only from sides within the limit. Callers
  // can pass sides up to 4294967295, whose product would overflow long long.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    *error = "the image of " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels is too large (at most " + std::to_string(kMaxImageSide) + " pixels a side)";
    return false;
  }
  return true;
}

void Allocate(Image* image, int width, int height) {
  image->width = width;
  image->height = height;
  // The cast comes first so that the whole product is computed in size_t.
  image->rgb.assign(static_cast<size_t>(width) * height * 3, 255);
}

// White, at one bit a pixel.
void AllocateBits(Image* image, int width, int height) {
  image->width = width;
  image->height = height;
  // Zero is white here, where Allocate uses 255.
  image->bits.assign(image->rowBytes() * height, 0);
}

// Row `y` of a one-bit image from `in` (rowBytes() bytes, 1 black unless
// `invert`), the bits past the width cleared.
void PutBitRow(Image* image, int y, const uint8_t* in, bool invert) {
  const size_t n = image->rowBytes();
  uint8_t* out = image->bits.data() + static_cast<size_t>(y) * n;
  if (invert)
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(~in[i]);
  else
    std::memcpy(out, in, n);
  // For width 10 the shift is 2: 0xFF00 >> 2 is 0x3FC0, whose low byte 0xC0 keeps the top two
  // bits. Without this, inverted padding would turn black. A width divisible by 8 has to skip it,
  // as a shift of 0 gives the mask 0x00 and would wipe eight real pixels.
  if (image->width % 8) out[n - 1] &= static_cast<uint8_t>(0xFF00 >> (image->width % 8));
}

// ---- PNG ----------------------------------------------------------------

// What the reader shares with libpng. The rows live here too, made before
// the reader's setjmp: libpng's errors longjmp past the reading, which must
// leave nothing behind to destroy.
struct PngInput {
  const std::string* bytes;
  // Never past the end, because PngRead moves it only after checking the size.
  size_t at = 0;
  // Filled by PngError before it jumps, and read after setjmp returns the second time.
  std::string message;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
};

void PngRead(png_structp png, png_bytep out, png_size_t size) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when enough bytes are left. Subtracting
  // keeps the comparison from overflowing.
  if (size > in->bytes->size() - in->at) png_error(png, "the file ends early");
  std::memcpy(out, in->bytes->data() + in->at, size);
  in->at += size;
}

// libpng requires that an error handler does not return. The text is copied into the PngInput
// first, then control goes back to the setjmp in ReadPng.
void PngError(png_structp png, png_const_charp message) {
  static_cast<PngInput*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

// Keeps libpng from printing its warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Does no bounds check. ReadPng asks for 24 bytes first, because the height takes bytes 20 to 23
// of the file.
uint32_t Be32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint8_t>(b[at + 1]) << 16 |
         static_cast<uint8_t>(b[at + 2]) << 8 | static_cast<uint8_t>(b[at + 3]);
}

bool ReadPng(const std::string& bytes, Image* image, std::string* error) {
  // The size is judged from the header chunk itself, before libpng reads
  // on to the data.
  if (bytes.size() >= 24 && bytes.compare(12, 4, "IHDR") == 0 && !SizeAllowed(Be32(bytes, 16), Be32(bytes, 20), error))
    return false;
  PngInput in{&bytes, 0, {}, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Covers both failures: `png` itself is null, or only `info` could not be made.
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "no memory for the PNG reader";
    return false;
  }
  // Gives 0 at first; an error in a later libpng call arrives here again with 1. `png` and `info`
  // are not assigned between this line and the end of reading, so they still hold their values
  // after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "the PNG file cannot be read: " + in.message;
    return false;
  }
  png_set_read_fn(png, &in, PngRead);
  // The header's size is judged before libpng allocates anything for rows.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // Needed again, because the check at the top runs only when "IHDR" is found at byte 12.
  if (!SizeAllowed(width, height, error)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, nullptr, nullptr, &depth, &colourType, &interlace, nullptr, nullptr);
  // A file with a tRNS chunk has a transparent level and takes the RGBA way, where it is set on
  // white.
  if (depth == 1 && colourType == PNG_COLOR_TYPE_GRAY && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    // Black and white: its rows as they are (0 black), a bit a pixel.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    if (png_get_rowbytes(png, info) != rowBytes) {
      png_destroy_read_struct(&png, &info, nullptr);
      *error = "the PNG file has a form this reader does not take";
      return false;
    }
    // Borrows the RGBA buffer for packed rows, since buffers in use while libpng can jump have to
    // live in `in`.
    std::vector<uint8_t>& packed = in.rgba;
    packed.assign(rowBytes * height, 0);
    in.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) in.rows[y] = packed.data() + static_cast<size_t>(y) * rowBytes;
    png_read_image(png, in.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    AllocateBits(image, static_cast<int>(width), static_cast<int>(height));
    // PNG has 0 for black and Image has 1, so the rows are inverted.
    for (png_uint_32 y = 0; y < height; ++y) PutBitRow(image, static_cast<int>(y), in.rows[y], true);
    return true;
  }
  // Together these calls bring every form to four bytes a pixel: palettes and low depths are
  // expanded, 16-bit samples cut to 8, grey spread over three channels, and an opaque alpha added
  // where there is none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Has to follow the transformations and come before png_get_rowbytes, which then reports the
  // size of the converted rows.
  png_read_update_info(png, info);
  // The row pointers below are spaced width * 4 bytes apart, so any other row size would make
  // libpng write across them.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "the PNG file has a form this reader does not take";
    return false;
  }
  // Read whole (interlaced images need every pass), then set on white.
  std::vector<uint8_t>& rgba = in.rgba;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  in.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) in.rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, in.rows.data());
  // libpng is finished with before Allocate runs, so no jump can pass over that work.
  png_destroy_read_struct(&png, &info, nullptr);
  Allocate(image, static_cast<int>(width), static_cast<int>(height));
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    // Blends with white and rounds: black at alpha 128 gives (255 * 127 + 127) / 255 = 127, and
    // alpha 255 leaves the colour unchanged.
    const unsigned alpha = rgba[i * 4 + 3];
    for (int k = 0; k < 3; ++k)
      image->rgb[i * 3 + k] = static_cast<uint8_t>((rgba[i * 4 + k] * alpha + 255 * (255 - alpha) + 127) / 255);
  }
  return true;
}

// ---- BMP ----------------------------------------------------------------

uint32_t Le32(const std::string& b, size_t at) {
  // The top byte is widened to unsigned before its shift, as 0x80 or more moved up by 24 does not
  // fit a signed int.
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                               static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

bool ReadBmp(const std::string& b, Image* image, std::string* error) {
  auto bad = [&](const char* why) {
    *error = std::string("the BMP file ") + why;
    return false;
  };
  // 14 bytes of file header and 40 of the smallest info header taken, which covers every fixed
  // offset read below.
  if (b.size() < 54) return bad("ends early");
  const uint32_t dataOffset = Le32(b, 10), headerSize = Le32(b, 14);
  if (headerSize < 40 || headerSize > b.size() - 14) return bad("has a header this reader does not take");
  const long long width = static_cast<int32_t>(Le32(b, 18));
  // The height is signed, and a negative one means the top row is stored first. Held as long long,
  // even -2147483648 can be negated.
  const long long rawHeight = static_cast<int32_t>(Le32(b, 22));
  const uint16_t bits = Le16(b, 28);
  const uint32_t compression = Le32(b, 30), used = Le32(b, 46);
  const bool topDown = rawHeight < 0;
  const long long height = topDown ? -rawHeight : rawHeight;
  if (!SizeAllowed(width, height, error)) return false;
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    return bad("is compressed or of a depth this reader does not take");
  // A count of 0 stands for a full palette, 16 colours at 4 bits. Deeper pixels hold their colour
  // directly.
  const size_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
  const size_t paletteAt = 14 + headerSize;
  if (colours > 256 || paletteAt + colours * 4 > b.size()) return bad("has a palette past its end");
  // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) /
  // 32 = 8 words, so 32 bytes.
  const size_t rowBytes = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  // Settles the bounds for all rows at once, so the loop can index into the file without further
  // checks.
  if (dataOffset > b.size() || rowBytes * height > b.size() - dataOffset) return bad("ends before its last row");
  Allocate(image, static_cast<int>(width), static_cast<int>(height));
  for (long long y = 0; y < height; ++y) {
    // Unless the file is top down, output row 0 comes from the last stored row.
    const uint8_t* row = reinterpret_cast<const uint8_t*>(b.data()) + dataOffset + (topDown ? y : height - 1 - y) * rowBytes;
    uint8_t* out = image->rgb.data() + static_cast<size_t>(y) * width * 3;
    for (long long x = 0; x < width; ++x, out += 3) {
      if (bits >= 24) {
        const uint8_t* p = row + x * (bits / 8);
        // Stored as blue, green, red. At 32 bits the fourth byte is ignored.
        out[0] = p[2], out[1] = p[1], out[2] = p[0];
        continue;
      }
      const size_t bit = static_cast<size_t>(x) * bits;
      // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 starts at bit 4, the shift
      // is 8 - 4 - 4 = 0, and the mask takes the low half of byte 0.
      const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      // Possible when the header declares fewer colours than the depth can number.
      if (index >= colours) return bad("names a colour its palette lacks");
      const size_t entry = paletteAt + index * 4;
      out[0] = static_cast<uint8_t>(b[entry + 2]), out[1] = static_cast<uint8_t>(b[entry + 1]),
      out[2] = static_cast<uint8_t>(b[entry]);
    }
  }
  return true;
}

// ---- PBM, PGM, PPM -------------------------------------------------------

bool ReadPnm(const std::string& b, Image* image, std::string* error) {
  const char kind = b[1];
  size_t at = 2;
  // The next number of the header, past white space and comments.
  auto number = [&](long long* value) {
    for (;;) {
      while (at < b.size() && std::strchr(" \t\r\n", b[at])) ++at;
      if (at < b.size() && b[at] == '#') {
        while (at < b.size() && b[at] != '\n') ++at;
        continue;
      }
      break;
    }
    // Digits are taken only while the value is below 100000000, so it stays under 1000000000 and
    // cannot overflow.
    if (at >= b.size() || b[at] < '0' || b[at] > '9') return false;
    *value = 0;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9' && *value < 100000000) *value = *value * 10 + (b[at++] - '0');
    return true;
  };
  long long width = 0, height = 0, maxval = 1;
  // Kinds 1 and 4 are bitmaps and carry no largest value, so maxval stays 1 for them.
  if (!number(&width) || !number(&height) || ((kind != '1' && kind != '4') && !number(&maxval)))
    return *error = "the netpbm file has a broken header", false;
  if (!SizeAllowed(width, height, error)) return false;
  if (maxval < 1 || maxval > 65535) return *error = "the netpbm file's largest value is not 1 to 65535", false;
  const bool binary = kind >= '4';
  // Exactly one byte is skipped, because a sample may itself have the value of a space or line
  // end.
  if (binary) ++at;  // the one white-space byte before the samples
  const int channels = kind == '3' || kind == '6' ? 3 : 1;
  const int sampleBytes = maxval > 255 ? 2 : 1;
  auto ends = [&] { return *error = "the netpbm file ends before its last pixel", false; };
  // The plain forms have no fixed length per sample, so they are checked as they are read. After
  // the increment above `at` can be one past the size, which is why that is tested before the
  // subtraction.
  if (binary && kind != '4' &&
      (at > b.size() || static_cast<unsigned long long>(width) * height * channels * sampleBytes > b.size() - at))
    return ends();
  if (kind == '4') {
    // The rows as they are: a bit a pixel, 1 black.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    if (at > b.size() || rowBytes * height > b.size() - at) return ends();
    AllocateBits(image, static_cast<int>(width), static_cast<int>(height));
    for (long long y = 0; y < height; ++y)
      PutBitRow(image, static_cast<int>(y), reinterpret_cast<const uint8_t*>(b.data()) + at + y * rowBytes, false);
    return true;
  }
  // Digits may stand without space between them, so they are taken one character at a time and not
  // through `number`.
  if (kind == '1') {
    AllocateBits(image, static_cast<int>(width), static_cast<int>(height));
    const size_t rowBytes = image->rowBytes();
    for (long long y = 0; y < height; ++y)
      for (long long x = 0; x < width; ++x) {
        while (at < b.size() && std::strchr(" \t\r\n", b[at])) ++at;
        if (at >= b.size() || (b[at] != '0' && b[at] != '1')) return ends();
        // Pixel 10 is in byte 1 under the mask 0x80 >> 2 = 0x20.
        if (b[at++] == '1') image->bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    return true;
  }
  Allocate(image, static_cast<int>(width), static_cast<int>(height));
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    uint8_t* out = image->rgb.data() + i * 3;
    for (int k = 0; k < channels; ++k) {
      long long v = 0;
      if (binary) {
        v = static_cast<uint8_t>(b[at++]);
        // Two-byte samples have the high byte first.
        if (sampleBytes == 2) v = v << 8 | static_cast<uint8_t>(b[at++]);
      } else if (!number(&v) || v > maxval) {
        return ends();
      }
      // Scales the file's range to 0 to 255, rounding down: 5 of 15 becomes 5 * 255 / 15 = 85.
      const uint8_t level = static_cast<uint8_t>(v * 255 / maxval);
      if (channels == 3)
        out[k] = level;
      else
        std::memset(out, level, 3);
    }
  }
  return true;
}

// ---- TIFF ---------------------------------------------------------------

struct TiffInput {
  const std::string* bytes;
  // Unlike PngInput's position this may lie past the end, as TiffSeek sets no limit; TiffRead then
  // returns 0 bytes.
  toff_t at = 0;
  std::string message;
};

tmsize_t TiffRead(thandle_t h, void* out, tmsize_t size) {
  auto* in = static_cast<TiffInput*>(h);
  const size_t n = std::min<size_t>(static_cast<size_t>(size), in->at < in->bytes->size() ? in->bytes->size() - in->at : 0);
  std::memcpy(out, in->bytes->data() + in->at, n);
  in->at += n;
  return static_cast<tmsize_t>(n);
}
// The file is opened for reading, but libtiff still needs a write procedure.
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* in = static_cast<TiffInput*>(h);
  const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? in->at : in->bytes->size();
  // toff_t is unsigned, so a negative offset arrives wrapped and the addition wraps it back.
  in->at = base + offset;
  return in->at;
}
// Nothing to close: the bytes belong to the caller of ReadTiff.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffInput*>(h)->bytes->size(); }

// Returning 1 tells libtiff that the message is dealt with, so its global handler stays silent.
int TiffMessage(TIFF*, void* data, const char* module, const char* format, va_list args) {
  auto* in = static_cast<TiffInput*>(data);
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  // Keeps the first error. The ": " makes the message non-empty even when the text is blank, and
  // the readers rely on that, taking a non-empty message as a failure.
  if (in->message.empty()) in->message = std::string(module ? module : "") + ": " + text;
  return 1;
}
int TiffIgnore(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A black and white TIFF in strips (one sample of one bit, the first
// pixel in the top bit): its rows read as they are, a bit a pixel. False
// when the file is of another form (read as RGBA then); true with `error`
// set when it is this form but cannot be read.
bool ReadBilevelTiff(TIFF* tif, uint32_t width, uint32_t height, TiffInput* in, Image* image, std::string* error) {
  uint16_t bits = 0, samples = 0, photometric = 0, fillOrder = FILLORDER_MSB2LSB, planar = PLANARCONFIG_CONTIG;
  if (!TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits) ||
      !TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) ||
      !TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
    return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  uint16_t orientation = ORIENTATION_TOPLEFT;
  // Rows stored in another order go the RGBA way, which turns them.
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if (orientation != ORIENTATION_TOPLEFT) return false;
  if (bits != 1 || samples != 1 || TIFFIsTiled(tif) || fillOrder != FILLORDER_MSB2LSB ||
      (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK))
    return false;
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  // TIFFReadScanline fills a whole scanline into `row`, so the two sizes must agree.
  if (static_cast<size_t>(TIFFScanlineSize(tif)) != rowBytes) return false;
  AllocateBits(image, static_cast<int>(width), static_cast<int>(height));
  std::vector<uint8_t> row(rowBytes);
  // Rows are read in order from the top, which compressed strips need.
  for (uint32_t y = 0; y < height; ++y) {
    // A strip that cannot be read is an error even where libtiff carries on.
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0 || !in->message.empty()) {
      *error = "the TIFF file cannot be read: " + in->message;
      *image = Image{};  // nothing half read is left for a caller
      return true;
    }
    // Image has 1 for black, so files where 0 is black are inverted.
    PutBitRow(image, static_cast<int>(y), row.data(), photometric == PHOTOMETRIC_MINISBLACK);
  }
  // ReadTiff takes an empty `error` as success when this function returns true, so text left from
  // earlier must go.
  error->clear();
  return true;
}

bool ReadTiff(const std::string& bytes, Image* image, std::string* error) {
  TiffInput in{&bytes, 0, {}};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return *error = "no memory for the TIFF reader", false;
  // Set before opening, so that errors raised by the open itself also reach in.message.
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffMessage, &in);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffIgnore, nullptr);
  // The "m" turns off memory mapping, which is why the two mapping procedures can be null.
  TIFF* tif = TIFFClientOpenExt("image", "rm", &in, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, nullptr,
                                nullptr, options);
  TIFFOpenOptionsFree(options);
  if (!tif) return *error = "the TIFF file cannot be read: " + in.message, false;
  // A missing tag leaves its side at 0, and SizeAllowed then refuses the image as empty.
  uint32_t width = 0, height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  if (!SizeAllowed(width, height, error)) {
    TIFFClose(tif);
    return false;
  }
  // True means only that the file was of the bilevel form; whether it could be read is told by
  // `error`.
  if (ReadBilevelTiff(tif, width, height, &in, image, error)) {
    TIFFClose(tif);
    return error->empty();
  }
  std::vector<uint32_t> abgr(static_cast<size_t>(width) * height);
  // The final 1 asks libtiff to stop at the first error, and the orientation puts the top row
  // first.
  const int read = TIFFReadRGBAImageOriented(tif, width, height, abgr.data(), ORIENTATION_TOPLEFT, 1);
  TIFFClose(tif);
  // A strip or tile that cannot be read is an error even where libtiff
  // carries on past it.
  if (!read || !in.message.empty()) return *error = "the TIFF file cannot be read: " + in.message, false;
  Allocate(image, static_cast<int>(width), static_cast<int>(height));
  for (size_t i = 0; i < abgr.size(); ++i) {
    const uint32_t p = abgr[i];
    // Set on white with the same rounding as in ReadPng.
    const unsigned alpha = TIFFGetA(p);
    const unsigned c[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
    for (int k = 0; k < 3; ++k) image->rgb[i * 3 + k] = static_cast<uint8_t>((c[k] * alpha + 255 * (255 - alpha) + 127) / 255);
  }
  return true;
}

}  // namespace

ImageKind ImageKindOf(const std::string& b) {
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return ImageKind::kPng;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return ImageKind::kBmp;
  // The third byte must be white space or a comment sign, so text that starts with a word like
  // "P2P" is not taken for an image.
  if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' && std::strchr(" \t\r\n#", b[2])) return ImageKind::kPnm;
  // The two byte orders of TIFF. The signatures contain a NUL, so they are compared by length and
  // not as C strings.
  if (b.size() >= 4 && (std::memcmp(b.data(), "II*\0", 4) == 0 || std::memcmp(b.data(), "MM\0*", 4) == 0))
    return ImageKind::kTiff;
  return ImageKind::kNone;
}

bool ReadImage(const std::string& bytes, ImageKind kind, Image* image, std::string* error) {
  bool read = false;
  switch (kind) {
    case ImageKind::kPng: read = ReadPng(bytes, image, error); break;
    case ImageKind::kBmp: read = ReadBmp(bytes, image, error); break;
    case ImageKind::kPnm: read = ReadPnm(bytes, image, error); break;
    case ImageKind::kTiff: read = ReadTiff(bytes, image, error); break;
    case ImageKind::kNone: *error = "not an image this reader takes"; break;
  }
  // Nothing of a refused file is kept.
  if (!read) *image = Image();
  return read;
}

}  // namespace mfplp
