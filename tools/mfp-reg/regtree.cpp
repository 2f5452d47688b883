// Walking and changing the registry for the tool.
#include "regtree.h"

#include <strings.h>

#include <functional>

#include "win/errors.h"
#include "win/registry.h"

namespace mfpreg {
namespace {

// Closes a key handle at the end of a scope.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (key_) RegCloseKey(key_);
  }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }
  void Reset(HKEY key = nullptr) {
    if (key_) RegCloseKey(key_);
    key_ = key;
  }

 private:
  HKEY key_ = nullptr;
};

LONG ReadSubkeys(HKEY key, std::vector<std::string>& names) {
  names.clear();
  DWORD maxName = 0;
  LONG rc = RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, &maxName, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  std::string buf(maxName + 1, '\0');
  for (DWORD i = 0;; ++i) {
    rc = RegEnumKey(key, i, buf.data(), static_cast<DWORD>(buf.size()));
    if (rc == ERROR_MORE_DATA) {  // a longer name arrived meanwhile
      buf.resize(buf.size() * 2 + 256);
      --i;
      continue;
    }
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    names.emplace_back(buf.c_str());
  }
}

// Walks the tree below `key`: visit(display path, depth, values) for each
// key, parents before children.
using Visitor = std::function<void(const std::string&, int, const std::vector<Value>&)>;

