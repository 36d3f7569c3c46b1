/*
 * Checks the chunk stream and the swap adapters against byte strings worked out by hand. Write
 * tests create nested chunks in a memory stream, ascend them innermost first, and compare
 * everything up to the current position; ascending matters because that is when a chunk's size is
 * filled in. Read tests lay fixed bytes in a block of exact size, descend through it and check the
 * position after leaving a chunk. The last tests pass values through a swap writer and reader,
 * then force failures of memory and space.
 */
#include "io/metafile/chunk_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/metafile/swap_adapters.h"
#include "metafile_fixture.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

// Takes the four bytes as they lie in memory, so on a little-endian host the lowest byte of the id
// is its first letter.
std::string Id(FOURCC id) { return std::string(reinterpret_cast<const char*>(&id), 4); }

TEST(ChunkId, CodeTable) {
  // Codes 10 and 11 share one id, so the id alone cannot tell them apart; the unlisted codes tried
  // here (12, 0 and -1) answer "err ".
  const struct {
    int32_t code;
    const char* id;
  } cases[] = {{10, "QXF1"}, {11, "QXF1"}, {50, "cont"}, {110, "qxcm"}, {300, "page"},
               {700, "indx"}, {901, "xtnt"}, {900, "DISP"}, {621, "rclr"}, {800, "ixtl"},
               {12, "err "},  {0, "err "},  {-1, "err "}};
  for (const auto& c : cases) EXPECT_EQ(Id(QxfChunkId(c.code)), c.id) << c.code;
}

// A memory stream being written, and the bytes it holds so far.
struct WriteStream {
  StreamDesc desc{};
  WriteStream() { QxfStreamOpen(0, 0x81, 0, &desc); }
  // The close comes first because the open stream still uses the block.
  ~WriteStream() {
    QxfStreamClose(&desc);
    GlobalFree(desc.memory);
  }
  std::string Bytes() {
    // Written stops at the current position and moves it, so the position is kept and put back; a
    // test can go on writing afterwards.
    const LONG pos = mmioSeek(HMMIO(desc.handle), 0, SEEK_CUR);
    std::string bytes = Written(HMMIO(desc.handle));
    mmioSeek(HMMIO(desc.handle), pos, SEEK_SET);
    return bytes;
  }
};

// A stream over fixed bytes, read through a memory block of exactly their size.
struct ReadStream {
  HGLOBAL block;
  StreamDesc desc{};
  explicit ReadStream(const std::string& bytes) {
    block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    QxfStreamOpen(block, 0x81, 1, &desc);
  }
  ~ReadStream() {
    QxfStreamClose(&desc);
    GlobalFree(block);
  }
};

std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  LePutU32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}

TEST(ChunkStream, OwnParserWritesSizesAndPadBytes) {
  // A chunk of 5 bytes: size 5, one zero pad byte, the next chunk 6 bytes after its data.
  WriteStream w;
  CRiffChunkStream s(w.desc, 2);
  ASSERT_TRUE(s.OwnParser());
  QxfChunkInfo* form = s.CreateForm(10);
  QxfChunkInfo* list = s.CreateList(300);
  QxfChunkInfo* three = s.CreateChunk(50);
  s.Write("abc", 3);
  EXPECT_EQ(s.Ascend(three), 0);
  EXPECT_EQ(s.Ascend(list), 0);
  QxfChunkInfo* five = s.CreateChunk(110);
  ASSERT_NE(five, nullptr);
  // The form's 12 bytes and the list's 24 put this data at 12 + 24 + 8 = 44; five bytes and a pad
  // end at 50, where the next header must begin.
  const DWORD fiveData = five->dwDataOffset;
  s.Write("12345", 5);
  EXPECT_EQ(s.Ascend(five), 0);
  QxfChunkInfo* next = s.CreateChunk(700);
  EXPECT_EQ(next->dwDataOffset - 8, fiveData + 6);
  EXPECT_EQ(s.Ascend(next), 0);
  EXPECT_EQ(s.Ascend(form), 0);
  // A chunk's size leaves out its own header and pad, but its parent counts both: the list holds 4
  // + 8 + 3 + 1 = 16, the form 4 + 24 + 14 + 8 = 50.
  const std::string expected = "RIFF" + Le32(4 + 24 + 14 + 8) + "QXF1" +
                               "LIST" + Le32(16) + "page" + "cont" + Le32(3) + "abc" + '\0' +
                               "qxcm" + Le32(5) + "12345" + '\0' + "indx" + Le32(0);
  EXPECT_EQ(w.Bytes(), expected);
}

