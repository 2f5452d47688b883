/*
 * Writes a 16-bit dialog template into a growing byte vector, low byte first and without padding.
 * The order of the writes is the format: header, font, then each item, field by field as
 * ParseDialogTemplate reads them.
 */
#include "memory_template.h"

namespace mfp::user {
namespace {

void U8(std::vector<BYTE>& b, unsigned v) { b.push_back(static_cast<BYTE>(v)); }
void U16(std::vector<BYTE>& b, unsigned v) {
  U8(b, v & 0xFF);
  U8(b, (v >> 8) & 0xFF);
}
void U32(std::vector<BYTE>& b, DWORD v) {
  U16(b, v & 0xFFFF);
  U16(b, v >> 16);
}
void Text(std::vector<BYTE>& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  U8(b, 0);
}

}  // namespace

std::vector<BYTE> MemoryTemplate(DWORD style, const std::string& caption, int width, int height,
                                 const std::vector<TemplateItem>& items) {
  std::vector<BYTE> t;
  // This bit tells the reader that a point size and a face name follow the caption.
  U32(t, style | DS_SETFONT);
  // The count has one byte, so at most 255 items fit.
  U8(t, static_cast<unsigned>(items.size()));
  U16(t, 0);
  U16(t, 0);
  U16(t, static_cast<unsigned>(width));
  U16(t, static_cast<unsigned>(height));
  // No menu and no class name: each is a lone zero byte.
  U8(t, 0);
  U8(t, 0);
  Text(t, caption);
  U16(t, 8);
  Text(t, "MS Sans Serif");
  for (const TemplateItem& i : items) {
    U16(t, static_cast<unsigned>(i.x));
    U16(t, static_cast<unsigned>(i.y));
    U16(t, static_cast<unsigned>(i.cx));
    U16(t, static_cast<unsigned>(i.cy));
    U16(t, static_cast<unsigned>(i.id));
    U32(t, i.style | WS_CHILD | WS_VISIBLE);
    U8(t, i.cls);
    Text(t, i.text);
    // Zero bytes of extra data, which ends the item.
    U8(t, 0);
  }
  return t;
}

}  // namespace mfp::user
