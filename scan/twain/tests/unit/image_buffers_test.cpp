// The stack of working buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "image_buffers.h"
#include "win/memory.h"

namespace {

TEST(ImageBuffers, TenAtMostFreedLastFirst) {
  const size_t before = mfp::LiveBlockCount();
  void* blocks[kMaxImageBuffers];
  for (int i = 0; i < kMaxImageBuffers; ++i) {
    blocks[i] = AllocImageBuffer(100 * (i + 1));
    ASSERT_NE(blocks[i], nullptr);
    std::memset(blocks[i], i, 100 * (i + 1) + 10);  // size + 10 bytes are usable
  }
  EXPECT_EQ(AllocImageBuffer(1), nullptr);
  EXPECT_EQ(ImageBufferCount(), kMaxImageBuffers);
  EXPECT_EQ(mfp::LiveBlockCount(), before + kMaxImageBuffers);

  // The last one goes first: the earlier ones keep their contents.
  ASSERT_TRUE(FreeImageBuffer());
  EXPECT_EQ(static_cast<BYTE*>(blocks[8])[0], 8);
  EXPECT_NE(AllocImageBuffer(5), nullptr);
  while (ImageBufferCount() > 0) ASSERT_TRUE(FreeImageBuffer());
  EXPECT_FALSE(FreeImageBuffer());
  EXPECT_EQ(mfp::LiveBlockCount(), before);
}

}  // namespace
