// The module names the render program and the print processor load.
#include "imgengine/ime.h"
#include "win/strings.h"

namespace ime {

std::string WithDllExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && lstrcmpiA(name.c_str() + dot, ".dll") == 0) return name;
  return name + ".dll";
}

}  // namespace ime