TEST(ChunkStream, SizesInEachByteOrder) {
  for (int order : {2, QXF_ORDER_RIFX}) {
    WriteStream w;
    CRiffChunkStream s(w.desc, order);
    std::optional<CQxfSwapWriter> swap;
    // Construction alone attaches the writer; being declared after the stream, it is also
    // destroyed before it.
    if (order == QXF_ORDER_RIFX) swap.emplace(&s);
    QxfChunkInfo* ck = s.CreateChunk(103);
    s.Write("0123456789", 10);
    EXPECT_EQ(s.Ascend(ck), 0);
    EXPECT_EQ(w.Bytes().substr(4, 4), order == QXF_ORDER_RIFX ? std::string("\0\0\0\x0A", 4)
                                                               : std::string("\x0A\0\0\0", 4))
        << order;
  }
}

TEST(ChunkStream, ReadingChunksByEachParser) {
  // A form holding a list of type "page" with a 3-byte chunk, then a 5-byte chunk.
  const std::string bytes = "RIFF" + Le32(4 + 24 + 14) + "QXF1" + "LIST" + Le32(16) + "page" +
                            "cont" + Le32(3) + "abc" + '\0' + "qxcm" + Le32(5) + "12345" + '\0';
  for (int order : {2, 0}) {
    ReadStream r(bytes);
    CRiffChunkStream s(r.desc, order);
    EXPECT_EQ(s.OwnParser(), order != 0);
    QxfChunkInfo* form = s.DescendForm(nullptr, 10);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->dwDataOffset, 8u);
    // Entered as code 10 yet accepted as 11, because both codes map to the same id.
    EXPECT_TRUE(s.IsChunk(form, 11));
    EXPECT_EQ(s.ChunkStart(form), 0);
    // A list of another type: refused by the own parser, entered in native mode (id only).
    const int32_t at = s.Tell();
    QxfChunkInfo* list = s.DescendList(form, 200);
    EXPECT_EQ(list != nullptr, order == 0) << order;
    if (!list) {
      // The refused descent may have moved the position, so the next try starts again from the
      // list's header at 12.
      s.Seek(at, 0);
      list = s.DescendList(form, 300);
    }
    ASSERT_NE(list, nullptr);
    QxfChunkInfo* cont = s.DescendChunk(list, 50);
    ASSERT_NE(cont, nullptr);
    char b;
    s.Read(&b, 1);
    // Leaving a read chunk moves past its data and pad byte, whatever was read inside.
    EXPECT_EQ(s.Ascend(cont), 0);
    EXPECT_EQ(s.Tell(), 24 + 12);
    EXPECT_EQ(s.Ascend(list), 0);
    QxfChunkInfo* wrong = s.DescendChunk(form, 700);
    EXPECT_EQ(wrong, nullptr);
    // Returns to the "qxcm" header at 36, wherever the failed search left the position.
    s.Seek(36, 0);
    QxfChunkInfo* five = s.DescendChunk(form, 110);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->cksize, 5u);
    EXPECT_EQ(s.Ascend(five), 0);
    EXPECT_EQ(s.Tell(), 50);
    EXPECT_EQ(s.Ascend(form), 0);
  }
}

TEST(ChunkStream, DamagedSizesAreRefused) {
  // In the first case the chunk's data starts at 20 and claims 200 bytes, while the form ends at 8
  // + 112 = 120. Refusal may come at the form or at the inner chunk; the test accepts either.
  const std::string cases[] = {
      "RIFF" + Le32(4 + 8 + 100) + "QXF1" + "cont" + Le32(200) + "ab",  // a chunk past its form
      "RIFF" + Le32(2) + "QX",                                            // a form without type
      "RIFF" + Le32(0xFFFFFFF0u) + "QXF1",                                // past 32-bit positions
  };
  for (const std::string& bytes : cases) {
    ReadStream r(bytes);
    CRiffChunkStream s(r.desc, 2);
    QxfChunkInfo* form = s.DescendForm(nullptr, 10);
    QxfChunkInfo* inner = form ? s.DescendChunk(form, 50) : nullptr;
    EXPECT_EQ(inner, nullptr);
    if (form) s.Ascend(form);
  }
}

