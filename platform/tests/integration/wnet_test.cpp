// Network enumeration: no network until one is configured, then the
// connections of the asked scope and type, with the buffer rules.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "net_peers.h"
#include "win/errors.h"
#include "win/wnet.h"

namespace {

// The connections come from an environment variable or from a list set in the process. Both
// outlive a single test, so both are cleared before and after; otherwise one test's network would
// appear in the next.
class WNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("MFP_NET_CONNECTIONS");
    mfp::ClearNetworkConnections();
  }
  void TearDown() override {
    unsetenv("MFP_NET_CONNECTIONS");
    mfp::ClearNetworkConnections();
  }

  // Every (local, remote) pair an enumeration lists, read `perCall` at a time.
  static std::vector<std::pair<std::string, std::string>> ListAll(DWORD scope, DWORD type, DWORD perCall = 0xFFFFFFFF) {
    // Opens, reads to the end and closes, so it also checks the normal answers on the way. It
    // needs a configured network: without one the open fails with ERROR_NO_NETWORK.
    std::vector<std::pair<std::string, std::string>> found;
    HANDLE h = nullptr;
    EXPECT_EQ(WNetOpenEnumA(scope, type, 0, nullptr, &h), static_cast<DWORD>(NO_ERROR));
    // The buffer begins with NETRESOURCEA records, which hold pointers, so it is aligned for them.
    alignas(8) BYTE buffer[4096];
    for (;;) {
      // Both values are in and out: the call replaces the wish with the number of entries
      // delivered. They are set anew for each call. 0xFFFFFFFF asks for as many entries as fit.
      DWORD count = perCall, size = sizeof buffer;
      DWORD r = WNetEnumResourceA(h, &count, buffer, &size);
      if (r == ERROR_NO_MORE_ITEMS) break;
      EXPECT_EQ(r, static_cast<DWORD>(NO_ERROR));
      // Leaves on an unexpected error too; a call that kept failing would otherwise loop forever.
      if (r != NO_ERROR) break;
      auto* entries = reinterpret_cast<NETRESOURCEA*>(buffer);
      // The names point into the buffer, which the next call overwrites, so they are copied into
      // strings here.
      for (DWORD i = 0; i < count; ++i) found.emplace_back(entries[i].lpLocalName, entries[i].lpRemoteName);
    }
    EXPECT_EQ(WNetCloseEnum(h), static_cast<DWORD>(NO_ERROR));
    return found;
  }
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(WNetTest, NoNetworkUntilConfigured) {
  HANDLE h = nullptr;
  // The answer is the same for the whole network and for connected printers: with nothing
  // configured the open itself fails and h keeps its null.
  EXPECT_EQ(WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, 0, nullptr, &h), static_cast<DWORD>(ERROR_NO_NETWORK));
  EXPECT_EQ(WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_PRINT, 0, nullptr, &h), static_cast<DWORD>(ERROR_NO_NETWORK));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_NETWORK));
  EXPECT_EQ(h, nullptr);
}

