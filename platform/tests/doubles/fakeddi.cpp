// A printer driver for the DDI host's tests. It records every call it gets
// with its arguments, answers from a script (FakeDdiSet), and draws what it
// is asked to draw onto a page canvas through the DIB engine's DM entries,
// so tests can compare the pixels with a memory device context's.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "win/ddihost.h"
#include "win/dibengine.h"
#include "win/fontengine.h"
#include "win/spool16.h"
#include "win/spooler.h"

namespace {

// The record sits at the start of memory the host allocates from dpDEVICEsize. ENABLE fills it in,
// Device() recognises it by type and signature, and DISABLE zeroes it, so a device pointer stops
// being accepted after that.
struct FakeDevice {
  WORD type;  // 1: never 0, which would read as a memory bitmap
  char signature[4];
  // Raised before spoolPage runs, so the first page of a document is page 1.
  int pages;
  // Goes from 0 up to the script's "bands" and returns to 0 when the empty band closes the page,
  // or at STARTDOC.
  int band;  // bands handed out on the current page
  BOOL inDoc;
  // Set by SETABORTPROC and handed to OpenJob in STARTDOC, so the abort call has to come first for
  // the spool job to get the DC.
  HDC appDc;
  BOOL infoContext;
  HPJOB job;  // with the script's "spool": the spool job of the document
  char port[64];
};

// Head of every realised object: a tag and a number for the log.
struct ObjectHead {
  char tag;  // 'P', 'B', 'F'
  char pad[3];
  // Taken from g_nextId when the object is really built; a size query uses up no number.
  DWORD id;
};

std::string g_log;
std::map<std::string, long> g_script;
// The canvas and g_canvasHeader belong together: the header describes this bitmap's surface, so
// whoever replaces the bitmap must describe it again. Canvas() does both.
std::shared_ptr<mfp::gdi::Bitmap> g_canvas;
GDIBITMAP g_canvasHeader;
// One counter serves pens, brushes and fonts, so the numbers in a log run on across kinds, such as
// P1, B2, F3.
DWORD g_nextId = 1;

long Script(const std::string& key, long fallback) {
  auto it = g_script.find(key);
  return it == g_script.end() ? fallback : it->second;
}
// Tells "set to 0" apart from "not set". The drawing calls need this: without a key they really
// draw, while a key of any value replaces the drawing with that answer.
bool Scripted(const std::string& key) { return g_script.count(key) != 0; }

void Log(const std::string& line) { g_log += line + "\n"; }

// Declared apart from its definition because GCC takes the format attribute in this position only
// on a declaration. It lets the compiler check the arguments against the format.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  // A single call yields at most 511 characters and cuts the rest, which is why long lists of
  // points and scans are put together from many small calls.
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

int PageWidth() { return int(Script("width", 200)); }
int PageHeight() { return int(Script("height", 150)); }

// Creates the page on first use and again whenever the script's width or height no longer fits,
// which drops what was drawn before. The returned pointer is the same each time, but its contents
// then describe the new surface.
GDIBITMAP* Canvas() {
  if (!g_canvas || g_canvas->surface().width != PageWidth() || g_canvas->surface().height != PageHeight()) {
    g_canvas = mfp::gdi::Bitmap::Create(PageWidth(), PageHeight(), 24);
    // White in 24 bits is 0xFF in each byte, so one fill over stride times height covers the
    // pixels and the row padding alike.
    std::memset(g_canvas->surface().bits, 0xFF, size_t(g_canvas->surface().stride) * size_t(PageHeight()));
    mfp::gdi::DescribeBitmap(g_canvas->surface(), nullptr, &g_canvasHeader);
  }
  return &g_canvasHeader;
}

// Turns a realised object into its log name, such as "P1", or "-" for null. The pointer must
// address the ObjectHead itself; for a font the caller first adds dfBitsOffset. The head is copied
// out, so it need not be aligned.
std::string Name(const void* object) {
  if (!object) return "-";
  ObjectHead h;
  std::memcpy(&h, object, sizeof h);
  return std::string(1, h.tag) + std::to_string(h.id);
}

// For pens and brushes, where the head comes first and the engine's data follows. Null stays null,
// so a missing pen or brush reaches the engine as missing. Fonts are laid out the other way round
// and must not go through here.
void* EnginePart(void* object) { return object ? static_cast<BYTE*>(object) + sizeof(ObjectHead) : nullptr; }

// The first word decides how the clip is read: CLIPREGION_FLAG means a region with scans, anything
// else is the left edge of a plain rectangle. A rectangle logs as R(0,0,200,150), a region as
// G(...) with its scans behind the bounds.
std::string Clip(const void* clip) {
  if (!clip) return "none";
  WORD first;
  std::memcpy(&first, clip, 2);
  if (first != CLIPREGION_FLAG) {
    RECTS r;
    std::memcpy(&r, clip, sizeof r);
    return Format("R(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
  }
  CLIPREGION g;
  std::memcpy(&g, clip, sizeof g);
  std::string out = Format("G(%d,%d,%d,%d", g.rcBound.left, g.rcBound.top, g.rcBound.right, g.rcBound.bottom);
  const BYTE* scan = g.lpScans;
  for (DWORD i = 0; i < g.nScans; ++i) {
    // A scan starts with three words: the number of x values, then the two row limits. With v =
    // {2, 0, 10} and x values 5 and 20 the log gets ";0-10:5,20".
    SHORT v[3];
    std::memcpy(v, scan, 6);
    out += Format(";%d-%d:", v[1], v[2]);
    for (int w = 0; w < v[0]; ++w) {
      SHORT x;
      std::memcpy(&x, scan + 6 + 2 * w, 2);
      out += Format(w ? ",%d" : "%d", x);
    }
    // Scans differ in length: 6 bytes of head, 2 for each x value and 2 more that close the scan.
    // Two x values make 12 bytes.
    scan += 2 * size_t(v[0]) + 8;
  }
  return out + ")";
}

std::string Points(const POINTS* p, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += Format(i ? " %d,%d" : "%d,%d", p[i].x, p[i].y);
  return out;
}

// Built afresh from the script on each call, so a key changed between the inquiry and the enabling
// call changes what ENABLE sees.
GDIINFO Info() {
  GDIINFO g{};
  int res = int(Script("res", 100));
  g.dpVersion = 0x0400;
  g.dpTechnology = DT_RASPRINTER;
  // Page size in millimetres, from pixels and dots per inch in whole numbers. With the defaults
  // 200 * 254 / 1000 gives 50 and 150 * 254 / 1000 gives 38, fractions dropped.
  g.dpHorzSize = SHORT(PageWidth() * 254 / (res * 10));
  g.dpVertSize = SHORT(PageHeight() * 254 / (res * 10));
  g.dpHorzRes = SHORT(PageWidth());
  g.dpVertRes = SHORT(PageHeight());
  g.dpBitsPixel = 8;
  g.dpPlanes = 3;
  g.dpNumBrushes = g.dpNumPens = -1;
  g.dpNumMarkers = 256;
  g.dpNumColors = 8;
  g.dpDEVICEsize = WORD(Script("devsize", sizeof(FakeDevice)));
  // The capabilities the printer driver of the system announces.
  g.dpCurves = WORD(Script("curves", 0x03FF));
  g.dpLines = WORD(Script("lines", 0x00F3));
  g.dpPolygonals = WORD(Script("polygonals", 0x01FD));
  g.dpText = WORD(Script("text", 0x19DF));
  g.dpClip = 5;
  // "banding" adds its bit to the raster capabilities, whether those are the default or scripted.
  g.dpRaster = WORD(Script("raster", 0x6EB9) | (Script("banding", 0) ? RC_BANDING : 0));
  g.dpAspectX = g.dpAspectY = 100;
  // The diagonal of a 100 by 100 aspect, the square root of 20000 cut to a whole number.
  g.dpAspectXY = 141;
  g.dpStyleLen = 1698;
  DdiSetMappingExtents(&g, SHORT(res));
  g.dpDCManage = 1;
  g.dpCaps1 = 0x010C;
  g.dpPalReserved = 20;
  return g;
}

// The gate for most entries: null, a record never enabled and one already disabled all give null,
// and the entry then returns its failure value without logging.
FakeDevice* Device(LPVOID dev) {
  FakeDevice* d = static_cast<FakeDevice*>(dev);
  return d && d->type == 1 && std::memcmp(d->signature, "FAKE", 4) == 0 ? d : nullptr;
}

}  // namespace

extern "C" {

// ------------------------------------------------------- for the tests
const char* FakeDdiLog() { return g_log.c_str(); }
// Puts the driver back to its starting state, so that object numbers and defaults repeat from test
// to test. Device records live in the host's memory and are not touched.
void FakeDdiReset() {
  g_log.clear();
  g_script.clear();
  g_canvas.reset();
  g_nextId = 1;
}
void FakeDdiSet(const char* key, long value) { g_script[key] = value; }
// Leaves the script, the canvas and the object numbers as they are, so a test can drop the setup
// calls from the log and go on.
void FakeDdiClearLog() { g_log.clear(); }
const GDIBITMAP* FakeDdiCanvas() { return Canvas(); }

// ------------------------------------------------------- the driver
INT ENABLE(LPVOID devInfo, WORD style, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
  Log(Format("ENABLE %d device=%s port=%s devmode=%s", style, device ? device : "-", port ? port : "-",
             devMode ? devMode->dmDeviceName : "-"));
  // An inquiry only fills a GDIINFO and answers its size; no device record is written. Setting
  // "enable.info" to 0 makes this step fail, "enable.device" the later one.
  if (style & ENABLE_INQUIREINFO) {
    if (!Script("enable.info", 1)) return 0;
    GDIINFO g = Info();
    std::memcpy(devInfo, &g, sizeof g);
    return sizeof g;
  }
  if (!Script("enable.device", 1)) return 0;
  // The whole record the host allocated is ours (a short one shows in the
  // sanitizer build).
  std::memset(devInfo, 0xA5, size_t(Info().dpDEVICEsize));
  // Copied in after the fill, which would otherwise wipe it. Bytes behind the record keep the 0xA5
  // pattern.
  FakeDevice d{};
  d.type = 1;
  std::memcpy(d.signature, "FAKE", 4);
  d.infoContext = (style & ENABLE_INFOCONTEXT) != 0;
  // The record starts zeroed and the copy stops one short, so a long port name is cut to 63
  // characters and still terminated.
  if (port) std::strncpy(d.port, port, sizeof d.port - 1);
  std::memcpy(devInfo, &d, sizeof d);
  return 1;
}

INT DISABLE(LPVOID dev) {
  Log("DISABLE");
  if (Device(dev)) std::memset(dev, 0, sizeof(FakeDevice));
  return 0;
}

INT WEP(INT exitType) {
  Log(Format("WEP %d", exitType));
  return 1;
}

// Answered by the engine for the canvas, so the physical colors the host gets fit the surface that
// the later calls draw on.
DWORD COLORINFO(LPVOID dev, DWORD color, LPDWORD physColor) { return DMCOLORINFO(Canvas(), color, physColor); }

// Serves three requests: a negative style deletes inObj, a null outObj asks for the size, and
// otherwise the object is built in outObj, which must have the size answered before. That size is
// the engine's part plus an ObjectHead.
DWORD REALIZEOBJECT(LPVOID dev, INT style, LPVOID inObj, LPVOID outObj, LPVOID extra) {
  if (!Device(dev)) return 0;
  if (style < 0) {
    const BYTE* head = static_cast<const BYTE*>(inObj);
    // A font keeps its head behind the engine's part, at dfBitsOffset; pens and brushes have it at
    // the very start.
    if (style == -OBJ_FONT) {
      FONTINFO fi;
      std::memcpy(&fi, inObj, sizeof fi);
      head += fi.dfBitsOffset;
    }
    // The name is read from the object's memory, so it is logged before the engine deletes the
    // font.
    Log(Format("REALIZEOBJECT %d %s", style, Name(head).c_str()));
    if (style == -OBJ_FONT) ENGINEDELETEFONT(static_cast<LPFONTINFO>(inObj));
    return 1;
  }
  if (style == OBJ_FONT) {
    // Checked before the size query, so a refused font fails at the host's first request already.
    if (!Script("realize.font", 1)) {
      Log("REALIZEOBJECT 3 refused");
      return 0;
    }
    const LOGFONT* lf = static_cast<const LOGFONT*>(inObj);
    // Without an output buffer the engine answers the size of its part, which is also the offset
    // where our head goes.
    DWORD engine = ENGINEREALIZEFONTEXT(nullptr, lf, nullptr, nullptr, 0);
    if (!outObj) {
      Log("REALIZEOBJECT 3 size");
      return engine + sizeof(ObjectHead);
    }
    // Like the system's driver: the engine's font first, our part behind it.
    if (!ENGINEREALIZEFONTEXT(nullptr, lf, static_cast<LPTEXTXFORM>(extra), static_cast<LPFONTINFO>(outObj), 0))
      return 0;
    FONTINFO fi;
    std::memcpy(&fi, outObj, sizeof fi);
    // The offset does two jobs: it leads to our head, and being nonzero it tells EXTTEXTOUT that
    // this driver realised the font.
    fi.dfBitsOffset = engine;
    std::memcpy(outObj, &fi, sizeof fi);
    ObjectHead h{'F', {}, g_nextId++};
    std::memcpy(static_cast<BYTE*>(outObj) + engine, &h, sizeof h);
    Log(Format("REALIZEOBJECT 3 F%u face=%s height=%d", h.id, lf->lfFaceName, int(lf->lfHeight)));
    return 0x8000;
  }
  if (style != OBJ_PEN && style != OBJ_BRUSH) return 0;
  DWORD engine = DMREALIZEOBJECT(Canvas(), style, inObj, nullptr, extra);
  if (!engine) return 0;
  if (!outObj) {
    Log(Format("REALIZEOBJECT %d size", style));
    return engine + sizeof(ObjectHead);
  }
  ObjectHead h{style == OBJ_PEN ? 'P' : 'B', {}, g_nextId++};
  std::memcpy(outObj, &h, sizeof h);
  // The second engine call writes its data just behind the head; the first one only measured it.
  DMREALIZEOBJECT(Canvas(), style, inObj, EnginePart(outObj), extra);
  if (style == OBJ_PEN) {
    DDILOGPEN p;
    std::memcpy(&p, inObj, sizeof p);
    Log(Format("REALIZEOBJECT 1 P%u style=%d width=%d color=%06x", h.id, p.lopnStyle, p.lopnWidthX, p.lopnColor));
  } else {
    DDILOGBRUSH b;
    std::memcpy(&b, inObj, sizeof b);
    // For a brush, extra carries the origin; without it the log shows 0,0.
    POINTS org{0, 0};
    if (extra) std::memcpy(&org, extra, sizeof org);
    // The pattern text is a temporary that lives until the whole statement ends, so its c_str()
    // stays valid while Format reads it.
    Log(Format("REALIZEOBJECT 2 B%u style=%d color=%06x hatch=%d org=%d,%d%s", h.id, b.lbStyle, b.lbColor, b.lbHatch,
               org.x, org.y, b.lbPattern ? Format(" pattern=%dx%d", b.lbPattern->bmWidth, b.lbPattern->bmHeight).c_str() : ""));
  }
  return 0x8000 | style;
}

INT OUTPUT(LPVOID dev, INT style, INT count, const POINTS* points, LPVOID pen, LPVOID brush, LPDRAWMODE drawMode,
           const void* clip) {
  if (!Device(dev)) return 0;
  std::string line = Format("OUTPUT %d", style);
  if (style == OS_WINDPOLYPOLYGON || style == OS_ALTPOLYPOLYGON) {
    // For these two styles the points argument really addresses a POLYPOLYARGS and count is the
    // number of polygons. The points of all polygons lie in one array, so counts of 3 and 4 mean 7
    // points to log.
    auto* args = reinterpret_cast<const POLYPOLYARGS*>(points);
    DWORD total = 0;
    line += " counts=";
    for (int i = 0; i < count; ++i) {
      line += Format(i ? ",%u" : "%u", args->lpCounts[i]);
      total += args->lpCounts[i];
    }
    line += " pts=" + Points(args->lpPoints, int(total));
  } else if (style == OS_SCANLINES) {
    // The first point gives only the row; each later one is a span, with x and y as its two ends.
    // A count of 3 is therefore one row with two spans.
    line += Format(" y=%d", points[0].y);
    for (int i = 1; i < count; ++i) line += Format(" %d-%d", points[i].x, points[i].y);
  } else if (count > 0 && points) {
    line += " pts=" + Points(points, count);
  }
  line += " pen=" + Name(pen) + " brush=" + Name(brush) + Format(" rop2=%d clip=", drawMode ? drawMode->Rop2 : 0) +
          Clip(clip);
  Log(line);
  // The key carries the style number, so a test can fix the answer for one style while the others
  // still draw. The call is logged either way.
  std::string key = Format("output.%d", style);
  if (Scripted(key)) return int(Script(key, 1));
  return DMOUTPUT(Canvas(), style, count, points, static_cast<const DIBPEN*>(EnginePart(pen)),
                  static_cast<const DIBBRUSH*>(EnginePart(brush)), drawMode, clip);
}

BOOL BITBLT(LPVOID dst, INT dstX, INT dstY, LPVOID src, INT srcX, INT srcY, INT width, INT height, DWORD rop,
            LPVOID brush, LPDRAWMODE drawMode) {
  if (!Device(dst)) return FALSE;
  std::string source = "none";
  if (src) {
    auto* b = static_cast<const GDIBITMAP*>(src);
    // Planes are tested first, so a three-plane bitmap counts as color whatever its bits per
    // pixel.
    source = Format("%s:%dx%d@%d,%d", b->bmPlanes == 3 ? "color" : b->bmBitsPixel == 1 ? "mono" : "other",
                    b->bmWidth, b->bmHeight, srcX, srcY);
  }
  Log(Format("BITBLT %d,%d %dx%d src=%s rop=%06x brush=%s", dstX, dstY, width, height, source.c_str(), rop,
             Name(brush).c_str()));
  return DMBITBLT(Canvas(), dstX, dstY, static_cast<const GDIBITMAP*>(src), srcX, srcY, width, height, rop,
                  static_cast<const DIBBRUSH*>(EnginePart(brush)), drawMode);
}

INT STRETCHBLT(LPVOID dst, INT x, INT y, INT width, INT height, LPVOID src, INT srcX, INT srcY, INT srcW, INT srcH,
               DWORD rop, LPVOID brush, LPDRAWMODE drawMode, const void* clip) {
  if (!Device(dst)) return 0;
  Log(Format("STRETCHBLT %d,%d %dx%d from %d,%d %dx%d rop=%06x clip=%s", x, y, width, height, srcX, srcY, srcW, srcH,
             rop, Clip(clip).c_str()));
  if (Scripted("stretchblt")) return int(Script("stretchblt", 1));
  return DMSTRETCHBLT(Canvas(), x, y, width, height, static_cast<const GDIBITMAP*>(src), srcX, srcY, srcW, srcH, rop,
                      static_cast<const DIBBRUSH*>(EnginePart(brush)), drawMode, clip);
}

INT STRETCHDIBITS(LPVOID dst, INT get, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcW, INT srcH,
                  LPVOID bits, LPBITMAPINFO info, LPVOID conversion, DWORD rop, LPVOID brush, LPDRAWMODE drawMode,
                  const void* clip) {
  if (!Device(dst)) return 0;
  Log(Format("STRETCHDIBITS %d,%d %dx%d from %d,%d %dx%d bpp=%d rop=%06x clip=%s", x, y, width, height, srcX, srcY,
             srcW, srcH, info->bmiHeader.biBitCount, rop, Clip(clip).c_str()));
  if (Scripted("stretchdibits")) return int(Script("stretchdibits", 1));
  return DMSTRETCHDIBITS(Canvas(), get, x, y, width, height, srcX, srcY, srcW, srcH, bits, info, conversion, rop,
                         static_cast<const DIBBRUSH*>(EnginePart(brush)), drawMode, clip);
}

INT SETDIBITSTODEVICE(LPVOID dev, INT x, INT y, UINT firstScan, UINT scans, const RECTS* clip, LPDRAWMODE drawMode,
                      LPVOID bits, LPBITMAPINFO info, LPVOID conversion) {
  if (!Device(dev)) return 0;
  Log(Format("SETDIBITSTODEVICE %d,%d first=%u scans=%u height=%d clip=%s", x, y, firstScan, scans,
             int(info->bmiHeader.biHeight), Clip(clip).c_str()));
  if (Scripted("setdibits")) return int(Script("setdibits", 1));
  int rop2 = drawMode ? drawMode->Rop2 : R2_COPYPEN;
  // Widens a two-operand raster code to the three-operand form, with the source in the pen's
  // place. The code less one is a four-bit truth table, and repeating it in both halves of the
  // byte makes the result independent of the brush. R2_COPYPEN is 13, so 12 * 0x11 gives 0xCC, the
  // operation byte of SRCCOPY.
  DWORD rop = DWORD((rop2 - 1) * 0x11) << 16;
  int w = info->bmiHeader.biWidth;
  // Source and target have the same size, so nothing is scaled. Any nonzero answer of the engine
  // is turned into the number of scans, which is what this entry reports.
  return DMSTRETCHDIBITS(Canvas(), 0, x, y, w, int(scans), 0, 0, w, int(scans), bits, info, conversion, rop, nullptr,
                         drawMode, clip)
             ? int(scans)
             : 0;
}

DWORD PIXEL(LPVOID dev, INT x, INT y, DWORD physColor, LPDRAWMODE drawMode) {
  if (!Device(dev)) return DDI_PIXEL_FAILED;
  // A null drawMode marks a read; with one the pixel is set.
  Log(Format("PIXEL %d,%d %s", x, y, drawMode ? Format("set %06x", physColor).c_str() : "get"));
  return DMPIXEL(Canvas(), x, y, physColor, drawMode);
}

DWORD EXTTEXTOUT(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count, const FONTINFO* font,
                 LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths, const RECTS* opaque,
                 UINT options) {
  if (!Device(dev)) return DDI_TEXT_FAILED;
  FONTINFO fi;
  std::memcpy(&fi, font, sizeof fi);
  // Decides how xform is meant: for our own font it is a transform and goes on to the engine, for
  // the host's it starts with a bounding rectangle that is only logged.
  bool own = fi.dfBitsOffset != 0;  // realised by this driver
  std::string name = own ? Name(reinterpret_cast<const BYTE*>(font) + fi.dfBitsOffset) : "engine";
  // The string comes with a count and need not be terminated; a negative count is taken as empty.
  std::string text(static_cast<const char*>(string), size_t(count > 0 ? count : 0));
  std::string extra;
  if (!own && xform) {
    RECTS b;
    std::memcpy(&b, xform, sizeof b);
    extra = Format(" bounds=%d,%d,%d,%d", b.left, b.top, b.right, b.bottom);
  }
  // Only the first width is logged, though the engine gets the whole array.
  if (widths) extra += Format(" dx=%d", widths[0]);
  if (opaque) extra += Format(" opaque=%d,%d,%d,%d", opaque->left, opaque->top, opaque->right, opaque->bottom);
  Log(Format("EXTTEXTOUT %d,%d text=%s font=%s clip=%s options=%u%s", x, y, text.c_str(), name.c_str(),
             Clip(clip).c_str(), options, extra.c_str()));
  // Applies to host-realised fonts alone; text in the driver's own fonts is still drawn with this
  // key set.
  if (!own && Scripted("exttextout.engine")) return DWORD(Script("exttextout.engine", 1));
  // A font the host realised carries the run's bounds in the transform.
  return DMEXTTEXTOUT(Canvas(), x, y, clip, string, count, font, drawMode, own ? xform : nullptr, widths, opaque,
                      options);
}

DWORD STRBLT(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count, const FONTINFO* font,
             LPDRAWMODE drawMode, const TEXTXFORM* xform) {
  // Shows up in the log as EXTTEXTOUT with options=0, not under its own name.
  return EXTTEXTOUT(dev, x, y, clip, string, count, font, drawMode, xform, nullptr, nullptr, 0);
}

INT GETCHARWIDTH(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font, LPDRAWMODE drawMode,
                 const TEXTXFORM* xform) {
  if (!Device(dev)) return 0;
  // The engine's part comes first in our fonts too, so the pointer can be passed on as it is.
  return ENGINEGETCHARWIDTHEX(font, first, last, widths);
}

INT ENUMDFONTS(LPVOID dev, LPCSTR face, FONTENUMPROC callback, LPARAM data) {
  Log(Format("ENUMDFONTS %s", face ? face : "-"));
  return ENGINEENUMERATEFONT(face, callback, data);
}

// Offers one black and one white object, as pens for OBJ_PEN and as brushes for any other style. A
// callback answer of 0 stops early, and the last answer is returned. The objects are locals, valid
// only during the callback.
INT ENUMOBJ(LPVOID dev, INT style, DDIENUMOBJPROC callback, LPARAM data) {
  Log(Format("ENUMOBJ %d", style));
  const COLORREF colors[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
  int answer = 1;
  for (COLORREF c : colors) {
    if (style == OBJ_PEN) {
      DDILOGPEN p{};
      p.lopnColor = c;
      answer = callback(&p, data);
    } else {
      DDILOGBRUSH b{};
      b.lbColor = c;
      answer = callback(&b, data);
    }
    if (!answer) break;
  }
  return answer;
}

INT SCANLR(LPVOID dev, INT x, INT y, DWORD physColor, INT style) { return -1; }

INT CONTROL(LPVOID dev, WORD function, LPVOID inData, LPVOID outData) {
  FakeDevice* d = Device(dev);
  if (!d) return 0;
  // Writes one short text page, such as "page 1", into the spool job; without a job it does
  // nothing. Callers raise the page count first.
  auto spoolPage = [&] {
    if (!d->job) return;
    std::string text = Format("page %d\n", d->pages);
    StartSpoolPage(d->job);
    WriteSpool(d->job, text.data(), int(text.size()));
    EndSpoolPage(d->job);
  };
  switch (function) {
    case SETABORTPROC:
      d->appDc = inData ? *static_cast<HDC*>(inData) : nullptr;
      Log(Format("CONTROL SETABORTPROC hdc=%s", d->appDc ? "set" : "null"));
      return 1;
    case STARTDOC: {
      auto* info = static_cast<const DOCINFOA*>(outData);
      Log(Format("CONTROL STARTDOC doc=%s output=%s", inData ? static_cast<const char*>(inData) : "-",
                 info && info->lpszOutput ? info->lpszOutput : "-"));
      // Returns before any device state changes, so after a scripted answer no document is begun
      // and NEXTBAND still refuses.
      if (Scripted("startdoc")) return int(Script("startdoc", 1));
      d->inDoc = TRUE;
      d->pages = 0;
      d->band = 0;
      // Each document starts on a white canvas. Page ends do not clear it, so what several pages
      // draw piles up.
      g_canvas.reset();
      if (Script("spool", 0)) {
        // Like the system's driver: the job goes to DOCINFO's output or the port.
        char output[MAX_PATH];
        std::strncpy(output, info && info->lpszOutput ? info->lpszOutput : d->port, sizeof output - 1);
        // strncpy leaves a name that fills its limit unterminated, and the array is not
        // initialised.
        output[sizeof output - 1] = 0;
        d->job = OpenJob(output, const_cast<LPSTR>(static_cast<LPCSTR>(inData)), d->appDc);
        mfp::SpoolJobInfo job;
        // The job id is looked up only when OpenJob succeeded; the record read back shows which
        // printer the job was filed under.
        bool known = d->job > 0 && mfp::GetSpoolJob(mfp::SpoolJobIdOf(d->job), job);
        Log(Format("OpenJob %s printer=%s", d->job > 0 ? "ok" : "failed", known ? job.printer.c_str() : "-"));
        if (d->job <= 0) return SP_ERROR;
      }
      return 1;
    }
    case NEXTBAND: {
      if (!d->inDoc) return 0;
      if (inData) std::memset(inData, 0, 4);
      RECTS* band = static_cast<RECTS*>(outData);
      int bands = int(Script("bands", 1));
      // Hands out the bands from top to bottom, then one empty rectangle that ends the page and
      // restarts the count. Each edge is computed from the full height, so bands meet without
      // gaps: height 150 in 4 bands gives edges 0, 37, 75, 112 and 150.
      if (d->band < bands) {
        int h = PageHeight();
        *band = RECTS{0, SHORT(h * d->band / bands), SHORT(PageWidth()), SHORT(h * (d->band + 1) / bands)};
        ++d->band;
        Log(Format("CONTROL NEXTBAND %d,%d,%d,%d", band->left, band->top, band->right, band->bottom));
      } else {
        *band = RECTS{0, 0, 0, 0};
        d->band = 0;
        ++d->pages;
        spoolPage();
        Log("CONTROL NEXTBAND empty");
      }
      return 1;
    }
    // Ends a page for a host that does not use bands; the band counter is left alone.
    case NEWFRAME:
      Log("CONTROL NEWFRAME");
      ++d->pages;
      spoolPage();
      return 1;
    case ENDDOC:
    case ABORTDOC:
      Log(function == ENDDOC ? "CONTROL ENDDOC" : "CONTROL ABORTDOC");
      d->inDoc = FALSE;
      if (d->job) {
        int done = function == ENDDOC ? CloseJob(d->job) : DeleteJob(d->job, 0);
        Log(Format("%s %d", function == ENDDOC ? "CloseJob" : "DeleteJob", done));
        // Forgotten after closing or deleting, so a second ENDDOC or ABORTDOC does not touch the
        // job again.
        d->job = 0;
      }
      return 1;
    case QUERYESCSUPPORT: {
      WORD asked;
      std::memcpy(&asked, inData, 2);
      Log(Format("CONTROL QUERYESCSUPPORT %d", asked));
      // Yes for codes up to 14 except 4, 5 and 7: 3 answers 1, while 4 and 15 answer 0.
      return asked <= 14 && asked != 4 && asked != 5 && asked != 7 ? 1 : 0;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: {
      POINTS p{0, 0};
      // The sheet is 20 pixels larger than the printable area each way, and the offset of 10
      // centres that area: 10 + 200 + 10 makes 220. GETSCALINGFACTOR keeps 0,0.
      if (function == GETPHYSPAGESIZE) p = POINTS{SHORT(PageWidth() + 20), SHORT(PageHeight() + 20)};
      if (function == GETPRINTINGOFFSET) p = POINTS{10, 10};
      std::memcpy(outData, &p, sizeof p);
      return 1;
    }
    default: Log(Format("CONTROL %d", function)); return 0;
  }
}

INT DEVICEMODE(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port) {
  Log("DEVICEMODE");
  return 1;
}

INT EXTDEVICEMODE(HWND hwnd, HINSTANCE driver, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                  LPCSTR profile, WORD mode) {
  Log(Format("EXTDEVICEMODE device=%s port=%s mode=%d", device ? device : "-", port ? port : "-", mode));
  const int extra = 16;
  // Mode 0 asks for the buffer size, which includes the 16 private bytes; a caller that later
  // passes DM_COPY must provide all of it.
  if (mode == 0) return int(sizeof(DEVMODE)) + extra;
  if ((mode & DM_COPY) && out) {
    DEVMODE dm{};
    std::strncpy(dm.dmDeviceName, device ? device : "", CCHDEVICENAME - 1);
    dm.dmSpecVersion = 0x0400;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmDriverExtra = extra;
    dm.dmFields = DM_ORIENTATION | DM_COPIES;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmCopies = 1;
    // Orientation is the only setting taken over from the caller's DEVMODE, and only when its
    // field bit is set; the rest stays at the defaults.
    if ((mode & DM_MODIFY) && in && (in->dmFields & DM_ORIENTATION)) dm.dmOrientation = in->dmOrientation;
    std::memcpy(out, &dm, sizeof dm);
    std::memset(reinterpret_cast<BYTE*>(out) + sizeof dm, 0, extra);
  }
  return 1;
}

DWORD DEVICECAPABILITIES(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const DEVMODE* devMode) {
  Log(Format("DEVICECAPABILITIES device=%s port=%s index=%d", device ? device : "-", port ? port : "-", index));
  switch (index) {
    case DC_PAPERS:
      // Without an output buffer the caller learns just the count; with one it must have room for
      // two words.
      if (output) {
        const WORD papers[2] = {9, 1};
        std::memcpy(output, papers, sizeof papers);
      }
      return 2;
    case DC_VERSION: return 0x0400;
    case DC_SIZE: return sizeof(DEVMODE);
    // This is -1 as a DWORD, the failure answer of DeviceCapabilities for an index the driver does
    // not know.
    default: return 0xFFFFFFFFu;
  }
}

}  // extern "C"

MFP_EXPORT_ORDINALS(DDI_EXPORT_ORDINALS);
