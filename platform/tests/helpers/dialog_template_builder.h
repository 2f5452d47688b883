// Builds 16-bit dialog templates in memory for the dialog tests, in the
// resource compiler's form (win/resource.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/dialog.h"

namespace mfp::test {

struct DialogItem {
  std::string className;  // "button" ... as the byte code, else a class name
  int id;
  int x, y, cx, cy;
  DWORD style;
  std::string text;
};

class TemplateBuilder {
 public:
  TemplateBuilder(std::string caption, int cx, int cy, DWORD style = WS_POPUP | WS_CAPTION | DS_SETFONT)
      : caption_(std::move(caption)), cx_(cx), cy_(cy), style_(style) {}
  TemplateBuilder& Item(const DialogItem& item) {
    items_.push_back(item);
    return *this;
  }
  std::vector<BYTE> Bytes() const {
    std::vector<BYTE> b;
    U32(b, style_);
    b.push_back(static_cast<BYTE>(items_.size()));
    U16(b, 0);
    U16(b, 0);
    U16(b, cx_);
    U16(b, cy_);
    b.push_back(0);  // no menu
    b.push_back(0);  // the dialog class
    Text(b, caption_);
    if (style_ & DS_SETFONT) {
      U16(b, 8);
      Text(b, "MS Sans Serif");
    }
    static const char* const kCodes[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
    for (const DialogItem& i : items_) {
      U16(b, i.x);
      U16(b, i.y);
      U16(b, i.cx);
      U16(b, i.cy);
      U16(b, i.id);
      U32(b, i.style | WS_CHILD | WS_VISIBLE);
      bool coded = false;
      for (int c = 0; c < 6; ++c)
        if (i.className == kCodes[c]) {
          b.push_back(static_cast<BYTE>(0x80 + c));
          coded = true;
        }
      if (!coded) Text(b, i.className);
      Text(b, i.text);
      b.push_back(0);
    }
    return b;
  }

 private:
  static void U16(std::vector<BYTE>& b, int v) {
    b.push_back(static_cast<BYTE>(v & 0xFF));
    b.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
  }
  static void U32(std::vector<BYTE>& b, DWORD v) {
    U16(b, static_cast<int>(v & 0xFFFF));
    U16(b, static_cast<int>(v >> 16));
  }
  static void Text(std::vector<BYTE>& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
  }
  std::string caption_;
  int cx_, cy_;
  DWORD style_;
  std::vector<DialogItem> items_;
};

}  // namespace mfp::test