TEST_F(WNetTest, ConnectionsByScopeAndType) {
  mfp::SetNetworkConnections({{RESOURCETYPE_PRINT, "LPT2:", "\\\\SERVER\\Laser", "", ""},
                              {RESOURCETYPE_DISK, "F:", "\\\\SERVER\\Share", "", ""},
                              {RESOURCETYPE_PRINT, "LPT3:", "\\\\OTHER\\Colour", "second floor", "Provider"}});
  // The two printers in the order they were set, without the disk between them.
  Pairs prints{{"LPT2:", "\\\\SERVER\\Laser"}, {"LPT3:", "\\\\OTHER\\Colour"}};
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_PRINT), prints);
  // One entry per call must give the same list, so the handle has to remember its place between
  // calls.
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_PRINT, 1), prints);
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_ANY).size(), 3u);
  // With a network configured, the global scope opens normally and lists nothing. That differs
  // from having no network, where the open fails.
  EXPECT_EQ(ListAll(RESOURCE_GLOBALNET, RESOURCETYPE_ANY), Pairs{});

  HANDLE h = nullptr;
  // 9 is not a known scope; a bad argument gets a code of its own and not an empty list.
  EXPECT_EQ(WNetOpenEnumA(9, RESOURCETYPE_ANY, 0, nullptr, &h), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WNetTest, SmallBufferAnswersTheSizeOfTheNextEntry) {
  mfp::SetNetworkConnections({{RESOURCETYPE_PRINT, "LPT2:", "\\\\SERVER\\Laser", "note", ""}});
  HANDLE h = nullptr;
  ASSERT_EQ(WNetOpenEnumA(RESOURCE_CONNECTED, RESOURCETYPE_PRINT, 0, nullptr, &h), static_cast<DWORD>(NO_ERROR));
  // The record, then "LPT2:", the remote name, "note", "Microsoft Network", each with its zero.
  DWORD needed = sizeof(NETRESOURCEA) + 6 + 15 + 5 + 18;
  alignas(8) BYTE buffer[512];
  // One byte too few. The call must then deliver nothing, report the size it needs and keep the
  // entry for the next call.
  DWORD count = 0xFFFFFFFF, size = needed - 1;
  EXPECT_EQ(WNetEnumResourceA(h, &count, buffer, &size), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(size, needed);
  EXPECT_EQ(count, 0u);
  count = 0xFFFFFFFF;
  // size still holds the answer of the failed call, so this also proves that exactly that many
  // bytes are enough.
  EXPECT_EQ(WNetEnumResourceA(h, &count, buffer, &size), static_cast<DWORD>(NO_ERROR));
  ASSERT_EQ(count, 1u);
  auto* entry = reinterpret_cast<NETRESOURCEA*>(buffer);
  EXPECT_STREQ(entry->lpProvider, "Microsoft Network");
  EXPECT_STREQ(entry->lpComment, "note");
  EXPECT_EQ(entry->dwType, static_cast<DWORD>(RESOURCETYPE_PRINT));
  // Every text lies inside the given size.
  EXPECT_GE(reinterpret_cast<BYTE*>(entry->lpLocalName), buffer + sizeof(NETRESOURCEA));
  EXPECT_LT(reinterpret_cast<BYTE*>(entry->lpRemoteName), buffer + needed);
  count = 0xFFFFFFFF;
  EXPECT_EQ(WNetEnumResourceA(h, &count, buffer, &size), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_EQ(WNetCloseEnum(h), static_cast<DWORD>(NO_ERROR));
  // The first close ends the handle's life, so a second one is refused.
  EXPECT_EQ(WNetCloseEnum(h), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WNetTest, ConnectionsFromTheNamedFile) {
  // A writable array, because mkdtemp replaces the X letters in place.
  char dir[] = "/tmp/mfp-wnet-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string file = std::string(dir) + "/connections";
  setenv("MFP_NET_CONNECTIONS", file.c_str(), 1);
  // A named file that does not exist yet: a network with nothing connected.
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_PRINT), Pairs{});

  // Writing the file now must change the next listing, so the earlier empty answer may not be
  // remembered. The lines cover a comment, a blank line, trailing blanks with a carriage return, a
  // disk, an entry without a remote name, an unknown kind, and tabs as separators.
  mfp::test::WriteWholeFile(file,
                            "# printers of the office\n"
                            "\n"
                            "print LPT2: \\\\SERVER\\Laser 4 \r\n"
                            "disk F: \\\\SERVER\\Share\n"
                            "print broken\n"
                            "modem COM2: \\\\X\\Y\n"
                            "print\tLPT3:\t\\\\CAF\xC3\x89\\Imprimante\n");
  // The blank inside "Laser 4" stays while those at the line's end go. The file is UTF-8 and the
  // names come out in the ANSI code page, so the bytes C3 89 become the single byte C9.
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_PRINT),
            (Pairs{{"LPT2:", "\\\\SERVER\\Laser 4"}, {"LPT3:", "\\\\CAF\xC9\\Imprimante"}}));

  // A list set in the process wins over the file.
  mfp::SetNetworkConnections({});
  // An empty list still counts as set: the network exists with no connections, and the file's two
  // printers are hidden. ClearNetworkConnections instead removes the list.
  EXPECT_EQ(ListAll(RESOURCE_CONNECTED, RESOURCETYPE_PRINT), Pairs{});
  // The file goes first, since rmdir removes only an empty folder.
  std::remove(file.c_str());
  rmdir(dir);
}

}  // namespace
