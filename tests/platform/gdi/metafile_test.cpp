// Metafile objects: loading by content, the header and description, the bounded record walkers,
// bits and copies, the refused conversions and the installed players.
#include "platform/gdi/metafile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/gdi/gdi_types.h"

namespace {

// Low byte first, as metafiles are little-endian: 0x0102 becomes 02 01.
void Put16(std::vector<BYTE>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<BYTE>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A header, one SETBKMODE record and the end record.
std::vector<BYTE> SmallWmf() {
  std::vector<BYTE> b;
  // Sizes count 16-bit words: 9 for the header, 4 for SETBKMODE and 3 for the end record, so 16
  // words or 32 bytes in all. The first record's size therefore lies at byte 18, where
  // WalkersStopAtBadSizes overwrites it.
  Put16(b, 1), Put16(b, 9), Put16(b, 0x300), Put32(b, 9 + 4 + 3), Put16(b, 0), Put32(b, 4),
      Put16(b, 0);
  Put32(b, 4), Put16(b, 0x0102), Put16(b, 1);
  Put32(b, 3), Put16(b, 0);
  return b;
}

// A header of 108 bytes with the description "Ab" after it, then the end record.
std::vector<BYTE> SmallEmf() {
  std::vector<BYTE> b;
  // The header record's 112 bytes are the 108 fixed ones plus two 16-bit characters of
  // description.
  Put32(b, EMR_HEADER), Put32(b, 112);
  for (int i = 0; i < 8; ++i) Put32(b, i);
  // 132 is the whole file, 112 bytes of header record and 20 of end record; the 2 counts those
  // records.
  Put32(b, ENHMETA_SIGNATURE), Put32(b, 0x10000), Put32(b, 132), Put32(b, 2);
  // Three handles, a reserved word, then the description's length in characters (at byte 60) and
  // its offset, 108.
  Put16(b, 3), Put16(b, 0), Put32(b, 2), Put32(b, 108), Put32(b, 0);
  while (b.size() < 108) Put32(b, 0);
  // The second character lies outside ASCII, so HeaderAndDescription can check that the narrow
  // call gives '?' for it.
  Put16(b, 'A'), Put16(b, 0xE9);
  Put32(b, EMR_EOF), Put32(b, 20), Put32(b, 0), Put32(b, 0), Put32(b, 20);
  return b;
}

std::string WriteTemp(const std::string& name, const std::vector<BYTE>& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// Collects function numbers in the vector whose address travels in `data`. The number follows the
// record's 4-byte size, and returning 1 keeps the walk going.
int CountWmf(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
  WORD function;  // records lie on 2-byte bounds
  std::memcpy(&function, reinterpret_cast<const BYTE*>(record) + 4, 2);
  reinterpret_cast<std::vector<int>*>(data)->push_back(function);
  return 1;
}
int CountEmf(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  reinterpret_cast<std::vector<int>*>(data)->push_back(static_cast<int>(record->iType));
  return 1;
}

TEST(MetaFile, LoadsEachKindByContent) {
  const std::string wmf = WriteTemp("mf_small.wmf", SmallWmf());
  // An enhanced metafile under a .wmf name: choosing the kind by extension would fail the checks
  // below.
  const std::string emfNamedWmf = WriteTemp("mf_emf_named.wmf", SmallEmf());
  std::vector<BYTE> placeable = SmallWmf();
  // Puts a 22-byte placeable header, recognisable by its first four bytes, before an otherwise
  // valid metafile; GetMetaFileA is expected to refuse the result.
  placeable.insert(placeable.begin(), 22, 0);
  std::memcpy(placeable.data(), "\xd7\xcd\xc6\x9a", 4);
  const std::string placeablePath = WriteTemp("mf_placeable.wmf", placeable);

  const HMETAFILE windows = GetMetaFileA(wmf.c_str());
  ASSERT_NE(windows, 0u);
  EXPECT_EQ(GetEnhMetaFileA(wmf.c_str()), 0u);
  const HENHMETAFILE enhanced = GetEnhMetaFileA(emfNamedWmf.c_str());
  ASSERT_NE(enhanced, 0u);
  EXPECT_EQ(GetMetaFileA(emfNamedWmf.c_str()), 0u);
  EXPECT_EQ(GetMetaFileA(placeablePath.c_str()), 0u);
  // Checked straight after the placeable file is refused, before another failing call can replace
  // the error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(GetMetaFileA((::testing::TempDir() + "mf_missing.wmf").c_str()), 0u);

  EXPECT_FALSE(DeleteEnhMetaFile(windows));  // a handle of the other kind
  // Succeeds only if the refused call above left the handle alive; the repeat below must fail
  // because the handle is gone.
  EXPECT_TRUE(DeleteMetaFile(windows));
  EXPECT_FALSE(DeleteMetaFile(windows));
  EXPECT_TRUE(DeleteEnhMetaFile(enhanced));
}

TEST(MetaFile, HeaderAndDescription) {
  const std::vector<BYTE> bytes = SmallEmf();
  const HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(emf, 0u);
  ENHMETAHEADER header;
  // A null buffer asks for the size. A short buffer gets as many bytes as it has room for, and 100
  // is enough to reach nBytes at 48 and nHandles at 56.
  EXPECT_EQ(GetEnhMetaFileHeader(emf, 0, nullptr), 108u);
  EXPECT_EQ(GetEnhMetaFileHeader(emf, 100, &header), 100u);
  EXPECT_EQ(header.nBytes, 132u);
  EXPECT_EQ(header.nHandles, 3);
  char text[10] = {};
  // The length is 2, so the terminator is not counted.
  EXPECT_EQ(GetEnhMetaFileDescriptionA(emf, 0, nullptr), 2u);
  EXPECT_EQ(GetEnhMetaFileDescriptionA(emf, 10, text), 2u);
  EXPECT_STREQ(text, "A?");
  DeleteEnhMetaFile(emf);

  // A description that runs past the header record is not there.
  std::vector<BYTE> outside = bytes;
  // Byte 60 is the low byte of the description's length: 200 characters from offset 108 would end
  // at byte 508, far beyond the 112-byte header record.
  outside[60] = 200;
  const HENHMETAFILE cut = SetEnhMetaFileBits(static_cast<UINT>(outside.size()), outside.data());
  EXPECT_EQ(GetEnhMetaFileDescriptionA(cut, 10, text), 0u);
  DeleteEnhMetaFile(cut);
}

TEST(MetaFile, WalkersStopAtBadSizes) {
  struct Case {
    const char* what;
    size_t at;       // byte of the first record's size to overwrite (0: leave)
    uint32_t value;
    BOOL result;
    size_t records;  // handed to the procedure
  };
  // A record needs 3 words for its size and function, so 2 is too small, and 9 words starting at
  // word 9 would end at 18 in a file of 16. The damaged record is the first, so the procedure sees
  // none.
  const std::vector<Case> wmfCases = {
      {"whole file", 0, 0, TRUE, 2},
      {"size 0", 18, 0, FALSE, 0},
      {"size 2 words", 18, 2, FALSE, 0},
      {"past the end", 18, 9, FALSE, 0},
  };
  for (const Case& c : wmfCases) {
    std::vector<BYTE> bytes = SmallWmf();
    if (c.at) std::memcpy(&bytes[c.at], &c.value, 4);
    const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<int> seen;
    EXPECT_EQ(EnumMetaFile(0, mf, CountWmf, reinterpret_cast<LPARAM>(&seen)), c.result) << c.what;
    EXPECT_EQ(seen.size(), c.records) << c.what;
    DeleteMetaFile(mf);
  }
  // Byte 116 holds the end record's size. 4 is less than the 8 bytes that type and size take, and
  // 24 is more than the 20 bytes left. The intact header record is handed over first, hence one
  // record seen before the failure.
  const std::vector<Case> emfCases = {
      {"whole file", 0, 0, TRUE, 2},
      {"size 4", 112 + 4, 4, FALSE, 1},
      {"past the end", 112 + 4, 24, FALSE, 1},
  };
  for (const Case& c : emfCases) {
    std::vector<BYTE> bytes = SmallEmf();
    if (c.at) std::memcpy(&bytes[c.at], &c.value, 4);
    const HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    std::vector<int> seen;
    EXPECT_EQ(EnumEnhMetaFile(0, emf, CountEmf, &seen, nullptr), c.result) << c.what;
    EXPECT_EQ(seen.size(), c.records) << c.what;
    DeleteEnhMetaFile(emf);
  }
  // A header record larger than the block is no enhanced metafile.
  std::vector<BYTE> bytes = SmallEmf();
  // Makes the size 0x01F0, 496 bytes in a block of 132. This is refused when the handle is made,
  // not during a walk.
  bytes[4] = 0xF0, bytes[5] = 0x01;
  EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()), 0u);
}

TEST(MetaFile, BitsCopiesAndRefusedConversions) {
  const std::vector<BYTE> bytes = SmallWmf();
  const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(mf, 0u);
  EXPECT_EQ(GetMetaFileBitsEx(mf, 0, nullptr), bytes.size());
  std::vector<BYTE> back(bytes.size());
  // Four bytes cannot hold the 32-byte file, and the answer is 0, unlike the enhanced header call,
  // which fills a short buffer partly.
  EXPECT_EQ(GetMetaFileBitsEx(mf, 4, back.data()), 0u);
  EXPECT_EQ(GetMetaFileBitsEx(mf, static_cast<UINT>(back.size()), back.data()), bytes.size());
  EXPECT_EQ(back, bytes);

  const std::string path = ::testing::TempDir() + "mf_copy.wmf";
  const HMETAFILE copy = CopyMetaFileA(mf, path.c_str());
  ASSERT_NE(copy, 0u);
  // Loading the path anew checks what reached the disk, not just the handle that CopyMetaFileA
  // returned.
  const HMETAFILE reread = GetMetaFileA(path.c_str());
  EXPECT_EQ(GetMetaFileBitsEx(reread, 0, nullptr), bytes.size());
  EXPECT_EQ(CopyMetaFileA(mf, "/nonexistent-folder/x.wmf"), 0u);

  EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), 0, nullptr), 0u);
  EXPECT_EQ(GetWinMetaFileBits(1, 0, nullptr, 1, 0), 0u);
  EXPECT_EQ(CreateMetaFileA(nullptr), 0u);
  EXPECT_EQ(CreateEnhMetaFileA(0, nullptr, nullptr, nullptr), 0u);
  // Covers CreateEnhMetaFileA, the last call made; the refusals before it are checked by their
  // return values alone.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  for (HMETAFILE h : {mf, copy, reread}) DeleteMetaFile(h);
}

// The player's signature has no context parameter, so the size it receives comes back through this
// global.
UINT g_played;
BOOL Player(HDC, const BYTE*, UINT size, const RECT*) {
  g_played = size;
  return TRUE;
}

TEST(MetaFile, PlayCallsTheInstalledPlayer) {
  const std::vector<BYTE> bytes = SmallWmf();
  const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
  // Installed players are shared state, not tied to a handle. The test clears them first to see
  // playing fail without one, and again at the end so that later tests do not inherit Player.
  MetaFileSetPlayers(nullptr, nullptr);
  EXPECT_FALSE(PlayMetaFile(0, mf));
  MetaFileSetPlayers(Player, Player);
  // Reset so that the size checked below can only come from the next call; the player is expected
  // to get the whole file, header included.
  g_played = 0;
  EXPECT_TRUE(PlayMetaFile(0, mf));
  EXPECT_EQ(g_played, bytes.size());
  EXPECT_FALSE(PlayEnhMetaFile(0, mf, nullptr));  // not an enhanced handle
  MetaFileSetPlayers(nullptr, nullptr);
  DeleteMetaFile(mf);
}

}  // namespace
