// The X windows of the platform's top-level windows: one per visible
// window, covering its client area (the window manager draws the frame and
// caption, and moves, resizes and closes through it), painted with the
// window's picture (win/snapshot.h), so the screen and the PNGs show one
// look from one code path.
#include <X11/Xatom.h>
#include <X11/cursorfont.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "win/display.h"
#include "win/images.h"
#include "win/snapshot.h"
#include "win/strings.h"
#include "x11_display.h"

namespace mfp::x11 {
namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// The client area in screen coordinates.
RECT ClientOnScreen(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  OffsetRect(&r, origin.x, origin.y);
  return r;
}

std::string TitleOf(HWND h) {
  char text[512];
  int n = GetWindowTextA(h, text, sizeof text);
  return std::string(text, static_cast<size_t>(n > 0 ? n : 0));
}

void SetTitle(Connection& c, ::Window w, const std::string& cp1252) {
  std::string utf8 = mfp::Cp1252ToUtf8(cp1252);
  XChangeProperty(c.display, w, c.netWmName, c.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  // WM_NAME in Latin-1 for older window managers (Windows-1252's extra
  // characters are lost there, not in _NET_WM_NAME).
  std::string latin1;
  for (char ch : cp1252) {
    auto b = static_cast<unsigned char>(ch);
    latin1 += (b >= 0x80 && b < 0xA0) ? '?' : ch;
  }
  XStoreName(c.display, w, latin1.c_str());
}

// A fixed size unless the style gives a sizing frame.
void SetSizeHints(Connection& c, ::Window w, HWND h, const RECT& client) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  int width = client.right - client.left, height = client.bottom - client.top;
  hints->flags = PPosition | PSize;
  hints->x = client.left;
  hints->y = client.top;
  hints->width = width;
  hints->height = height;
  if (!(StyleOf(h) & WS_THICKFRAME)) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
  }
  XSetWMNormalHints(c.display, w, hints);
  XFree(hints);
}

bool IsDialogWindow(HWND h) {
  char cls[32] = "";
  GetClassNameA(h, cls, sizeof cls);
  return std::strcmp(cls, "#32770") == 0;
}

void Create(Connection& c, HWND h, Shown& s, const RECT& client) {
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(c.display, c.screen);
  a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                 PointerMotionMask | StructureNotifyMask | FocusChangeMask;
  a.bit_gravity = NorthWestGravity;
  s.xwindow = XCreateWindow(c.display, c.root, client.left, client.top,
                            static_cast<unsigned>(client.right - client.left),
                            static_cast<unsigned>(client.bottom - client.top), 0, c.depth, InputOutput, c.visual,
                            CWBackPixel | CWEventMask | CWBitGravity, &a);
  XSetWMProtocols(c.display, s.xwindow, &c.wmDeleteWindow, 1);
  SetSizeHints(c, s.xwindow, h, client);
  if (IsDialogWindow(h))
    XChangeProperty(c.display, s.xwindow, c.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&c.netWmWindowTypeDialog), 1);
  HWND owner = GetWindow(h, GW_OWNER);
  auto ownerShown = c.shown.find(owner);
  if (owner && ownerShown != c.shown.end()) XSetTransientForHint(c.display, s.xwindow, ownerShown->second.xwindow);
  XClassHint* cls = XAllocClassHint();
  if (cls) {
    cls->res_name = const_cast<char*>("mfphost");
    cls->res_class = const_cast<char*>("Mfphost");
    XSetClassHint(c.display, s.xwindow, cls);
    XFree(cls);
  }
  s.title = TitleOf(h);
  SetTitle(c, s.xwindow, s.title);
  s.placed = client;
  XMapWindow(c.display, s.xwindow);
}

