// Fuzz target: the registry tool's import text. Whatever the text:
// - a file that parses gives value and key lines that parse back to the
//   same values and keys (the export form of each step);
// - the values it sets, stored in the registry, survive an export and an
//   import: read back after importing the export they are the same bytes
//   and types, and the export of the imported tree is the same text.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_root.h"
#include "regtext.h"
#include "regtree.h"
#include "win/errors.h"
#include "win/registry.h"

using mfpreg::ImportStep;
using mfpreg::KeyPath;
using mfpreg::Value;

namespace {

// Values and keys beyond this many are left to the text checks: each
// registry change is a database transaction.
constexpr size_t kMaxStored = 12;
const char* const kFuzzKey = "HKEY_LOCAL_MACHINE\\Fuzz";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Parse(const std::string& text, std::vector<ImportStep>& steps) {
  std::string error;
  return mfpreg::ParseFile(text, steps, error);
}

bool SameValue(const Value& a, const Value& b) { return a.name == b.name && a.type == b.type && a.data == b.data; }

// Each step's own export lines parse back to the same step.
void CheckTextRoundTrip(const std::vector<ImportStep>& steps) {
  const std::string header = std::string(mfpreg::kFileHeader) + "\n";
  for (const ImportStep& step : steps) {
    std::vector<ImportStep> back;
    if (step.kind == ImportStep::kSetValue) {
      Check(Parse(header + mfpreg::KeyLine(step.key) + "\n" + mfpreg::ValueLine(step.value) + "\n", back));
      Check(back.size() == 2 && back[0].key == step.key && back[1].kind == ImportStep::kSetValue &&
            SameValue(back[1].value, step.value));
    } else if (step.kind == ImportStep::kCreateKey) {
      Check(Parse(header + mfpreg::KeyLine(step.key) + "\n", back));
      Check(back.size() == 1 && back[0].kind == ImportStep::kCreateKey && back[0].key == step.key);
    }
  }
}

std::string Export(const KeyPath& key) {
  std::ostringstream out;
  Check(mfpreg::ExportTree(key, out) == ERROR_SUCCESS);
  return out.str();
}

std::vector<Value> Values(const KeyPath& key) {
  HKEY handle = nullptr;
  std::vector<Value> values;
  Check(RegOpenKeyEx(key.root, key.sub.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS);
  Check(mfpreg::ReadValues(handle, values) == ERROR_SUCCESS);
  RegCloseKey(handle);
  return values;
}

void Import(const std::string& text) {
  std::vector<ImportStep> steps;
  std::vector<KeyPath> keys;
  std::string error;
  Check(mfpreg::ParseFile(text, steps, error) && mfpreg::ResolveImportKeys(steps, keys, error) &&
        mfpreg::ApplyImport(steps, keys, error));
}

// The set values stored in one fresh key, exported, deleted and imported
// again.
void CheckRegistryRoundTrip(const std::vector<ImportStep>& steps) {
  KeyPath fuzz;
  std::string error;
  Check(mfpreg::ParseKeyPath(kFuzzKey, fuzz, error));
  RegDeleteKey(fuzz.root, fuzz.sub.c_str());
  HKEY key = nullptr;
  Check(RegCreateKeyEx(fuzz.root, fuzz.sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) == ERROR_SUCCESS);
  size_t stored = 0;
  for (const ImportStep& step : steps) {
    if (stored == kMaxStored) break;
    if (step.kind == ImportStep::kSetValue) {
      // Values the registry refuses (a name too long, say) are not stored.
      stored += RegSetValueEx(key, step.value.name.c_str(), 0, step.value.type,
                              reinterpret_cast<const BYTE*>(step.value.data.data()),
                              static_cast<DWORD>(step.value.data.size())) == ERROR_SUCCESS;
    } else if (step.kind == ImportStep::kCreateKey && !step.key.empty()) {
      // The last component of the step's key as a key below.
      const std::string name = step.key.substr(step.key.rfind('\\') + 1);
      HKEY sub = nullptr;
      if (RegCreateKeyEx(key, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub,
                         nullptr) == ERROR_SUCCESS) {
        RegCloseKey(sub);
        ++stored;
      }
    }
  }
  RegCloseKey(key);

  const std::vector<Value> before = Values(fuzz);
  const std::string exported = Export(fuzz);
  Check(RegDeleteKey(fuzz.root, fuzz.sub.c_str()) == ERROR_SUCCESS);
  Import(exported);
  const std::vector<Value> after = Values(fuzz);
  Check(before.size() == after.size());
  for (size_t i = 0; i < before.size(); ++i) Check(SameValue(before[i], after[i]));
  Check(Export(fuzz) == exported);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ImportStep> steps;
  if (!Parse(text, steps)) return 0;
  CheckTextRoundTrip(steps);
  CheckRegistryRoundTrip(steps);
  return 0;
}
