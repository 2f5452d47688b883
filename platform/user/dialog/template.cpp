// Reading the 16-bit dialog template.
#include "template.h"

#include <cstring>
#include <set>

namespace mfp::user {
namespace {

// Reads little-endian fields and texts, never past the end.
class Reader {
 public:
  // Borrows the bytes, which must outlive the reader. A copy has its own position, which
  // ReadItemClass uses to look ahead.
  Reader(const BYTE* p, size_t n) : p_(p), n_(n) {}
  bool U8(unsigned& v) {
    if (pos_ + 1 > n_) return false;
    v = p_[pos_++];
    return true;
  }
  bool U16(unsigned& v) {
    if (pos_ + 2 > n_) return false;
    v = p_[pos_] | (p_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  // Widens through 16 bits to keep the sign: the bytes FE FF give -2, not 65534.
  bool S16(int& v) {
    unsigned u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  // Low word first. If only the high word is missing, the low one is already consumed; that does
  // no harm, as a failed read ends the whole parse.
  bool U32(DWORD& v) {
    unsigned lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  // A terminated text.
  bool Text(std::string& s) {
    if (pos_ >= n_) return false;
    // The search stops at the end of the data, so a text without its terminator fails instead of
    // running on.
    const void* end = std::memchr(p_ + pos_, 0, n_ - pos_);
    if (!end) return false;
    size_t len = static_cast<const BYTE*>(end) - (p_ + pos_);
    s.assign(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len + 1;
    return true;
  }
  // A menu, class or item text: none (0), a number (0xFF and a word, kept
  // as "#n") or a terminated text.
  bool NameOrId(std::string& s) {
    if (pos_ >= n_) return false;
    // FF 05 00 gives "#5". A lone zero byte falls through to Text and gives an empty string.
    if (p_[pos_] == 0xFF) {
      ++pos_;
      unsigned id;
      if (!U16(id)) return false;
      s = "#" + std::to_string(id);
      return true;
    }
    return Text(s);
  }
  bool Bytes(size_t count, std::vector<BYTE>& out) {
    if (pos_ + count > n_) return false;
    out.assign(p_ + pos_, p_ + pos_ + count);
    pos_ += count;
    return true;
  }
  size_t Position() const { return pos_; }

 private:
  const BYTE* p_;
  size_t n_;
  size_t pos_ = 0;
};

// Indexed by the class code less 0x80, so the order is part of the format: 0x80 is "button", 0x85
// "combobox".
constexpr const char* kPredefined[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};

bool ReadItemClass(Reader& r, std::string& name) {
  unsigned code;
  // Looks at the first byte through a copy: if it begins a name, Text must still find it unread.
  Reader peek = r;
  if (!peek.U8(code)) return false;
  if (code >= 0x80) {
    r.U8(code);
    if (code > 0x85) return false;
    name = kPredefined[code - 0x80];
    return true;
  }
  return r.Text(name);
}

bool ReadItem(Reader& r, DialogItemTemplate& item) {
  unsigned id, extra;
  // The chain reads the fields in template order and stops at the first failure, so its terms
  // can't be reordered.
  if (!r.S16(item.x) || !r.S16(item.y) || !r.S16(item.cx) || !r.S16(item.cy) || !r.U16(id) ||
      !r.U32(item.style) || !ReadItemClass(r, item.className) || !r.NameOrId(item.text) || !r.U8(extra) ||
      !r.Bytes(extra, item.extra))
    return false;
  item.id = id == 0xFFFF ? -1 : static_cast<int>(id);
  return true;
}

}  // namespace

std::string ItemName(size_t index, const DialogItemTemplate& item) {
  return "item " + std::to_string(index + 1) + " (id " + std::to_string(item.id) + ")";
}

// Fills a local record and moves it to `out` only at the end, so a failure leaves `out` as it was
// and sets `error`. Null data counts as zero bytes and fails in the header.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out, std::string* error) {
  Reader r(static_cast<const BYTE*>(data), data ? size : 0);
  DialogTemplate d;
  unsigned count;
  if (!r.U32(d.style) || !r.U8(count) || !r.S16(d.x) || !r.S16(d.y) || !r.S16(d.cx) || !r.S16(d.cy) ||
      !r.NameOrId(d.menu) || !r.NameOrId(d.className) || !r.Text(d.caption)) {
    *error = "the dialog template ends inside its header";
    return false;
  }
  if (d.style & 0x0040) {  // DS_SETFONT
    unsigned points;
    if (!r.U16(points) || !r.Text(d.face)) {
      *error = "the dialog template ends inside its font";
      return false;
    }
    d.pointSize = static_cast<int>(points);
  }
  for (unsigned i = 0; i < count; ++i) {
    DialogItemTemplate item;
    // Taken before the item is read, so the error gives the byte where the item starts, not where
    // reading stopped.
    size_t at = r.Position();
    if (!ReadItem(r, item)) {
      *error = "item " + std::to_string(i + 1) + " of the dialog template is cut short or malformed (byte " +
               std::to_string(at) + ")";
      return false;
    }
    d.items.push_back(std::move(item));
  }
  *out = std::move(d);
  return true;
}

// Stops at the first item that fails. Edges may touch the dialog's: x 60 with cx 40 fits a width
// of 100, cx 41 does not.
bool CheckDialogItems(const DialogTemplate& d, std::string* error) {
  std::set<int> ids;
  for (size_t i = 0; i < d.items.size(); ++i) {
    const DialogItemTemplate& item = d.items[i];
    // The test for -1 comes first, so items without an id never enter the set and may repeat.
    if (item.id != -1 && !ids.insert(item.id).second) {
      *error = ItemName(i, item) + ": the id is used by an earlier item";
      return false;
    }
    // A combo box's height holds its dropped list, which may reach below.
    bool dropsDown = item.className == "combobox";
    if (item.x < 0 || item.y < 0 || item.cx < 0 || item.cy < 0 || item.x + item.cx > d.cx ||
        (!dropsDown && item.y + item.cy > d.cy)) {
      *error = ItemName(i, item) + ": lies outside the dialog (" + std::to_string(item.x) + "," +
               std::to_string(item.y) + " " + std::to_string(item.cx) + "x" + std::to_string(item.cy) +
               " in " + std::to_string(d.cx) + "x" + std::to_string(d.cy) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace mfp::user
