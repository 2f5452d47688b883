// Writes <count> keys "<prefix><i>=value<i>" into one section of a profile
// file, one WritePrivateProfileString call each; used by the tests to make
// several processes write one file at the same time.
//   profile_writer <file> <section> <prefix> <count>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/errors.h"
#include "win/profile.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s <file> <section> <prefix> <count>\n", argv[0]);
    return 2;
  }
  int count = atoi(argv[4]);
  for (int i = 0; i < count; ++i) {
    std::string key = argv[3] + std::to_string(i);
    std::string value = "value" + std::to_string(i);
    if (!WritePrivateProfileString(argv[2], key.c_str(), value.c_str(), argv[1])) {
      fprintf(stderr, "write of %s failed, error %u\n", key.c_str(), unsigned(GetLastError()));
      return 1;
    }
  }
  return 0;
}
