// What the whole-chain tests share: the built programs run with their
// output kept in the root (mfp-printer sets a printer up, mfp-lp prints),
// and a page picture that mfp-lp --preview wrote, read back with libpng for
// pixel probes.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core_test_support.h"

namespace pagetest {

// Runs the built program with `args`; its output goes to <root>/<program>.out.
inline int RunProgram(const std::string& root, const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), std::string(MFP_BUILD_DIR_PATH) + "/bin/" + program);
  return coretest::RunToFile(args, root + "/" + program + ".out");
}
inline std::string ProgramOutput(const std::string& root, const std::string& program) {
  return coretest::ReadFileText(root + "/" + program + ".out");
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
  // Whether the pixel is paper (every channel above 200).
  bool Paper(int x, int y) const {
    const uint8_t* p = At(x, y);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
};

inline bool ReadPng(const std::string& path, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out->width = int(image.width);
  out->height = int(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace pagetest
