// The system's icons, drawn by the platform: 32 x 32 pictures of a round
// red stop with a white cross (IDI_HAND), round blue signs with a white
// "?" (IDI_QUESTION) or "i" (IDI_ASTERISK), a yellow warning triangle with
// a black "!" (IDI_EXCLAMATION), and a small window (IDI_APPLICATION).
#include <cmath>
#include <cstdlib>

#include "icon_table.h"

namespace mfp::user {
namespace {

constexpr int kSide = 32;
constexpr uint32_t kRed = 0xD00000, kBlue = 0x0040C0, kYellow = 0xF8E000, kWhite = 0xFFFFFF, kBlack = 0x000000,
                   kNavy = 0x000080;

// The signs' marks, 5 x 9 cells, each cell drawn 2 x 2 pixels.
constexpr const char* kQuestion[9] = {".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#..", "..#.."};
constexpr const char* kInformation[9] = {"..#..", "..#..", ".....", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
constexpr const char* kExclamation[9] = {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "..#.."};

struct Canvas {
  IconPicture& p;
  void Put(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    p.colour[static_cast<size_t>(y) * kSide + x] = rgb;
    p.mask[static_cast<size_t>(y) * kSide + x] = 0;
  }
  void Disc(uint32_t rgb) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double dx = x - 15.5, dy = y - 15.5;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d <= 14.5) Put(x, y, d > 13.5 ? kBlack : rgb);
      }
  }
  void Mark(const char* const rows[9], int left, int top, uint32_t rgb) {
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 5; ++c)
        if (rows[r][c] == '#')
          for (int k = 0; k < 4; ++k) Put(left + c * 2 + k % 2, top + r * 2 + k / 2, rgb);
  }
};

}  // namespace

bool SystemIconPicture(uintptr_t id, IconPicture* out) {
  IconPicture p;
  p.width = p.height = kSide;
  p.colour.assign(kSide * kSide, 0);
  p.mask.assign(kSide * kSide, 1);
  Canvas c{p};
  switch (id) {
    case 32513:  // IDI_HAND
      c.Disc(kRed);
      for (int i = 9; i <= 22; ++i)
        for (int w = -1; w <= 1; ++w) {
          c.Put(i + w, i, kWhite);
          c.Put(31 - i + w, i, kWhite);
        }
      break;
    case 32514:  // IDI_QUESTION
      c.Disc(kBlue);
      c.Mark(kQuestion, 11, 7, kWhite);
      break;
    case 32516:  // IDI_ASTERISK
      c.Disc(kBlue);
      c.Mark(kInformation, 11, 7, kWhite);
      break;
    case 32515:  // IDI_EXCLAMATION: a triangle, point up
      for (int y = 2; y < 30; ++y) {
        const int half = (y - 2) / 2 + 1;
        for (int x = 16 - half; x < 16 + half; ++x)
          c.Put(x, y, (y == 29 || x == 16 - half || x == 15 + half) ? kBlack : kYellow);
      }
      c.Mark(kExclamation, 11, 10, kBlack);
      break;
    case 32512:  // IDI_APPLICATION
      for (int y = 4; y < 28; ++y)
        for (int x = 2; x < 30; ++x) {
          const bool edge = x == 2 || x == 29 || y == 4 || y == 27;
          c.Put(x, y, edge ? kBlack : y < 9 ? kNavy : kWhite);
        }
      break;
    default:
      return false;
  }
  *out = std::move(p);
  return true;
}

}  // namespace mfp::user
