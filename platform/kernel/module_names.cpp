// Reading the names files the system's programs and modules install
// (module_names.h), once per process.
#include "module_names.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace mfp {
namespace {

// Names files are read once, on the first query, into tables that do not change afterwards. Each
// line is stripped of its comment, split into kind, name and file, and stored by kind: programs
// and modules under a lower-cased stem, monitors as a list in reading order.
struct DeclaredNames {
  std::map<std::string, std::string> programs, modules;  // lower-cased stem -> built file
  std::vector<std::pair<std::string, std::string>> monitors;
};

std::string Trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// "FAX.DRV" -> "fax", as search_path.cpp turns a Windows name into a stem.
std::string StemOf(std::string name) {
  // A dot in first place is not an extension, so ".drv" stays whole. Only A to Z are lowered,
  // whatever the locale.
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
  return name;
}

void ReadLine(const std::string& raw, DeclaredNames& names) {
  const std::string line = Trimmed(raw.substr(0, raw.find('#')));
  const size_t blank = line.find_first_of(" \t"), equals = line.find('=');
  // The first blank ends the kind and has to come before the equals sign. In "module FAX.DRV =
  // imgdrv16.so" they stand at 6 and 15, and the text between them trims to "FAX.DRV".
  if (blank == std::string::npos || equals == std::string::npos || equals < blank) return;
  const std::string kind = line.substr(0, blank);
  const std::string name = Trimmed(line.substr(blank, equals - blank));
  const std::string file = Trimmed(line.substr(equals + 1));
  if (name.empty() || file.empty()) return;
  // emplace keeps the entry already there, so the first file in sorted order wins when two declare
  // the same stem. Monitors are all kept, duplicates included.
  if (kind == "program") names.programs.emplace(StemOf(name), file);
  if (kind == "module") names.modules.emplace(StemOf(name), file);
  if (kind == "monitor") names.monitors.emplace_back(name, file);
}

DeclaredNames ReadNamesFiles() {
  DeclaredNames names;
  const std::string& lib = PlatformLibDir();
  if (lib.empty()) return names;
  const std::string folder = lib + "/names";
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      // The suffix has six characters, so a file called just ".names" is passed over.
      if (file.size() > 6 && file.compare(file.size() - 6, 6, ".names") == 0) files.push_back(file);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());  // the same order in every process
  for (const std::string& file : files) {
    std::ifstream in(folder + "/" + file);
    for (std::string line; std::getline(in, line);) ReadLine(line, names);
  }
  return names;
}

const DeclaredNames& Names() {
  static const DeclaredNames names = ReadNamesFiles();
  return names;
}

}  // namespace

// The stem must already be lower-cased and without extension. The returned pointer refers into the
// unchanging table, so callers need not free it.
const char* DeclaredBuiltName(const std::string& stem, FileKind kind) {
  const auto& table = kind == FileKind::kProgram ? Names().programs : Names().modules;
  auto found = table.find(stem);
  return found == table.end() ? nullptr : found->second.c_str();
}

std::vector<std::pair<std::string, std::string>> DeclaredPortMonitors() { return Names().monitors; }

}  // namespace mfp
