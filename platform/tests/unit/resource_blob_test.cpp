// The resource-blob lookup on blobs it did not build itself: whatever the
// directory declares, nothing outside the blob is read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "win/resource.h"

namespace {

using mfp::ResourceDirectory;
using mfp::ResourceEntry;

// A blob of a directory with `entries` and `data` behind them; `declared`
// replaces the size the directory states when it is not negative.
std::vector<BYTE> Blob(const std::vector<ResourceEntry>& entries, const std::vector<BYTE>& data, DWORD count,
                       long long declared = -1) {
  std::vector<BYTE> blob(sizeof(ResourceDirectory) + entries.size() * sizeof(ResourceEntry));
  if (!entries.empty()) std::memcpy(blob.data() + sizeof(ResourceDirectory), entries.data(), entries.size() * sizeof(ResourceEntry));
  blob.insert(blob.end(), data.begin(), data.end());
  ResourceDirectory dir;
  std::memcpy(dir.magic, MFP_RESOURCE_MAGIC, 8);
  dir.count = count;
  dir.size = declared >= 0 ? DWORD(declared) : DWORD(blob.size());
  std::memcpy(blob.data(), &dir, sizeof dir);
  return blob;
}

// A copy in a block of exactly its size, so a read past it is reported.
struct Exact {
  explicit Exact(const std::vector<BYTE>& bytes) : size(bytes.size()), block(new BYTE[bytes.size()]) {
    std::memcpy(block.get(), bytes.data(), size);
  }
  size_t size;
  std::unique_ptr<BYTE[]> block;
};

TEST(ResourceBlobTest, WellFormedBlobFindsItsEntriesAndStrings) {
  // String block 1 (ids 0 to 15): id 0 "ab", id 1 "c".
  const std::vector<BYTE> strings = {2, 'a', 'b', 1, 'c'};
  const DWORD at = sizeof(ResourceDirectory) + sizeof(ResourceEntry);
  const Exact blob(Blob({{6, 1, at, DWORD(strings.size())}}, strings, 1));
  const ResourceEntry* e = mfp::FindResourceEntry(blob.block.get(), blob.size, 6, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->size, strings.size());
  char text[8];
  EXPECT_EQ(mfp::LoadStringFromBlob(blob.block.get(), blob.size, 1, text, sizeof text), 1);
  EXPECT_STREQ(text, "c");
  EXPECT_EQ(mfp::FindResourceEntry(blob.block.get(), blob.size, 6, 2), nullptr);
}

// Malformed blobs answer null and read nothing outside themselves (the
// sanitizer build reports any read past the block).
TEST(ResourceBlobTest, MalformedBlobsFindNothing) {
  const DWORD at = sizeof(ResourceDirectory) + sizeof(ResourceEntry);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      // The directory alone, declaring a size below its own and one entry.
      {"declared size 0", Blob({}, {}, 1, 0)},
      {"declared size 15", Blob({}, {}, 1, 15)},
      {"declared size 1 with every count", Blob({}, {}, 0xFFFFFFFF, 1)},
      {"more entries than the blob holds", Blob({{6, 1, at, 0}}, {}, 2)},
      {"declared size above the blob", Blob({{6, 1, at, 0}}, {}, 1, at + 100)},
      {"entry data past the blob", Blob({{6, 1, at, 10}}, {1, 2, 3}, 1)},
      {"entry offset past the blob", Blob({{6, 1, at + 50, 1}}, {}, 1)},
      {"entry offset and size wrap", Blob({{6, 1, 0xFFFFFFF0, 0x20}}, {}, 1)},
  };
  for (const Case& c : cases) {
    const Exact blob(c.bytes);
    EXPECT_EQ(mfp::FindResourceEntry(blob.block.get(), blob.size, 6, 1), nullptr) << c.what;
    char text[8] = "x";
    EXPECT_EQ(mfp::LoadStringFromBlob(blob.block.get(), blob.size, 0, text, sizeof text), 0) << c.what;
    EXPECT_STREQ(text, "") << c.what;
  }
  // Shorter than the directory.
  const Exact cut(std::vector<BYTE>(MFP_RESOURCE_MAGIC, MFP_RESOURCE_MAGIC + 8));
  EXPECT_EQ(mfp::FindResourceEntry(cut.block.get(), cut.size, 6, 1), nullptr);
}

TEST(ResourceBlobTest, StringsEndWithTheirEntry) {
  // The length byte of string 0 claims more than the entry holds; string 2
  // lies past the entry's last byte although the blob goes on.
  const std::vector<BYTE> data = {9, 'a', 'b', 'X', 'Y', 'Z'};
  const DWORD at = sizeof(ResourceDirectory) + sizeof(ResourceEntry);
  const Exact blob(Blob({{6, 1, at, 3}}, data, 1));
  char text[16];
  EXPECT_EQ(mfp::LoadStringFromBlob(blob.block.get(), blob.size, 0, text, sizeof text), 0);
  EXPECT_EQ(mfp::LoadStringFromBlob(blob.block.get(), blob.size, 2, text, sizeof text), 0);
}

}  // namespace
