/*
 * Writes and reads RIFF files chunk by chunk and checks sizes, offsets and pad bytes against
 * figures worked out by hand. One nested byte image serves both ways: the writing test must
 * produce it, and the reading test walks through it from memory. Descending searches from the
 * current position, so the tests seek before starting a new search. Ascending ends a chunk, and
 * inner chunks must be ended before the ones around them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/mmio/mmio.h"

namespace {

const FOURCC kTest = mmioFOURCC('T', 'E', 'S', 'T');
const FOURCC kList1 = mmioFOURCC('l', 's', 't', '1');
const FOURCC kOdd = mmioFOURCC('o', 'd', 'd', ' ');
const FOURCC kEven = mmioFOURCC('e', 'v', 'e', 'n');
const FOURCC kTail = mmioFOURCC('t', 'a', 'i', 'l');

// RIFF TEST { LIST lst1 { "odd " 3 bytes + pad, "even" 4 bytes }, "tail" 1 byte + pad }
const char kNested[] =
    "RIFF\x32\0\0\0TEST"
    "LIST\x1c\0\0\0lst1"
    "odd \x03\0\0\0abc\0"
    "even\x04\0\0\0wxyz"
    "tail\x01\0\0\0!\0";
// Leaves out the terminating zero of the literal but keeps the pad byte written before it: 58
// bytes in all.
const LONG kNestedSize = sizeof kNested - 1;

// A read-only memory file over `bytes`.
HMMIO OpenBytes(const char* bytes, LONG size) {
  // The file works directly on the caller's bytes, so they must live until the handle is closed.
  // The cast only suits the field's type, as the file is opened for reading.
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = const_cast<char*>(bytes);
  info.cchBuffer = size;
  return mmioOpenA(nullptr, &info, MMIO_READ);
}

TEST(Riff, CreateWritesSizesAndPadBytes) {
  char tmpl[] = "/tmp/limner-riff-XXXXXX";
  std::string dir = mkdtemp(tmpl), path = dir + "/nested.riff";
  MMIOINFO info{};
  info.cchBuffer = 16;  // small, so that size fix-ups reach back past the buffer
  HMMIO h = mmioOpenA(path.c_str(), &info, MMIO_CREATE | MMIO_READWRITE | MMIO_ALLOCBUF);
  ASSERT_NE(h, 0u);
  MMCKINFO form{0, 0, kTest, 0, 0}, list{0, 0, kList1, 0, 0}, odd{kOdd, 0, 0, 0, 0},
      even{kEven, 4, 0, 0, 0}, tail{kTail, 0, 0, 0, 0};
  ASSERT_EQ(mmioCreateChunk(h, &form, MMIO_CREATERIFF), 0u);
  // The flag marks a chunk whose size mmioAscend may still have to correct in the file.
  EXPECT_EQ(form.dwFlags, DWORD(MMIO_DIRTY));
  ASSERT_EQ(mmioCreateChunk(h, &list, MMIO_CREATELIST), 0u);
  ASSERT_EQ(mmioCreateChunk(h, &odd, 0), 0u);
  mmioWrite(h, "abc", 3);
  // The size is taken from the position, 3 bytes on. The pad byte that brings the chunk to an even
  // length is written but not counted.
  ASSERT_EQ(mmioAscend(h, &odd, 0), 0u);
  EXPECT_EQ(odd.cksize, 3u);
  ASSERT_EQ(mmioCreateChunk(h, &even, 0), 0u);  // size given ahead, so none to fix
  mmioWrite(h, "wxyz", 4);
  ASSERT_EQ(mmioAscend(h, &even, 0), 0u);
  ASSERT_EQ(mmioAscend(h, &list, 0), 0u);
  // 4 for the list type, 8 + 3 + 1 for the odd chunk with its pad and 8 + 4 for the even one.
  EXPECT_EQ(list.cksize, 28u);
  ASSERT_EQ(mmioCreateChunk(h, &tail, 0), 0u);
  mmioWrite(h, "!", 1);
  ASSERT_EQ(mmioAscend(h, &tail, 0), 0u);
  // The form comes last because its size covers all the chunks inside, including the tail's pad
  // byte.
  ASSERT_EQ(mmioAscend(h, &form, 0), 0u);
  EXPECT_EQ(mmioClose(h, 0), 0u);

  h = mmioOpenA(path.c_str(), nullptr, MMIO_READ);
  char buf[128] = {};
  EXPECT_EQ(mmioRead(h, buf, sizeof buf), kNestedSize);
  EXPECT_EQ(std::string(buf, size_t(kNestedSize)), std::string(kNested, size_t(kNestedSize)));
  mmioClose(h, 0);
  std::filesystem::remove_all(dir);
}

TEST(Riff, DescendFindsNestedChunksAndAscendSkipsPadBytes) {
  HMMIO h = OpenBytes(kNested, kNestedSize);
  MMCKINFO form{0, 0, kTest, 0, 0};
  ASSERT_EQ(mmioDescend(h, &form, nullptr, MMIO_FINDRIFF), 0u);
  EXPECT_EQ(form.ckid, FOURCC_RIFF);
  // The whole 58 bytes less the 8 of the chunk's own id and size. The data offset of 8 therefore
  // points at the form type.
  EXPECT_EQ(form.cksize, 50u);
  EXPECT_EQ(form.dwDataOffset, 8u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 12);  // behind the form type

  MMCKINFO tail{kTail, 0, 0, 0, 0};
  ASSERT_EQ(mmioDescend(h, &tail, &form, MMIO_FINDCHUNK), 0u);  // past the whole list
  // The list starts at 12 and takes 8 + 28 bytes, so the tail's header is at 48 and its data at
  // 56.
  EXPECT_EQ(tail.dwDataOffset, 56u);
  EXPECT_EQ(mmioAscend(h, &tail, 0), 0u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 58);  // behind the pad byte

  // Back to the first chunk in the form, since the search for the tail has passed the list.
  mmioSeek(h, 12, SEEK_SET);
  MMCKINFO list{0, 0, kList1, 0, 0}, even{kEven, 0, 0, 0, 0};
  MMCKINFO none{mmioFOURCC('n', 'o', 'n', 'e'), 0, 0, 0, 0};
  ASSERT_EQ(mmioDescend(h, &list, &form, MMIO_FINDLIST), 0u);
  EXPECT_EQ(list.cksize, 28u);
  ASSERT_EQ(mmioDescend(h, &even, &list, MMIO_FINDCHUNK), 0u);  // past "odd " and its pad
  // The list's chunks start at 24. The odd one takes 12 bytes with its pad, so the even header is
  // at 36 and its data at 44.
  EXPECT_EQ(even.dwDataOffset, 44u);
  char buf[8] = {};
  EXPECT_EQ(mmioRead(h, buf, 2), 2);
  // Only 2 of 4 bytes were read. Ascending goes by the chunk's offset and size, so the position
  // still ends up at 48.
  EXPECT_EQ(mmioAscend(h, &even, 0), 0u);
  EXPECT_EQ(mmioAscend(h, &list, 0), 0u);
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 48);

  // The search stops at the end of its parent.
  mmioSeek(h, 24, SEEK_SET);
  // "tail" follows at 48, but it lies outside the list and is not looked at.
  EXPECT_EQ(mmioDescend(h, &none, &list, MMIO_FINDCHUNK), UINT(MMIOERR_CHUNKNOTFOUND));
  mmioClose(h, 0);
}

TEST(Riff, RifxSizesAreBigEndian) {
  char block[64] = {};
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = block;
  info.cchBuffer = sizeof block;
  HMMIO h = mmioOpenA(nullptr, &info, MMIO_READWRITE);
  MMCKINFO form{FOURCC_RIFX, 0, kTest, 0, 0}, data{kEven, 0, 0, 0, 0};
  ASSERT_EQ(mmioCreateChunk(h, &form, MMIO_CREATERIFF), 0u);
  ASSERT_EQ(mmioCreateChunk(h, &data, 0), 0u);
  mmioWrite(h, "0123456789", 10);
  ASSERT_EQ(mmioAscend(h, &data, 0), 0u);
  ASSERT_EQ(mmioAscend(h, &form, 0), 0u);
  // The form holds 4 + 8 + 10 = 22 bytes, hex 16, and the chunk 10, each with the highest byte
  // first. The length 16 is given because the text contains zeros.
  EXPECT_EQ(std::string(block, 16), std::string("RIFX\0\0\0\x16TESTeven\0\0\0\x0a", 16));

  mmioSeek(h, 0, SEEK_SET);
  MMCKINFO in{0, 0, kTest, 0, 0}, chunk{kEven, 0, 0, 0, 0};
  ASSERT_EQ(mmioDescend(h, &in, nullptr, MMIO_FINDRIFF), 0u);
  // A search for RIFF forms accepts RIFX too and reports which it found. The chunk below is then
  // read with the same byte order.
  EXPECT_EQ(in.ckid, FOURCC_RIFX);
  EXPECT_EQ(in.cksize, 22u);
  ASSERT_EQ(mmioDescend(h, &chunk, &in, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(chunk.cksize, 10u);
  mmioClose(h, 0);
}

TEST(Riff, ChunksThatDoNotFitTheirParentAreRefused) {
  struct Case { const char* name; std::string bytes; MMRESULT expected; };
  // Hex 14 is 20: the type, one 8-byte header and 8 data bytes. In the first case the chunk claims
  // 100 bytes where 8 are left; in the second a list of 2 cannot hold its 4-byte type. In the
  // third only 4 bytes of the parent remain for a header, though the file goes on. A broken size
  // is an invalid file, a header that does not fit just ends the search.
  const Case cases[] = {
      {"size past the parent", std::string("RIFF\x14\0\0\0TESTbig \x64\0\0\0xxxxxxxx", 28),
       MMIOERR_INVALIDFILE},
      {"list too small for its type", std::string("RIFF\x14\0\0\0TESTLIST\x02\0\0\0xxxxxxxx", 28),
       MMIOERR_INVALIDFILE},
      {"header past the parent", std::string("RIFF\x08\0\0\0TESTbig \x01\0\0\0x", 21),
       MMIOERR_CHUNKNOTFOUND},
      {"file ends inside a header", std::string("RIFF\x14\0\0\0TESTbi", 14),
       MMIOERR_CHUNKNOTFOUND},
  };
  for (const auto& c : cases) {
    HMMIO h = OpenBytes(c.bytes.data(), LONG(c.bytes.size()));
    MMCKINFO form{0, 0, kTest, 0, 0}, chunk{mmioFOURCC('b', 'i', 'g', ' '), 0, 0, 0, 0};
    ASSERT_EQ(mmioDescend(h, &form, nullptr, MMIO_FINDRIFF), 0u) << c.name;
    EXPECT_EQ(mmioDescend(h, &chunk, &form, MMIO_FINDCHUNK), c.expected) << c.name;
    mmioClose(h, 0);
  }
}

}  // namespace