LONG Walk(HKEY key, const std::string& display, int depth, const Visitor& visit) {
  std::vector<Value> values;
  std::vector<std::string> subkeys;
  LONG rc = ReadValues(key, values);
  if (rc == ERROR_SUCCESS) rc = ReadSubkeys(key, subkeys);
  if (rc != ERROR_SUCCESS) return rc;
  visit(display, depth, values);
  for (const std::string& name : subkeys) {
    KeyHandle sub;
    rc = RegOpenKeyEx(key, name.c_str(), 0, KEY_READ, sub.Out());
    if (rc == ERROR_FILE_NOT_FOUND) continue;  // deleted meanwhile
    if (rc == ERROR_SUCCESS) rc = Walk(sub.Get(), display + "\\" + name, depth + 1, visit);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return ERROR_SUCCESS;
}

// Opens the key and finds the path to show for it: the root's name as
// asked, then each component with the case it was created with.
LONG OpenForReading(const KeyPath& path, KeyHandle& key, std::string& display) {
  LONG rc = RegOpenKeyEx(path.root, path.sub.c_str(), 0, KEY_READ, key.Out());
  if (rc != ERROR_SUCCESS) return rc;
  std::string rootStored, stored;
  rc = mfp::RegKeyPath(path.root, rootStored);
  if (rc == ERROR_SUCCESS) rc = mfp::RegKeyPath(key.Get(), stored);
  if (rc != ERROR_SUCCESS) return rc;
  display = path.rootName + stored.substr(rootStored.size());
  return ERROR_SUCCESS;
}

std::string LastComponent(const std::string& path) {
  size_t cut = path.rfind('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool ParseKeyPath(std::string_view path, KeyPath& out, std::string& error) {
  struct RootName {
    const char* longName;
    const char* shortName;
    HKEY key;
  } roots[] = {
      {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
      {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
      {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
      {"HKEY_USERS", "HKU", HKEY_USERS},
  };
  size_t cut = path.find('\\');
  std::string first(path.substr(0, cut));
  for (const RootName& r : roots) {
    if (strcasecmp(first.c_str(), r.longName) == 0 || strcasecmp(first.c_str(), r.shortName) == 0) {
      out.root = r.key;
      out.rootName = r.longName;
      out.sub = cut == std::string_view::npos ? std::string() : std::string(path.substr(cut + 1));
      while (!out.sub.empty() && out.sub.back() == '\\') out.sub.pop_back();
      return true;
    }
  }
  error = "\"" + first +
          "\" is not a registry root (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, "
          "HKEY_USERS or HKLM, HKCU, HKCR, HKU)";
  return false;
}

std::string ErrorText(LONG code) {
  const char* text;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      text = "no such key or value";
      break;
    case ERROR_ACCESS_DENIED:
      text = "access denied (roots and the keys behind them cannot be deleted)";
      break;
    case ERROR_INVALID_HANDLE:
      text = "invalid key handle";
      break;
    case ERROR_INVALID_PARAMETER:
      text = "invalid parameter (a key name is longer than 255 bytes?)";
      break;
    case ERROR_OUTOFMEMORY:
      text = "out of memory";
      break;
    case ERROR_BUSY:
      text = "the registry database stayed locked by another process";
      break;
    case ERROR_BADDB:
      text = "the file is not a registry database of this system";
      break;
    case ERROR_REGISTRY_CORRUPT:
      text = "the registry database is damaged";
      break;
    case ERROR_REGISTRY_IO_FAILED:
      text = "the registry database cannot be read or written";
      break;
    case ERROR_KEY_DELETED:
      text = "the key was deleted meanwhile";
      break;
    default:
      text = "registry error";
      break;
  }
  return std::string(text) + " (error " + std::to_string(code) + ")";
}

LONG ReadValues(HKEY key, std::vector<Value>& values) {
  values.clear();
  DWORD maxName = 0, maxData = 0;
  LONG rc = RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                            nullptr, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  std::string name(maxName + 1, '\0');
  std::string data(maxData, '\0');
  for (DWORD i = 0;; ++i) {
    DWORD cchName = static_cast<DWORD>(name.size());
    DWORD cbData = static_cast<DWORD>(data.size());
    DWORD type = 0;
    rc = RegEnumValue(key, i, name.data(), &cchName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &cbData);
    if (rc == ERROR_MORE_DATA) {  // a longer name or value arrived meanwhile
      name.resize(name.size() * 2 + 256);
      data.resize(std::max<size_t>(data.size() * 2, cbData));
      --i;
      continue;
    }
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return rc;
    values.push_back(Value{name.substr(0, cchName), type, data.substr(0, cbData)});
  }
}

LONG ListTree(const KeyPath& path, std::ostream& out) {
  KeyHandle key;
  std::string display;
  LONG rc = OpenForReading(path, key, display);
  if (rc != ERROR_SUCCESS) return rc;
  return Walk(key.Get(), display, 0, [&](const std::string& keyPath, int depth, const std::vector<Value>& values) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out << indent << KeyText(depth == 0 ? keyPath : LastComponent(keyPath) + "\\") << "\n";
    for (const Value& v : values) {
      std::string name = v.name.empty() ? std::string("@") : Quote(v.name);
      out << indent << "  " << name << " = " << Describe(v, indent + "      ") << "\n";
    }
  });
}

LONG ExportTree(const KeyPath& path, std::ostream& out) {
  KeyHandle key;
  std::string display;
  LONG rc = OpenForReading(path, key, display);
  if (rc != ERROR_SUCCESS) return rc;
  out << kFileHeader << "\n";
  return Walk(key.Get(), display, 0, [&](const std::string& keyPath, int, const std::vector<Value>& values) {
    out << "\n" << KeyLine(keyPath) << "\n";
    for (const Value& v : values) out << ValueLine(v) << "\n";
  });
}

bool ResolveImportKeys(const std::vector<ImportStep>& steps, std::vector<KeyPath>& keys, std::string& error) {
  keys.assign(steps.size(), KeyPath());
  for (size_t i = 0; i < steps.size(); ++i) {
    std::string why;
    if (!ParseKeyPath(steps[i].key, keys[i], why)) {
      error = "line " + std::to_string(steps[i].line) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ApplyImport(const std::vector<ImportStep>& steps, const std::vector<KeyPath>& paths, std::string& error) {
  KeyHandle current;
  for (size_t i = 0; i < steps.size(); ++i) {
    const ImportStep& step = steps[i];
    LONG rc = ERROR_SUCCESS;
    switch (step.kind) {
      case ImportStep::kCreateKey:
        current.Reset();
        rc = RegCreateKeyEx(paths[i].root, paths[i].sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, current.Out(), nullptr);
        break;
      case ImportStep::kDeleteKey:
        current.Reset();
        rc = RegDeleteKey(paths[i].root, paths[i].sub.c_str());
        if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
        break;
      case ImportStep::kSetValue:
        rc = RegSetValueEx(current.Get(), step.value.name.c_str(), 0, step.value.type,
                           reinterpret_cast<const BYTE*>(step.value.data.data()),
                           static_cast<DWORD>(step.value.data.size()));
        break;
      case ImportStep::kDeleteValue:
        rc = RegDeleteValue(current.Get(), step.value.name.c_str());
        if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
        break;
    }
    if (rc != ERROR_SUCCESS) {
      error = "line " + std::to_string(step.line) + ": " + KeyText(paths[i].Full()) + ": " + ErrorText(rc);
      return false;
    }
  }
  return true;
}

}  // namespace mfpreg