TEST(ChunkStream, FailedSizeWriteAnswers301) {
  const std::string path = ScratchPath("short.bin");
  HMMIO file = mmioOpenA(path.c_str(), nullptr, MMIO_CREATE | MMIO_READWRITE);
  StreamDesc d;
  ASSERT_EQ(QxfStreamOpen(file, 0x101, 0, &d), 1);
  CRiffChunkStream s(d, 2);
  QxfChunkInfo* ck = s.CreateChunk(50);
  s.Write("abcd", 4);
  // Header and data are written by now, so the limit strikes the size that Ascend writes.
  FileSetWriteLimit(0);
  EXPECT_EQ(s.Ascend(ck), QXF_WRITE_FAILED);
  FileSetWriteLimit(-1);
  QxfStreamClose(&d);
  mmioClose(file, 0);
  std::remove(path.c_str());
}

TEST(SwapAdapters, ValuesReversedEachWay) {
  WriteStream w;
  CRiffChunkStream s(w.desc, QXF_ORDER_RIFX);
  CQxfSwapWriter writer(&s);
  const uint16_t v16[] = {0x0102, 0xA0B0};
  const uint32_t v32[] = {0x01020304};
  const uint64_t v64[] = {0x0102030405060708ull};
  EXPECT_EQ(writer.Write16(v16, 2), 0);
  // Capacity counts values, not bytes: two 16-bit values make it 2, and a single value of 32 or 64
  // bits fits in that.
  EXPECT_EQ(writer.Capacity(), 2);
  EXPECT_EQ(writer.Write32(v32, 1), 0);
  EXPECT_EQ(writer.Capacity(), 2);  // grows only for more values
  EXPECT_EQ(writer.Write64(v64, 1), 0);
  EXPECT_EQ(w.Bytes(), std::string("\x01\x02\xA0\xB0\x01\x02\x03\x04\x01\x02\x03\x04\x05\x06\x07\x08", 16));

  ReadStream r(w.Bytes());
  CRiffChunkStream rs(r.desc, QXF_ORDER_RIFX);
  CQxfSwapReader reader(&rs);
  uint16_t b16[2];
  uint32_t b32;
  uint64_t b64[2];
  EXPECT_EQ(reader.Read16(b16, 2), 0);
  EXPECT_EQ(reader.Read32(&b32, 1), 0);
  EXPECT_EQ(reader.Read64(b64, 1), 0);
  EXPECT_EQ(b16[1], 0xA0B0);
  EXPECT_EQ(b32, 0x01020304u);
  EXPECT_EQ(b64[0], 0x0102030405060708ull);
  // The 4 + 4 + 8 = 16 bytes are used up, so one more value finds none.
  EXPECT_EQ(reader.Read64(b64, 1), QXF_READ_SHORT);
}

int QuietMemoryErrors(const MemErrorInfo*) { return 0; }

TEST(SwapAdapters, BufferThatCannotGrowAndShortWrites) {
  WriteStream w;
  CRiffChunkStream s(w.desc, QXF_ORDER_RIFX);
  CQxfSwapWriter writer(&s);
  std::vector<uint32_t> many(1 << 20, 7);
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(QuietMemoryErrors);
  // The values need 4 MiB while the arena may grow by only 4096 bytes. Limit and hook are both put
  // back before the test goes on.
  MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)) + 4096);
  EXPECT_EQ(writer.Write32(many.data(), int32_t(many.size())), QXF_NO_MEMORY);
  MemArenaSetLimit(arena, ~0ull);
  MemSetErrorHook(previous);
  EXPECT_EQ(writer.Capacity(), 0);

  // A stream over a block that cannot grow takes fewer bytes than asked.
  ReadStream fixed(std::string(6, 'x'));
  CRiffChunkStream small(fixed.desc, QXF_ORDER_RIFX);
  CQxfSwapWriter narrow(&small);
  const uint32_t two[] = {1, 2};
  // Two values need 8 bytes and the block holds 6.
  EXPECT_EQ(narrow.Write32(two, 2), QXF_WRITE_FAILED);
}

}  // namespace
