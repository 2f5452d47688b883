// Addresses and names: inet_addr, inet_ntoa, gethostbyname, gethostname.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "socket_object.h"
#include "win/errors.h"

namespace mfp::winsock {
namespace {

// The per-thread answer of gethostbyname.
struct HostAnswer {
  std::string name;
  std::vector<uint32_t> addresses;
  // Points into addresses, so it must be rebuilt whenever that vector changes; entry in turn
  // points into all the other fields.
  std::vector<char*> addressList;
  char* aliases[1] = {nullptr};
  hostent entry{};
};

// One part of a dotted address: decimal, octal (leading 0) or hexadecimal
// (0x); false for no digits, a bad digit or more than 32 bits.
bool ReadPart(const char*& p, uint64_t& value) {
  // A lone "0" stays decimal, since no digit follows it. "010" reads as octal 8, and "08" fails
  // because 8 is no octal digit.
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  } else if (p[0] == '0' && p[1] >= '0' && p[1] <= '9') {
    base = 8;
    ++p;
  }
  value = 0;
  int digits = 0;
  for (;; ++p, ++digits) {
    int d;
    char c = *p;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    if (d >= base) return false;
    value = value * base + d;
    // Checked after each digit, so the 64-bit value never gets near overflow, however long the
    // text.
    if (value > 0xFFFFFFFFull) return false;
  }
  return digits > 0;
}

}  // namespace

u_long inet_addr(const char* cp) {
  if (!cp) return INADDR_NONE;
  uint64_t parts[4];
  int count = 0;
  const char* p = cp;
  for (;;) {
    // A fifth part, an empty part such as in "1..2", and a trailing dot all end here.
    if (count == 4 || !ReadPart(p, parts[count])) return INADDR_NONE;
    ++count;
    if (*p == '\0') break;
    if (*p++ != '.') return INADDR_NONE;
  }
  // The last part fills what the earlier ones leave: a, a.b (8.24),
  // a.b.c (8.8.16), a.b.c.d (8.8.8.8).
  uint64_t host = 0;
  for (int i = 0; i < count - 1; ++i) {
    if (parts[i] > 0xFF) return INADDR_NONE;
    // The first part lands in the top byte, the next one below it. "127.1" gives 127 << 24 and
    // then the last part 1, so 0x7F000001.
    host |= parts[i] << (24 - 8 * i);
  }
  uint64_t last = parts[count - 1];
  // The limit shrinks by 8 bits per earlier part: with two parts the last may reach 0xFFFFFF, with
  // four only 0xFF.
  if (last > (0xFFFFFFFFull >> (8 * (count - 1)))) return INADDR_NONE;
  host |= last;
  return htonl(static_cast<u_long>(host));
}

char* inet_ntoa(in_addr in) {
  thread_local char text[16];
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&in.s_addr);
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

hostent* gethostbyname(const char* name) {
  if (!mfp::net::WinsockStarted()) return nullptr;
  // Declared outside the block because name may point into it until Resolve has finished.
  std::string own;
  if (!name) {
    if (!mfp::net::HostName(own)) return nullptr;
    name = own.c_str();
  }
  thread_local HostAnswer answer;
  // Resolving into locals leaves the thread's previous answer whole on failure, and lets name
  // point into that answer.
  std::vector<uint32_t> addresses;
  std::string canonical;
  if (int error = mfp::net::Resolve(name, addresses, canonical)) {
    SetLastError(static_cast<DWORD>(error));
    return nullptr;
  }
  // Winsock answers at most 35 addresses.
  if (addresses.size() > 35) addresses.resize(35);
  answer.name = canonical;
  answer.addresses = addresses;
  answer.addressList.clear();
  // Pointers are taken only after answer.addresses has its final contents; a later change in size
  // could move the elements and leave them dangling.
  for (uint32_t& a : answer.addresses) answer.addressList.push_back(reinterpret_cast<char*>(&a));
  answer.addressList.push_back(nullptr);
  answer.entry = hostent{answer.name.data(), answer.aliases, static_cast<short>(AF_INET), 4,
                         answer.addressList.data()};
  return &answer.entry;
}

int gethostname(char* name, int namelen) {
  if (!mfp::net::WinsockStarted()) return SOCKET_ERROR;
  std::string own;
  if (!mfp::net::HostName(own)) return SOCKET_ERROR;
  // The terminator needs a byte too: a name of 5 characters fails with namelen 5 and fits with 6.
  if (!name || namelen <= static_cast<int>(own.size())) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  std::memcpy(name, own.c_str(), own.size() + 1);
  return 0;
}

}  // namespace mfp::winsock
