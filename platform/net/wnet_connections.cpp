// Where the network connections come from: a list set in the process, or
// the file named by MFP_NET_CONNECTIONS.
#include "wnet_connections.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "win/strings.h"

namespace mfp {
namespace {

std::mutex g_mutex;
std::optional<std::vector<NetConnection>> g_connections;

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

// "<type> <local> <remote...>"; false for a line that is not one.
bool ParseLine(const std::string& raw, NetConnection& out) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return false;
  size_t typeEnd = line.find_first_of(" \t");
  if (typeEnd == std::string::npos) return false;
  std::string type = line.substr(0, typeEnd);
  std::string rest = Trim(line.substr(typeEnd));
  size_t localEnd = rest.find_first_of(" \t");
  if (localEnd == std::string::npos) return false;
  if (type == "print") out.type = RESOURCETYPE_PRINT;
  else if (type == "disk") out.type = RESOURCETYPE_DISK;
  else return false;
  out.localName = Utf8ToCp1252(rest.substr(0, localEnd));
  out.remoteName = Utf8ToCp1252(Trim(rest.substr(localEnd)));
  return !out.remoteName.empty();
}

}  // namespace

void SetNetworkConnections(const std::vector<NetConnection>& connections) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_connections = connections;
}

void ClearNetworkConnections() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_connections.reset();
}

namespace net {

std::optional<std::vector<NetConnection>> ConfiguredConnections() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_connections) return g_connections;
  }
  const char* file = std::getenv("MFP_NET_CONNECTIONS");
  if (!file || !*file) return std::nullopt;
  std::vector<NetConnection> list;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    NetConnection c{};
    if (ParseLine(line, c)) list.push_back(c);
  }
  return list;
}

}  // namespace net
}  // namespace mfp
