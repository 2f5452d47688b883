// Images the scans leave, decoded by programs of their own (netpbm's
// tifftopnm and bmptopnm, libtiff's tiffinfo) and compared with the image
// the simulated scanner generates.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/scansim.h"

extern char** environ;

namespace mfp::test {

// Runs a program found on PATH with its standard output into `outFile`
// (standard error dropped); the exit status, -1 when it did not run.
inline int RunProgram(const std::vector<std::string>& args, const std::string& outFile) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A decoded netpbm image: samples per pixel 3 (P6), 1 (P5) or 1 (P4, where
// 1 is black).
struct Pnm {
  int width = 0, height = 0, channels = 0;
  bool bitmap = false;
  std::vector<uint8_t> samples;  // row by row, channels per pixel
  uint8_t At(int x, int y, int c = 0) const { return samples[(static_cast<size_t>(y) * width + x) * channels + c]; }
};

inline bool ParsePnm(const std::string& bytes, Pnm& out) {
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  int maxval = 1;
  if (magic != "P4" && magic != "P5" && magic != "P6") return false;
  in >> out.width >> out.height;
  if (magic != "P4") in >> maxval;
  in.get();
  out.bitmap = magic == "P4";
  out.channels = magic == "P6" ? 3 : 1;
  const size_t pixels = static_cast<size_t>(out.width) * out.height;
  out.samples.assign(pixels * out.channels, 0);
  const std::string rest = bytes.substr(static_cast<size_t>(in.tellg()));
  if (out.bitmap) {
    const size_t rowBytes = (out.width + 7) / 8;
    if (rest.size() < rowBytes * out.height) return false;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.samples[static_cast<size_t>(y) * out.width + x] =
            (static_cast<uint8_t>(rest[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
    return true;
  }
  if (maxval != 255 || rest.size() < out.samples.size()) return false;
  std::memcpy(out.samples.data(), rest.data(), out.samples.size());
  return true;
}

// Decodes a TIFF or BMP file with netpbm into `out`.
inline bool DecodeWithNetpbm(const std::string& tool, const std::string& file, Pnm& out) {
  const std::string pnm = file + ".pnm";
  return RunProgram({tool, file}, pnm) == 0 && ParsePnm(ReadFileBytes(pnm), out);
}

// The simulator's image after a lookup table on every sample: what a scan
// of the mode should deliver. `kind` 3 colour, 2 gray, 0 B/W (1 black).
inline int ExpectedSample(int kind, int x, int y, int c, const uint8_t* table = nullptr) {
  if (kind == 0) return mfp::usb::SimulatedBlack(0, x, y) ? 1 : 0;
  const uint8_t v = kind == 3 ? mfp::usb::SimulatedColorSample(c, x, y) : mfp::usb::SimulatedGraySample(x, y);
  return table ? table[v] : v;
}

// The first place where `image` differs from the expected scan, or "".
inline std::string CompareWithScan(const Pnm& image, int kind, int width, int height, const uint8_t* table = nullptr) {
  const int channels = kind == 3 ? 3 : 1;
  if (image.width != width || image.height != height || image.channels != channels || image.bitmap != (kind == 0))
    return "decoded " + std::to_string(image.width) + "x" + std::to_string(image.height) + "x" +
           std::to_string(image.channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        if (image.At(x, y, c) != ExpectedSample(kind, x, y, c, table))
          return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) + ": " +
                 std::to_string(image.At(x, y, c)) + " not " + std::to_string(ExpectedSample(kind, x, y, c, table));
  return "";
}

}  // namespace mfp::test
