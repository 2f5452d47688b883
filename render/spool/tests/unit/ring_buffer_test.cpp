// The ring between the engine thread and the driver's pulls: bytes come
// out in order across the wrap, a full ring holds its writer until a read
// makes room, an abort releases a waiting writer, and the data event tells
// a reader whether bytes are waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ring_buffer.h"

namespace spoolrender {
namespace {

std::vector<BYTE> Bytes(size_t n, unsigned seed) {
  std::vector<BYTE> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = BYTE(i * 7 + seed);
  return v;
}

TEST(RingBufferTest, BytesComeOutInOrderAcrossTheWrap) {
  RingBuffer ring;
  ASSERT_TRUE(ring.ready());
  std::vector<BYTE> in, out;
  // Pieces whose sizes do not divide the ring, so the ends wrap mid-piece.
  for (unsigned round = 0; round < 6; ++round) {
    const std::vector<BYTE> piece = Bytes(50000 + round * 1234, round);
    ASSERT_TRUE(ring.Write(piece.data(), DWORD(piece.size())));
    in.insert(in.end(), piece.begin(), piece.end());
    std::vector<BYTE> got(70000);
    const DWORD n = ring.Read(got.data(), DWORD(got.size()));
    out.insert(out.end(), got.begin(), got.begin() + n);
  }
  std::vector<BYTE> rest(RingBuffer::kSize);
  const DWORD n = ring.Read(rest.data(), DWORD(rest.size()));
  out.insert(out.end(), rest.begin(), rest.begin() + n);
  EXPECT_EQ(ring.count(), 0u);
  EXPECT_TRUE(out == in);
  EXPECT_EQ(ring.Read(rest.data(), 10), 0u);
}

TEST(RingBufferTest, AFullRingHoldsTheWriterUntilReadsMakeRoom) {
  RingBuffer ring;
  const std::vector<BYTE> in = Bytes(3 * RingBuffer::kSize + 17, 3);
  std::atomic<bool> written{false};
  std::thread writer([&] {
    EXPECT_TRUE(ring.Write(in.data(), DWORD(in.size())));
    written = true;
  });
  std::vector<BYTE> out;
  std::vector<BYTE> piece(16311);
  while (out.size() < in.size()) {
    const DWORD n = ring.Read(piece.data(), DWORD(piece.size()));
    EXPECT_LE(ring.count(), RingBuffer::kSize);
    out.insert(out.end(), piece.begin(), piece.begin() + n);
    if (n == 0) std::this_thread::yield();
  }
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_TRUE(out == in);
}

TEST(RingBufferTest, AbortReleasesAWaitingWriterAndRefusesLaterWrites) {
  RingBuffer ring;
  const std::vector<BYTE> in = Bytes(RingBuffer::kSize + 1, 1);
  std::atomic<int> answer{-1};
  std::thread writer([&] { answer = ring.Write(in.data(), DWORD(in.size())) ? 1 : 0; });
  while (ring.count() < RingBuffer::kSize) std::this_thread::yield();
  ring.Abort();
  writer.join();
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(ring.Write(in.data(), 1));
}

// A reader waiting on the event wakes for a writer's bytes, and a ring
// read empty no longer wakes it.
TEST(RingBufferTest, TheDataEventIsSetWhileTheRingHoldsBytes) {
  RingBuffer ring;
  ASSERT_TRUE(ring.ready());
  EXPECT_EQ(WaitForSingleObject(ring.dataEvent(), 0), WAIT_TIMEOUT);
  std::thread writer([&] { EXPECT_TRUE(ring.Write(Bytes(10, 2).data(), 10)); });
  EXPECT_EQ(WaitForSingleObject(ring.dataEvent(), 60000), WAIT_OBJECT_0);
  writer.join();
  BYTE out[16];
  EXPECT_EQ(ring.Read(out, 4), 4u);
  EXPECT_EQ(WaitForSingleObject(ring.dataEvent(), 0), WAIT_OBJECT_0) << "six bytes are left";
  EXPECT_EQ(ring.Read(out, sizeof out), 6u);
  EXPECT_EQ(WaitForSingleObject(ring.dataEvent(), 0), WAIT_TIMEOUT);
}

}  // namespace
}  // namespace spoolrender
