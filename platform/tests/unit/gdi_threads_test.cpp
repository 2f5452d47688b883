// Memory device contexts drawn from several threads at once, each thread
// on contexts of its own (as the image engine draws the strips of a page):
// every thread's pixels equal the same drawing made on one thread, the
// shared font cache and handle table stay whole, and a bitmap is still
// selected into one context at a time.
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gdi_host_support.h"

using namespace mfp::test;

namespace {

class GdiThreadsTest : public RootFixture {};

constexpr int kWidth = 480, kHeight = 160;

struct Drawing {
  const char* name;
  std::function<void(HDC, int variant)> draw;
};

// Text in the faces, sizes, weights and angles a page mixes, with fonts
// made and deleted per run as the engine's strips do.
void Text(HDC dc, int variant) {
  static const char* const kFaces[] = {"Arial", "Times New Roman", "Courier New"};
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < 6; ++i) {
    const int size = -(14 + 5 * ((i + variant) % 4));
    const int angle = (i % 3 == 2) ? 900 : (i % 3) * 150;
    HFONT font = CreateFontA(size, 0, angle, angle, (i & 1) ? FW_BOLD : FW_NORMAL, i == 3, 0, 0, 0, 0, 0, 0, 0,
                             kFaces[(i + variant) % 3]);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(40 * i, 0, 255 - 40 * i));
    const std::string text = "Strip " + std::to_string(variant) + " glyphs 0123 Wxyz";
    TextOutA(dc, 10 + 70 * i, 20 + 20 * (i % 5), text.c_str(), int(text.size()));
    for (int c = 0; c < 12; ++c) {
      const char code = char('A' + (c * 7 + i) % 26);
      TextOutA(dc, 12 + 36 * c, 140 - 4 * i, &code, 1);
    }
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

// Shapes through a clip region, a pattern brush, a transfer from another
// context of the thread and the saved state.
void Shapes(HDC dc, int variant) {
  const int saved = SaveDC(dc);
  const POINT corners[] = {{20, 10}, {300, 30}, {280, 150}, {40, 130}};
  HRGN clip = CreatePolygonRgn(corners, 4, ALTERNATE);
  HRGN hole = CreateRectRgn(100, 60, 140, 90);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  DeleteObject(hole);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(200, 30, 30));
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0));
  SelectObject(dc, pen);
  SelectObject(dc, hatch);
  Rectangle(dc, 10 + variant, 5, 260, 120);
  Ellipse(dc, 120, 30, 330, 150);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(hatch);

  HDC source = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 48);
  HGDIOBJ old = SelectObject(source, bitmap);
  PatBlt(source, 0, 0, 64, 48, WHITENESS);
  SelectObject(source, GetStockObject(BLACK_BRUSH));
  Ellipse(source, 4, 4, 60, 44);
  StretchBlt(dc, 340, 20, 128, 96, source, 0, 0, 64, 48, SRCAND);
  SelectObject(source, old);
  DeleteObject(bitmap);
  DeleteDC(source);
}

// A context over a 24-bit section of its own, white; the pixels after
// `draw`.
std::vector<uint8_t> DrawOnce(const std::function<void(HDC)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dc || !section || !bits) return {};
  HGDIOBJ old = SelectObject(dc, section);
  const size_t size = size_t((kWidth * 3 + 3) / 4 * 4) * kHeight;
  std::memset(bits, 0xFF, size);
  draw(dc);
  std::vector<uint8_t> pixels(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + size);
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
  return pixels;
}

TEST_F(GdiThreadsTest, ThreadsDrawingOnContextsOfTheirOwnAgreeWithOneThread) {
  constexpr int kThreads = 8, kRounds = 6, kVariants = 4;
  const Drawing kinds[] = {{"text", Text},
                           {"shapes", Shapes},
                           {"both", [](HDC dc, int v) { Shapes(dc, v), Text(dc, v + 1); }}};
  for (const Drawing& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // The drawings made on this thread alone first.
    std::vector<std::vector<uint8_t>> expected;
    for (int v = 0; v < kVariants; ++v) {
      expected.push_back(DrawOnce([&](HDC dc) { kind.draw(dc, v); }));
      ASSERT_FALSE(expected.back().empty());
    }
    std::atomic<int> differing{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int r = 0; r < kRounds; ++r) {
          const int v = (t + r) % kVariants;
          const std::vector<uint8_t> pixels = DrawOnce([&](HDC dc) { kind.draw(dc, v); });
          if (pixels.empty()) ++failed;
          else if (pixels != expected[size_t(v)]) ++differing;
        }
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(differing.load(), 0) << "of " << kThreads * kRounds << " drawings";
  }
}

TEST_F(GdiThreadsTest, ABitmapIsSelectedIntoOneContextWhateverTheThreads) {
  constexpr int kThreads = 8;
  for (int round = 0; round < 20; ++round) {
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // Each context holds a bitmap of its own first, which a selection
    // that succeeds answers.
    std::vector<HDC> dcs(kThreads);
    std::vector<HBITMAP> own(kThreads);
    for (int t = 0; t < kThreads; ++t) {
      dcs[size_t(t)] = CreateCompatibleDC(nullptr);
      own[size_t(t)] = CreateBitmap(8, 8, 1, 1, nullptr);
      SelectObject(dcs[size_t(t)], own[size_t(t)]);
    }
    std::atomic<int> selected{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        if (SelectObject(dcs[size_t(t)], bitmap) == own[size_t(t)]) ++selected;
      });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(selected.load(), 1) << "round " << round;
    for (HDC dc : dcs) DeleteDC(dc);
    for (HBITMAP b : own) DeleteObject(b);
    // With every context gone the bitmap is free again.
    HDC again = CreateCompatibleDC(nullptr);
    HBITMAP first = CreateBitmap(8, 8, 1, 1, nullptr);
    SelectObject(again, first);
    EXPECT_EQ(SelectObject(again, bitmap), first);
    DeleteDC(again);
    DeleteObject(first);
    DeleteObject(bitmap);
  }
}

}  // namespace
