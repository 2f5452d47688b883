// Fuzz target: the profile (INI) reader and writer. Whatever the file's
// bytes and the edit:
// - a file read and written back unchanged gives the same bytes;
// - an edit reads back as intended (a written value as the value, a
//   deleted key or section as missing);
// - every other section keeps its entries;
// - the profile functions on the file on disk do exactly what the edit of
//   the parsed file does, and their answers keep to the buffers they get.
// Input: one control byte, then the file's bytes up to the first zero,
// then the edit's section, key and value separated by bytes 1 (a part left
// out is taken from the file: its first section, that section's first
// key).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_root.h"
#include "ini_document.h"
#include "win/paths.h"
#include "win/profile.h"

using mfp::ini::Document;
using mfp::ini::SameName;
using mfp::ini::TrimBlanks;

namespace {

constexpr const char* kFile = "FUZZ.INI";  // in C:\WINDOWS
std::string g_path;                          // its Linux path

enum Operation { kSetValue, kDeleteKey, kDeleteSection, kReplaceSection };

struct Edit {
  Operation operation = kSetValue;
  std::string section, key, value;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string ReadFile() {
  std::ifstream in(g_path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& bytes) {
  std::FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The entries of every section but `edited`, by section name in order.
std::vector<std::vector<std::string>> OtherSections(const Document& d, std::string_view edited) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& name : d.SectionNames()) {
    if (SameName(name, edited)) continue;
    out.emplace_back();
    out.back().push_back(name);
    std::vector<std::string> entries;
    d.Entries(name, entries);
    out.back().insert(out.back().end(), entries.begin(), entries.end());
  }
  return out;
}

// Whether the profile functions take the edit (the rules of win/profile.h).
bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }
bool Accepted(const Edit& e) {
  const std::string_view section = TrimBlanks(e.section), key = TrimBlanks(e.key);
  if (!OneLine(section)) return false;
  if (e.operation == kDeleteSection) return true;
  if (e.operation == kReplaceSection) {
    const std::string_view line = TrimBlanks(e.value);
    const size_t eq = line.find('=');
    return OneLine(line) && (line.empty() || line[0] != '[') && (eq == std::string_view::npos || !TrimBlanks(line.substr(0, eq)).empty());
  }
  return OneLine(key) && !key.empty() && key.find('=') == std::string_view::npos && key[0] != '[' && key[0] != ';' &&
         (e.operation == kDeleteKey || OneLine(e.value));
}

// The edit on the parsed file, as the writers make it.
void Apply(Document& d, const Edit& e) {
  const std::string_view section = TrimBlanks(e.section), key = TrimBlanks(e.key);
  switch (e.operation) {
    case kSetValue: d.SetValue(section, key, e.value); break;
    case kDeleteKey: d.DeleteKey(section, key); break;
    case kDeleteSection: d.DeleteSection(section); break;
    case kReplaceSection:
      // The data's one line (none when the value is empty).
      d.ReplaceSection(section, e.value.empty() ? std::vector<std::string>() : std::vector<std::string>{std::string(TrimBlanks(e.value))});
      break;
  }
}

// The edit through the profile functions.
bool ApplyOnDisk(const Edit& e) {
  const char* section = e.section.c_str();
  switch (e.operation) {
    case kSetValue: return WritePrivateProfileString(section, e.key.c_str(), e.value.c_str(), kFile);
    case kDeleteKey: return WritePrivateProfileString(section, e.key.c_str(), nullptr, kFile);
    case kDeleteSection: return WritePrivateProfileString(section, nullptr, nullptr, kFile);
    case kReplaceSection: {
      std::string data = e.value;
      data.append(2, '\0');
      return WritePrivateProfileSection(section, data.c_str(), kFile);
    }
  }
  return false;
}

// The edit reads back as intended from the parsed file.
void CheckReadBack(const Document& d, const Edit& e) {
  const std::string_view section = TrimBlanks(e.section), key = TrimBlanks(e.key);
  const std::optional<std::string> value = d.Value(section, key);
  std::vector<std::string> keys;
  switch (e.operation) {
    case kSetValue: Check(value && *value == TrimBlanks(e.value)); break;
    case kDeleteKey: Check(!value); break;
    case kDeleteSection: Check(!d.KeyNames(section, keys)); break;
    case kReplaceSection: {
      std::vector<std::string> entries;
      Check(d.Entries(section, entries));
      const std::string_view line = TrimBlanks(e.value);
      const size_t eq = line.find('=');
      if (eq == std::string_view::npos || line[0] == ';' || e.value.empty()) {
        Check(entries.empty());
      } else {
        Check(entries.size() == 1 &&
              entries[0] == std::string(TrimBlanks(line.substr(0, eq))) + "=" + std::string(TrimBlanks(line.substr(eq + 1))));
      }
      break;
    }
  }
}

// The readers' answers on the file on disk keep to a buffer of exactly
// `size` bytes and end as the list rules say.
void CheckAnswers(const Edit& e, DWORD size) {
  std::unique_ptr<char[]> buffer(new char[size ? size : 1]);
  const DWORD n = GetPrivateProfileString(e.section.c_str(), e.key.c_str(), "default", buffer.get(), size, kFile);
  if (size) Check(n < size && buffer[n] == '\0');
  for (int list = 0; list < 3; ++list) {
    DWORD got = 0;
    if (list == 0) got = GetPrivateProfileSectionNames(buffer.get(), size, kFile);
    if (list == 1) got = GetPrivateProfileSection(e.section.c_str(), buffer.get(), size, kFile);
    if (list == 2) got = GetPrivateProfileString(e.section.c_str(), nullptr, "", buffer.get(), size, kFile);
    if (size == 0) continue;
    // A list that fits: its last zero after the zero of its last string;
    // one cut: two zeros at the end of the buffer, the answer size - 2.
    Check(got < size && buffer[got] == '\0');
    Check(got == 0 || buffer[got - 1] == '\0' || (got == size - 2 && buffer[got + 1] == '\0'));
  }
  (void)GetPrivateProfileInt(e.section.c_str(), e.key.c_str(), -7, kFile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeRoot();
  if (!mfp::MapPath((std::string("C:\\WINDOWS\\") + kFile).c_str(), g_path)) std::abort();
  std::filesystem::create_directories(std::filesystem::path(g_path).parent_path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t zero = rest.find('\0');
  const std::string file(rest.substr(0, zero));

  // Unchanged, the file comes back byte for byte.
  Document document(file);
  Check(document.Bytes() == file);

  Edit edit;
  edit.operation = static_cast<Operation>(control & 3);
  std::string_view fields = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  std::string parts[3];
  bool given[3] = {};
  for (int i = 0; i < 3 && !fields.empty(); ++i) {
    const size_t end = fields.find('\1');
    parts[i] = std::string(fields.substr(0, end));
    parts[i].resize(std::strlen(parts[i].c_str()));  // the functions take C strings
    given[i] = true;
    fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 1);
  }
  const std::vector<std::string> sections = document.SectionNames();
  edit.section = given[0] ? parts[0] : sections.empty() ? "S" : sections[(control >> 2) % sections.size()];
  std::vector<std::string> keys;
  document.KeyNames(TrimBlanks(edit.section), keys);
  edit.key = given[1] ? parts[1] : keys.empty() ? "k" : keys[(control >> 4) % keys.size()];
  edit.value = parts[2];
  const bool accepted = Accepted(edit);

  // The edit on the parsed file: it reads back, other sections stay.
  Document edited(file);
  if (accepted) {
    Apply(edited, edit);
    CheckReadBack(edited, edit);
    Check(OtherSections(edited, TrimBlanks(edit.section)) == OtherSections(document, TrimBlanks(edit.section)));
  }

  // The same through the profile functions on the file on disk.
  WriteFile(file);
  const bool done = ApplyOnDisk(edit);
  Check(done == accepted);
  Check(ReadFile() == (accepted ? edited.Bytes() : file));
  CheckAnswers(edit, static_cast<DWORD>(control >> 6) * 7);
  CheckAnswers(edit, 300);
  return 0;
}