unsigned XCursorFor(HCURSOR cursor) {
  struct Shape {
    LPCSTR id;
    unsigned shape;
  };
  static const Shape kShapes[] = {{IDC_IBEAM, XC_xterm},   {IDC_WAIT, XC_watch},  {IDC_CROSS, XC_crosshair},
                                  {IDC_SIZEALL, XC_fleur}, {IDC_NO, XC_pirate},   {IDC_HAND, XC_hand2}};
  for (const Shape& s : kShapes)
    if (cursor && cursor == LoadCursorA(nullptr, s.id)) return s.shape;
  return XC_left_ptr;
}

// A cursor of a module or file as an X cursor of two colours: its light
// pixels white, its dark ones black, its mask's pixels see-through; 0 for
// a system cursor (no picture) or one X cannot make.
Cursor PictureCursor(Connection& c, HCURSOR cursor) {
  mfp::IconPicture p;
  if (!cursor || !mfp::GetCursorPicture(cursor, &p) || p.width <= 0 || p.height <= 0) return 0;
  const int stride = (p.width + 7) / 8;
  std::vector<char> source(static_cast<size_t>(stride) * p.height, 0), mask(source.size(), 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t i = static_cast<size_t>(y) * p.width + x;
      const uint32_t rgb = p.colour[i];
      const bool light = ((rgb >> 16 & 0xFF) * 30 + (rgb >> 8 & 0xFF) * 59 + (rgb & 0xFF) * 11) >= 12800;
      const size_t byte = static_cast<size_t>(y) * stride + x / 8;
      const char bit = static_cast<char>(1 << (x % 8));  // X bitmaps: least significant bit first
      if (!p.mask[i] || light) mask[byte] |= bit;      // opaque, or an inverting pixel shown white
      if (light) source[byte] |= bit;
    }
  Pixmap src = XCreateBitmapFromData(c.display, c.root, source.data(), static_cast<unsigned>(p.width),
                                     static_cast<unsigned>(p.height));
  Pixmap msk = XCreateBitmapFromData(c.display, c.root, mask.data(), static_cast<unsigned>(p.width),
                                     static_cast<unsigned>(p.height));
  XColor white{}, black{};
  white.red = white.green = white.blue = 0xFFFF;
  white.flags = black.flags = DoRed | DoGreen | DoBlue;
  Cursor made = XCreatePixmapCursor(c.display, src, msk, &white, &black, static_cast<unsigned>(p.hotSpot.x),
                                    static_cast<unsigned>(p.hotSpot.y));
  XFreePixmap(c.display, src);
  XFreePixmap(c.display, msk);
  return made;
}

void ApplyCursor(Connection& c, Shown& s) {
  HCURSOR now = GetCursor();
  if (now == s.cursor) return;
  s.cursor = now;
  Cursor x = PictureCursor(c, now);
  if (!x) x = XCreateFontCursor(c.display, XCursorFor(now));
  XDefineCursor(c.display, s.xwindow, x);
  XFreeCursor(c.display, x);
}

// The lowest set bit of a visual's colour mask and the mask's width.
void MaskShift(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++bits;
  }
}

unsigned long Channel(uint8_t v, int shift, int bits) {
  return bits >= 8 ? static_cast<unsigned long>(v) << (shift + bits - 8)
                   : static_cast<unsigned long>(v >> (8 - bits)) << shift;
}

// The client area's part of the window's picture, put into the X window.
void Paint(Connection& c, HWND h, Shown& s) {
  WindowPicture picture;
  if (!DrawWindowPicture(h, &picture)) return;
  RECT window;
  GetWindowRect(h, &window);
  RECT client = ClientOnScreen(h);
  int ox = client.left - window.left, oy = client.top - window.top;
  int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0 || ox < 0 || oy < 0 || ox + width > picture.width || oy + height > picture.height)
    return;
  XImage* image = XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) return;
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
  if (!image->data) {
    XDestroyImage(image);
    return;
  }
  int rs, rb, gs, gb, bs, bb;
  MaskShift(c.visual->red_mask, rs, rb);
  MaskShift(c.visual->green_mask, gs, gb);
  MaskShift(c.visual->blue_mask, bs, bb);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &picture.rgb[(static_cast<size_t>(y + oy) * picture.width + (x + ox)) * 3];
      XPutPixel(image, x, y, Channel(p[0], rs, rb) | Channel(p[1], gs, gb) | Channel(p[2], bs, bb));
    }
  GC gc = XCreateGC(c.display, s.xwindow, 0, nullptr);
  XPutImage(c.display, s.xwindow, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(c.display, gc);
  XDestroyImage(image);  // frees the pixels too
}

