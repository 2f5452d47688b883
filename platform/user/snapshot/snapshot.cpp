// A window and its children drawn into a 24-bit bitmap of a memory device
// context: the frame and caption, the client area's face, then each visible
// child in creation order, painted by its class (an unknown class shows as
// a sunken box with its name).
#include <cstring>

#include "classic_look.h"
#include "win/dialog.h"
#include "win/paint.h"
#include "win/pngfile.h"
#include "win/snapshot.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// The frame and caption of a top-level window; answers its client area.
RECT PaintFrame(HDC dc, HWND h, const RECT& window, POINT clientOrigin) {
  RECT client;
  GetClientRect(h, &client);
  OffsetRect(&client, clientOrigin.x, clientOrigin.y);
  Fill(dc, window, kFace);
  RECT edge = window;
  if (StyleOf(h) & (WS_DLGFRAME | WS_THICKFRAME | WS_BORDER)) RaisedEdge(dc, edge);
  if ((StyleOf(h) & WS_CAPTION) == WS_CAPTION && client.top > edge.top) {
    RECT caption{edge.left + 1, edge.top + 1, edge.right - 1, client.top - 1};
    Fill(dc, caption, kCaption);
    char title[256];
    GetWindowTextA(h, title, sizeof title);
    HGDIOBJ old = SelectObject(dc, DialogFont(true));
    caption.left += 3;
    Text(dc, caption, title, kLight, 0, true);
    SelectObject(dc, old);
  }
  return client;
}

void PaintChildren(HDC dc, HWND parent, POINT origin);

bool IsDialog(HWND h) {
  char cls[64] = "";
  GetClassNameA(h, cls, sizeof cls);
  return std::strcmp(cls, WC_DIALOG) == 0;
}

// A dialog draws its own content (its WM_PAINT) over its face, under its
// controls.
void PaintOwnContent(HDC dc, HWND h, POINT clientOrigin) {
  if (IsDialog(h)) mfp::PaintWindowInto(h, dc, clientOrigin.x, clientOrigin.y);
}

// A child at its place: a control by its class, a child dialog (a page) as
// a face with its own children.
void PaintChild(HDC dc, HWND child, POINT parentOrigin) {
  // The child's window rectangle in the picture: its screen rectangle
  // moved by where its parent's client area lies in the picture.
  RECT r;
  GetWindowRect(child, &r);
  POINT screenOrigin{0, 0};
  ClientToScreen(GetParent(child), &screenOrigin);
  OffsetRect(&r, parentOrigin.x - screenOrigin.x, parentOrigin.y - screenOrigin.y);
  if (PaintOwnerDrawn(dc, child, r) || PaintControl(dc, child, r)) return;
  char cls[64] = "";
  GetClassNameA(child, cls, sizeof cls);
  if (std::strcmp(cls, WC_DIALOG) == 0) {
    Fill(dc, r, kFace);
  } else {
    RECT in = r;
    SunkenEdge(dc, in);
    Fill(dc, in, kFace);
    Text(dc, in, cls, kShadow, 1, true);
  }
  POINT childOrigin{r.left, r.top};
  POINT client{0, 0};
  ClientToScreen(child, &client);
  RECT wr;
  GetWindowRect(child, &wr);
  childOrigin.x += client.x - wr.left;
  childOrigin.y += client.y - wr.top;
  PaintOwnContent(dc, child, childOrigin);
  PaintChildren(dc, child, childOrigin);
}

// A combo box whose list is open: drawn after its siblings, as its list
// lies over them.
bool DroppedCombo(HWND h) {
  char cls[16] = "";
  GetClassNameA(h, cls, sizeof cls);
  return lstrcmpiA(cls, "ComboBox") == 0 && SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0);
}

void PaintChildren(HDC dc, HWND parent, POINT origin) {
  HWND dropped = nullptr;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!(StyleOf(h) & WS_VISIBLE)) continue;
    if (!dropped && DroppedCombo(h)) dropped = h;
    else PaintChild(dc, h, origin);
  }
  if (dropped) PaintChild(dc, dropped, origin);
}

}  // namespace
}  // namespace mfp::user

bool mfp::DrawWindowPicture(HWND hwnd, WindowPicture* picture) {
  using namespace mfp::user;
  RECT window;
  if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &window)) return false;
  int width = window.right - window.left, height = window.bottom - window.top;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!bitmap || !bits) {
    if (dc) DeleteDC(dc);
    return false;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, DialogFont(false));
  RECT whole{0, 0, width, height};
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  POINT origin{client.x - window.left, client.y - window.top};
  if (GetParent(hwnd) && (StyleOf(hwnd) & WS_CHILD)) {
    Fill(dc, whole, kFace);  // a child alone: no frame of its own
  } else {
    PaintFrame(dc, hwnd, whole, origin);
  }
  PaintOwnContent(dc, hwnd, origin);
  PaintChildren(dc, hwnd, origin);
  // DIB rows are BGR and padded to 4 bytes.
  size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  picture->width = width;
  picture->height = height;
  picture->rgb.resize(static_cast<size_t>(width) * height * 3);
  const auto* src = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = src + y * stride + static_cast<size_t>(x) * 3;
      uint8_t* q = &picture->rgb[(static_cast<size_t>(y) * width + x) * 3];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return true;
}

bool mfp::WritePicturePng(const WindowPicture& picture, const std::string& path) {
  if (picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) return false;
  return WritePng(path, picture.width, picture.height, true, [&](int y, uint8_t* row) {
    std::memcpy(row, &picture.rgb[static_cast<size_t>(y) * picture.width * 3], static_cast<size_t>(picture.width) * 3);
  });
}

bool mfp::WriteWindowPng(HWND hwnd, const std::string& path) {
  WindowPicture picture;
  return DrawWindowPicture(hwnd, &picture) && WritePicturePng(picture, path);
}
