// mfp-reg: the registry from the command line.
//
// Exit codes: 0 done, 1 the registry or a file refused the work,
// 2 bad command line or bad input text.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "regtext.h"
#include "regtree.h"
#include "tool_exit.h"
#include "win/errors.h"
#include "win/registry.h"

namespace mfpreg {
namespace {

using mfptool::kBadInput;
using mfptool::kFailed;
using mfptool::kOk;
using mfptool::Utf8ToCp1252;

const char kUsage[] =
    "usage: mfp-reg <command> ...\n"
    "  list <key>                         the key, its values and every key below it\n"
    "  get <key> <value>                  one value (\"@\" or \"\" for the default value)\n"
    "  set [-s SEP] <key> <value> <type> <data>\n"
    "                                     write a value, creating the key; types:\n"
    "                                       sz, expand_sz   text\n"
    "                                       multi_sz        texts parted by SEP (default \"|\")\n"
    "                                       dword           0 to 4294967295, decimal or 0x hex\n"
    "                                       binary, none    hex bytes (\"01,02,ff\" or \"0102ff\")\n"
    "  delete <key> [<value>]             a key with everything below it, or one value\n"
    "  export <key> <file>                write the key and everything below it (\"-\": stdout)\n"
    "  import <file>                      read a file written by export (\"-\": stdin)\n"
    "Keys begin with HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT or HKEY_USERS\n"
    "(or HKLM, HKCU, HKCR, HKU), parts separated by backslashes. Text on the command line and\n"
    "in files is UTF-8; the registry keeps Windows-1252.\n";

constexpr mfptool::Tool kTool{"mfp-reg", kUsage};


// Command-line text in the registry's code page.
bool ToStore(const char* arg, const char* what, std::string& out) {
  if (Utf8ToCp1252(arg, out)) return true;
  fprintf(stderr, "mfp-reg: the %s \"%s\" holds a character that Windows-1252 lacks (or bad UTF-8)\n", what, arg);
  return false;
}

bool KeyArgument(const char* arg, KeyPath& key) {
  std::string bytes, error;
  if (!ToStore(arg, "key", bytes)) return false;
  if (!ParseKeyPath(bytes, key, error)) {
    kTool.Say(error);
    return false;
  }
  return true;
}

bool ValueArgument(const char* arg, std::string& name) {
  if (strcmp(arg, "@") == 0) {
    name.clear();
    return true;
  }
  return ToStore(arg, "value name", name);
}

std::string Where(const KeyPath& key) { return KeyText(key.Full()); }

int List(const KeyPath& key) {
  std::ostringstream text;
  LONG rc = ListTree(key, text);
  if (rc != ERROR_SUCCESS) return kTool.Fail(Where(key) + ": " + ErrorText(rc));
  std::cout << text.str();
  return kOk;
}

int Get(const KeyPath& key, const std::string& name) {
  HKEY h = nullptr;
  LONG rc = RegOpenKeyEx(key.root, key.sub.c_str(), 0, KEY_READ, &h);
  if (rc != ERROR_SUCCESS) return kTool.Fail(Where(key) + ": " + ErrorText(rc));
  Value v{name, REG_NONE, {}};
  DWORD cb = 0;
  rc = RegQueryValueEx(h, name.c_str(), nullptr, &v.type, nullptr, &cb);
  while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {  // the value may grow meanwhile
    v.data.resize(cb);
    rc = RegQueryValueEx(h, name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(v.data.data()), &cb);
    if (rc == ERROR_SUCCESS) {
      v.data.resize(cb);
      break;
    }
  }
  RegCloseKey(h);
  if (rc != ERROR_SUCCESS) {
    std::string what = name.empty() ? std::string("@") : Quote(name);
    return kTool.Fail(Where(key) + (rc == ERROR_FILE_NOT_FOUND ? ": no value " + what : ": " + ErrorText(rc)));
  }
  std::cout << Describe(v, "    ") << "\n";
  return kOk;
}

int Set(const KeyPath& key, const std::string& name, const char* typeWord, const char* dataArg,
        const std::string& separator) {
  DWORD type = 0;
  if (!ParseTypeWord(typeWord, type))
    return kTool.Bad(std::string("unknown type \"") + typeWord + "\" (sz, expand_sz, multi_sz, dword, binary, none)");
  std::string data, error;
  if (!DataFromArgument(type, dataArg, separator, data, error)) return kTool.Bad(error);
  HKEY h = nullptr;
  LONG rc = RegCreateKeyEx(key.root, key.sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                           nullptr);
  if (rc == ERROR_SUCCESS) {
    rc = RegSetValueEx(h, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    RegCloseKey(h);
  }
  return rc == ERROR_SUCCESS ? kOk : kTool.Fail(Where(key) + ": " + ErrorText(rc));
}

int Delete(const KeyPath& key, const std::string* name) {
  LONG rc;
  if (!name) {
    rc = RegDeleteKey(key.root, key.sub.c_str());
  } else {
    HKEY h = nullptr;
    rc = RegOpenKeyEx(key.root, key.sub.c_str(), 0, KEY_ALL_ACCESS, &h);
    if (rc == ERROR_SUCCESS) {
      rc = RegDeleteValue(h, name->c_str());
      RegCloseKey(h);
    }
  }
  return rc == ERROR_SUCCESS ? kOk : kTool.Fail(Where(key) + ": " + ErrorText(rc));
}

int Export(const KeyPath& key, const char* file) {
  std::ostringstream text;
  LONG rc = ExportTree(key, text);
  if (rc != ERROR_SUCCESS) return kTool.Fail(Where(key) + ": " + ErrorText(rc));
  if (strcmp(file, "-") == 0) {
    std::cout << text.str();
    return std::cout.flush() ? kOk : kTool.Fail("cannot write to standard output");
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text.str();
  out.close();
  return out ? kOk : kTool.Fail(std::string("cannot write ") + file + ": " + strerror(errno));
}

int Import(const char* file) {
  std::ostringstream text;
  if (strcmp(file, "-") == 0) {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(file, std::ios::binary);
    if (!in) return kTool.Fail(std::string("cannot read ") + file + ": " + strerror(errno));
    text << in.rdbuf();
  }
  std::vector<ImportStep> steps;
  std::string error;
  std::vector<KeyPath> keys;
  if (!ParseFile(text.str(), steps, error) || !ResolveImportKeys(steps, keys, error))
    return kTool.Bad(std::string(file) + ": " + error);
  if (!ApplyImport(steps, keys, error)) return kTool.Fail(std::string(file) + ": " + error);
  return kOk;
}

int Run(int argc, char** argv) {
  if (argc < 2) return kTool.Usage(nullptr);
  std::string command = argv[1];
  std::vector<const char*> args(argv + 2, argv + argc);
  std::string separator = "|";
  if (command == "set" && args.size() >= 2 && strcmp(args[0], "-s") == 0) {
    separator = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  KeyPath key;
  std::string name;
  if (command == "list" && args.size() == 1) return KeyArgument(args[0], key) ? List(key) : kBadInput;
  if (command == "get" && args.size() == 2)
    return KeyArgument(args[0], key) && ValueArgument(args[1], name) ? Get(key, name) : kBadInput;
  if (command == "set" && args.size() == 4)
    return KeyArgument(args[0], key) && ValueArgument(args[1], name) ? Set(key, name, args[2], args[3], separator)
                                                                     : kBadInput;
  if (command == "delete" && (args.size() == 1 || args.size() == 2)) {
    if (!KeyArgument(args[0], key)) return kBadInput;
    if (args.size() == 1) return Delete(key, nullptr);
    return ValueArgument(args[1], name) ? Delete(key, &name) : kBadInput;
  }
  if (command == "export" && args.size() == 2) return KeyArgument(args[0], key) ? Export(key, args[1]) : kBadInput;
  if (command == "import" && args.size() == 1) return Import(args[0]);
  if (command == "-h" || command == "--help" || command == "help") {
    fputs(kUsage, stdout);
    return kOk;
  }
  return kTool.Usage(("unknown command or wrong number of arguments: " + command).c_str());
}

}  // namespace
}  // namespace mfpreg

int main(int argc, char** argv) { return mfpreg::Run(argc, argv); }
