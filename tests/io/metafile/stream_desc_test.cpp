#include "io/metafile/stream_desc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "metafile_fixture.h"
#include "platform/kernel/memory.h"

namespace {

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char(i * 7 + i / 251);
  return s;
}

LONG BufferSize(const StreamDesc& d) {
  MMIOINFO info{};
  mmioGetInfo(HMMIO(d.handle), &info, 0);
  return info.cchBuffer;
}

TEST(StreamDesc, MemoryStreamGrowsAndHandsBackEveryByte) {
  StreamDesc d;
  ASSERT_EQ(QxfStreamOpen(0, 0x80, 0, &d), 1);
  EXPECT_EQ(d.flags, 0x81u);  // 0x80 alone is a memory stream of kind 1
  EXPECT_EQ(d.start, 0);
  EXPECT_EQ(BufferSize(d), 8192);
  const std::string data = Pattern(20000);
  EXPECT_EQ(d.write(d.handle, data.data(), 20000), 20000);
  EXPECT_EQ(BufferSize(d), 24576);  // grown in steps of 8192
  QxfStreamClose(&d);
  EXPECT_EQ(d.handle, 0u);
  ASSERT_NE(d.memory, 0u);
  QxfStreamClose(&d);  // a second close finds no handle
  ASSERT_GE(GlobalSize(d.memory), 20000u);
  const char* bytes = static_cast<const char*>(GlobalLock(d.memory));
  EXPECT_EQ(std::string(bytes, 20000), data);
  GlobalUnlock(d.memory);

  // The block read back as a stream of its own, over its whole size and without growth.
  StreamDesc r;
  ASSERT_EQ(QxfStreamOpen(d.memory, 0x81, 1, &r), 1);
  std::string back(20000, '\0');
  EXPECT_EQ(r.read(r.handle, back.data(), 20000), 20000);
  EXPECT_EQ(back, data);
  EXPECT_EQ(r.seek(r.handle, 2, 0), LONG(GlobalSize(d.memory)));
  EXPECT_EQ(r.write(r.handle, "x", 1), 0);
  QxfStreamClose(&r);
  EXPECT_EQ(r.memory, d.memory);
  GlobalFree(d.memory);
}

TEST(StreamDesc, CallersHandleStaysOpenAndUnmoved) {
  HMMIO own = MemoryWith(Pattern(64));
  mmioSeek(own, 5, SEEK_SET);
  StreamDesc d;
  ASSERT_EQ(QxfStreamOpen(own, 0x101, 1, &d), 1);
  EXPECT_EQ(d.start, 5);
  char b[4];
  EXPECT_EQ(d.read(d.handle, b, 4), 4);
  QxfStreamClose(&d);
  EXPECT_EQ(d.handle, 0u);
  EXPECT_EQ(d.returned, own);
  EXPECT_EQ(mmioSeek(own, 0, SEEK_CUR), 9);  // still open, where the stream left it
  CloseMemory(own);
  EXPECT_EQ(QxfStreamOpen(own, 0x101, 1, &d), 0);  // a handle that is no more
}

TEST(StreamDesc, TransfersOfEachBackend) {
  const std::string path = ScratchPath("stream.bin");
  for (uint32_t kind : {1u, 2u}) {
    StreamDesc w;
    ASSERT_EQ(QxfStreamOpen(reinterpret_cast<uintptr_t>(path.c_str()), kind, 0, &w), 1);
    EXPECT_EQ(w.write(w.handle, "0123456789", 10), 10);
    // A transfer of nothing: 0 through multimedia I/O, a failure on stdio.
    EXPECT_EQ(w.write(w.handle, "", 0), kind == 1 ? 0 : -1) << kind;
    QxfStreamClose(&w);
    EXPECT_EQ(ReadWhole(path), "0123456789");

    StreamDesc r;
    ASSERT_EQ(QxfStreamOpen(reinterpret_cast<uintptr_t>(path.c_str()), kind, 1, &r), 1);
    char b[16] = {};
    EXPECT_EQ(r.seek(r.handle, 0, 4), 4);
    EXPECT_EQ(r.seek(r.handle, 1, 2), 6);
    EXPECT_EQ(r.seek(r.handle, 2, -3), 7);
    // Multimedia I/O passes the smaller count on; stdio takes only the whole item.
    EXPECT_EQ(r.read(r.handle, b, 5), kind == 1 ? 3 : -1) << kind;
    EXPECT_EQ(r.read(r.handle, b, 0), kind == 1 ? 0 : -1) << kind;
    if (kind == 2) {
      EXPECT_EQ(r.seek(r.handle, 3, 0), -1);
    }
    QxfStreamClose(&r);
    QxfStreamClose(&r);
  }
  std::remove(path.c_str());
}

TEST(StreamDesc, FailedOpensKeepOnlyTheFlags) {
  const std::string missing = ScratchPath("missing.bin");
  const struct {
    uintptr_t source;
    uint32_t flags;
    int forReading;
  } cases[] = {
      {reinterpret_cast<uintptr_t>(missing.c_str()), 0, 1},  // kind 0
      {reinterpret_cast<uintptr_t>(missing.c_str()), 3, 1},  // kind 3
      {reinterpret_cast<uintptr_t>(missing.c_str()), 1, 1},  // no such file
      {reinterpret_cast<uintptr_t>(missing.c_str()), 2, 1},
      {0, 0x81, 1},                                          // no block to read
  };
  for (const auto& c : cases) {
    StreamDesc d;
    std::memset(&d, 0xAB, sizeof d);
    EXPECT_EQ(QxfStreamOpen(c.source, c.flags, c.forReading, &d), 0) << c.flags;
    StreamDesc expected{};
    expected.flags = c.flags;
    EXPECT_EQ(std::memcmp(&d, &expected, sizeof d), 0) << c.flags;
  }
  EXPECT_EQ(QxfStreamOpen(0, 0x81, 0, nullptr), 0);
}

}  // namespace