struct ThreadWindows {
  std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND h, LPARAM param) {
  reinterpret_cast<ThreadWindows*>(param)->windows.push_back(h);
  return TRUE;
}

}  // namespace

HWND WindowOf(::Window xwindow) {
  for (auto& [h, s] : Link().shown)
    if (s.xwindow == xwindow) return h;
  return nullptr;
}

bool DropWindow(HWND hwnd) {
  Connection& c = Link();
  auto it = c.shown.find(hwnd);
  if (it == c.shown.end()) return false;
  XDestroyWindow(c.display, it->second.xwindow);
  c.shown.erase(it);
  return true;
}

void ReconcileWindows(DWORD thread) {
  Connection& c = Link();
  ThreadWindows now;
  EnumThreadWindows(thread, Collect, reinterpret_cast<LPARAM>(&now));
  // Windows gone (also those of a thread that ended) or hidden lose their
  // X window.
  for (auto it = c.shown.begin(); it != c.shown.end();) {
    bool keep = IsWindow(it->first) && (it->second.thread != thread || IsWindowVisible(it->first));
    if (!keep) {
      XDestroyWindow(c.display, it->second.xwindow);
      it = c.shown.erase(it);
    } else {
      ++it;
    }
  }
  // Owners first (creation order is front first, so walk back): a dialog
  // can then name its owner's X window as the one it stands in front of.
  for (auto it = now.windows.rbegin(); it != now.windows.rend(); ++it) {
    HWND h = *it;
    if (!IsWindowVisible(h) || (StyleOf(h) & WS_CHILD)) continue;
    RECT client = ClientOnScreen(h);
    if (client.right <= client.left || client.bottom <= client.top) continue;  // X has no empty windows
    auto found = c.shown.find(h);
    if (found == c.shown.end()) {
      Shown& s = c.shown[h];
      s.thread = thread;
      Create(c, h, s, client);
      ApplyCursor(c, s);
      continue;
    }
    Shown& s = found->second;
    if (!EqualRect(&client, &s.placed)) {
      bool resized = client.right - client.left != s.placed.right - s.placed.left ||
                     client.bottom - client.top != s.placed.bottom - s.placed.top;
      if (resized) SetSizeHints(c, s.xwindow, h, client);
      XMoveResizeWindow(c.display, s.xwindow, client.left, client.top,
                        static_cast<unsigned>(client.right - client.left),
                        static_cast<unsigned>(client.bottom - client.top));
      s.placed = client;
      s.dirty = s.dirty || resized;
    }
    std::string title = TitleOf(h);
    if (title != s.title) {
      s.title = title;
      SetTitle(c, s.xwindow, title);
    }
    ApplyCursor(c, s);
  }
}

void PaintWindows(DWORD thread) {
  Connection& c = Link();
  uint64_t changes = mfp::WindowChanges();
  std::vector<Shown*> painted;
  for (auto& [h, s] : c.shown) {
    if (s.thread != thread || (!s.dirty && s.paintedAt == changes)) continue;
    Paint(c, h, s);
    painted.push_back(&s);
  }
  // Painting asks the controls for their state: what it counted is no change.
  changes = mfp::WindowChanges();
  for (Shown* s : painted) {
    s->dirty = false;
    s->paintedAt = changes;
  }
}

}  // namespace mfp::x11
