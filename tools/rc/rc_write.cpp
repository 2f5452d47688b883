// Compiled forms of resources: dialog templates, version blocks, string
// tables and the blob a module exports.
#include <cstdio>
#include <set>

#include "byte_writer.h"
#include "rc_script.h"

namespace rc {

namespace {

using mfptool::ByteWriter;

const std::pair<const char*, uint8_t> kPredefined[] = {
    {"button", 0x80}, {"edit", 0x81}, {"static", 0x82},
    {"listbox", 0x83}, {"scrollbar", 0x84}, {"combobox", 0x85}};

// A version block: length, value length, key, value, children; every part
// begins on a 4-byte boundary of the whole resource.
struct Block {
  std::string key;
  std::vector<uint8_t> value;
  std::vector<Block> children;
};

void WriteBlock(ByteWriter& w, const Block& b) {
  w.Align(4);
  const size_t start = w.Size();
  w.U16(0);
  w.U16(uint32_t(b.value.size()));
  w.Text(b.key);
  w.Align(4);
  w.Raw(b.value.data(), b.value.size());
  for (const Block& c : b.children) WriteBlock(w, c);
  w.PutU16(start, uint32_t(w.Size() - start));
}

std::vector<uint8_t> TextValue(const std::string& s) {
  std::vector<uint8_t> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

}  // namespace

std::vector<uint8_t> DialogTemplate(const Dialog& d) {
  ByteWriter w;
  w.U32(d.style);
  w.U8(uint32_t(d.controls.size()));
  w.U16(d.x);
  w.U16(d.y);
  w.U16(d.width);
  w.U16(d.height);
  w.U8(0);  // no menu
  w.U8(0);  // the dialog class
  w.Text(d.caption);
  if (d.style & 0x0040) {
    w.U16(d.pointSize);
    w.Text(d.face);
  }
  for (const Control& c : d.controls) {
    w.U16(c.x);
    w.U16(c.y);
    w.U16(c.width);
    w.U16(c.height);
    w.U16(c.id);
    w.U32(c.style);
    bool predefined = false;
    for (const auto& [name, code] : kPredefined)
      if (c.className == name) {
        w.U8(code);
        predefined = true;
      }
    if (!predefined) w.Text(c.className);
    w.Text(c.text);
    w.U8(0);  // no extra data
  }
  return w.Bytes();
}

std::vector<uint8_t> VersionBlock(const Version& v) {
  ByteWriter fixed;
  fixed.U32(0xFEEF04BD);  // signature
  fixed.U32(0x00010000);  // structure version
  fixed.U32(uint32_t(v.file[0]) << 16 | v.file[1]);
  fixed.U32(uint32_t(v.file[2]) << 16 | v.file[3]);
  fixed.U32(uint32_t(v.product[0]) << 16 | v.product[1]);
  fixed.U32(uint32_t(v.product[2]) << 16 | v.product[3]);
  fixed.U32(0x3F);        // flags mask
  fixed.U32(0);           // flags
  fixed.U32(0x00010001);  // VOS_DOS_WINDOWS16
  fixed.U32(2);           // VFT_DLL
  fixed.U32(0);
  fixed.U32(0);
  fixed.U32(0);

  Block root{"VS_VERSION_INFO", fixed.Bytes(), {}};
  Block strings{"StringFileInfo", {}, {}};
  std::vector<std::pair<uint16_t, uint16_t>> translations = v.translations;
  if (translations.empty()) translations.emplace_back(0x0409, 0x04E4);
  for (const auto& [lang, cp] : translations) {
    char key[16];
    snprintf(key, sizeof key, "%04X%04X", lang, cp);
    Block table{key, {}, {}};
    for (const auto& [name, text] : v.values) table.children.push_back(Block{name, TextValue(text), {}});
    strings.children.push_back(table);
  }
  ByteWriter pairs;
  for (const auto& [lang, cp] : translations) {
    pairs.U16(lang);
    pairs.U16(cp);
  }
  Block vars{"VarFileInfo", {}, {Block{"Translation", pairs.Bytes(), {}}}};
  root.children = {strings, vars};

  ByteWriter w;
  WriteBlock(w, root);
  return w.Bytes();
}

std::vector<uint8_t> ResourceBlob(const Script& s) {
  struct Item {
    uint16_t type, id;
    std::vector<uint8_t> data;
  };
  std::vector<Item> items;  // in the order of their types
  for (const auto& [id, c] : s.cursors) items.push_back({1, uint16_t(id), IconResourceData(c, true)});
  for (const auto& [id, image] : s.bitmaps) items.push_back({2, uint16_t(id), image});
  for (const auto& [id, i] : s.icons) items.push_back({3, uint16_t(id), IconResourceData(i, false)});
  for (const auto& [id, d] : s.dialogs) items.push_back({5, uint16_t(id), DialogTemplate(d)});
  std::set<int> blocks;
  for (const auto& [id, text] : s.strings) blocks.insert((id >> 4) + 1);
  for (int block : blocks) {
    ByteWriter w;
    for (int i = 0; i < 16; ++i) {
      auto it = s.strings.find((block - 1) * 16 + i);
      const std::string text = it == s.strings.end() ? "" : it->second;
      w.U8(uint32_t(text.size()));
      w.Raw(text.data(), text.size());
    }
    items.push_back({6, uint16_t(block), w.Bytes()});
  }
  for (const auto& [id, c] : s.cursors) items.push_back({12, uint16_t(id), IconGroup(c, id, true)});
  for (const auto& [id, i] : s.icons) items.push_back({14, uint16_t(id), IconGroup(i, id, false)});
  if (s.hasVersion) items.push_back({16, 1, VersionBlock(s.version)});

  const size_t headerSize = 16 + 12 * items.size();
  ByteWriter w;
  w.Raw("MFPRES1", 8);  // the magic text and its zero
  w.U32(uint32_t(items.size()));
  w.U32(0);  // total size, below
  size_t at = headerSize;
  for (const Item& it : items) {
    at = (at + 3) & ~size_t(3);
    w.U16(it.type);
    w.U16(it.id);
    w.U32(uint32_t(at));
    w.U32(uint32_t(it.data.size()));
    at += it.data.size();
  }
  for (const Item& it : items) {
    w.Align(4);
    w.Raw(it.data.data(), it.data.size());
  }
  w.PutU32(12, uint32_t(w.Size()));
  return w.Bytes();
}

std::string BlobSource(const std::vector<uint8_t>& blob) {
  std::string out =
      "// Generated by mfp-rc from a resource script. Do not edit.\n"
      "extern \"C\" __attribute__((visibility(\"default\"), aligned(4)))\n"
      "const unsigned char mfp_resources[] = {\n";
  char buf[8];
  for (size_t i = 0; i < blob.size(); ++i) {
    snprintf(buf, sizeof buf, "%u,", blob[i]);
    out += buf;
    if (i % 24 == 23) out += "\n";
  }
  out += "\n};\n";
  return out;
}

}  // namespace rc
