// PNM and PNG writers.
#include "image_output.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

// Turns rows of pixels into a PNM or PNG stream on a file the caller has opened. MakeImageWriter
// picks the writer, its constructor puts out the header, then come one Row call per image line and
// one Finish call. Each writer keeps a success flag, and once that is false, later calls write
// nothing and answer false. The writers flush the file but leave closing it to the caller.
size_t RowBytes(PixelKind kind, uint32_t width) {
  return kind == PixelKind::kColor ? 3 * static_cast<size_t>(width)
         : kind == PixelKind::kGray ? width
                                    : (width + 7) / 8;
}

class PnmWriter : public ImageWriter {
 public:
  PnmWriter(FILE* out, uint32_t width, uint32_t height, PixelKind kind)
      : out_(out), kind_(kind), bytes_(RowBytes(kind, width)), row_(bytes_) {
    const char* magic = kind == PixelKind::kColor ? "P6" : kind == PixelKind::kGray ? "P5" : "P4";
    if (kind == PixelKind::kBlackWhite)
      ok_ = std::fprintf(out, "%s\n%u %u\n", magic, width, height) > 0;
    else
      ok_ = std::fprintf(out, "%s\n%u %u\n255\n", magic, width, height) > 0;
  }
  bool Row(const uint8_t* row) override {
    const uint8_t* data = row;
    // The row belongs to the caller and is const, so the inverted bits go into row_: 0xF0, four
    // white pixels and then four black, is written as 0x0F.
    if (kind_ == PixelKind::kBlackWhite) {
      // PBM: 1 is black.
      for (size_t i = 0; i < bytes_; ++i) row_[i] = static_cast<uint8_t>(~row[i]);
      data = row_.data();
    }
    ok_ = ok_ && std::fwrite(data, 1, bytes_, out_) == bytes_;
    return ok_;
  }
  bool Finish() override { return ok_ && std::fflush(out_) == 0; }

 private:
  FILE* out_;
  PixelKind kind_;
  size_t bytes_;
  std::vector<uint8_t> row_;
  bool ok_ = true;
};

class PngWriter : public ImageWriter {
 public:
  PngWriter(FILE* out, uint32_t width, uint32_t height, PixelKind kind, int dpi) : out_(out) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    // ok_ is still false on this and the next early return, so Row and Finish refuse to work on a
    // half-built writer.
    if (!info_) return;
    if (setjmp(png_jmpbuf(png_))) return;
    png_init_io(png_, out);
    const int type = kind == PixelKind::kColor ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png_, info_, width, height, kind == PixelKind::kBlackWhite ? 1 : 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Dots per inch to dots per metre in whole numbers: 300 * 10000 / 254 gives 11811.
    const png_uint_32 perMetre = static_cast<png_uint_32>(dpi * 10000 / 254);
    png_set_pHYs(png_, info_, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_write_info(png_, info_);
    ok_ = true;
  }
  ~PngWriter() override {
    if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
  }
  bool Row(const uint8_t* row) override {
    if (!ok_) return false;
    // The jump point must be set again in each method, since the one from an earlier call belongs
    // to a stack frame that has returned.
    if (setjmp(png_jmpbuf(png_))) return ok_ = false;
    png_write_row(png_, const_cast<png_bytep>(row));
    return true;
  }
  bool Finish() override {
    if (!ok_) return false;
    if (setjmp(png_jmpbuf(png_))) return ok_ = false;
    png_write_end(png_, info_);
    return std::fflush(out_) == 0;
  }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "mfp-scanimage: png: %s\n", message);
    // libpng does not allow an error handler to return, so control goes back to the latest setjmp,
    // which then answers 1.
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  FILE* out_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::unique_ptr<ImageWriter> MakeImageWriter(const std::string& format, FILE* out, uint32_t width, uint32_t height,
                                             PixelKind kind, int dpi) {
  if (format == "pnm") return std::make_unique<PnmWriter>(out, width, height, kind);
  if (format == "png") return std::make_unique<PngWriter>(out, width, height, kind, dpi);
  return nullptr;
}
