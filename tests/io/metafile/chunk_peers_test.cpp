// Chunk trees of files made by other programs (a WAV written by sox, a WebP with alpha written by
// ImageMagick), read by the own parser and in native mode and listed by the RIFF rules; and a
// RIFX file of ours, lists inside, read back through the reader adapter.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "io/metafile/chunk_stream.h"
#include "io/metafile/swap_adapters.h"
#include "metafile_fixture.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"

namespace {

// One chunk as either walk sees it. The type stays empty unless the chunk holds others, and
// dataOffset counts from the start of the file to just past the 8-byte header. Trees are flat
// lists in file order, so depth is what tells a child from a sibling.
struct Node {
  int depth;
  std::string id, type;
  uint32_t size, dataOffset;
  bool operator==(const Node& o) const {
    return std::tie(depth, id, type, size, dataOffset) ==
           std::tie(o.depth, o.id, o.type, o.size, o.dataOffset);
  }
};

// Lets gtest print the nodes in readable form when two trees differ.
std::ostream& operator<<(std::ostream& out, const Node& n) {
  return out << n.depth << " " << n.id << " " << n.type << " " << n.size << " @" << n.dataOffset;
}

// The tree by the RIFF rules alone.
void ListByRules(const std::string& b, size_t at, size_t end, int depth, bool big,
                 std::vector<Node>& out) {
  // Both limits are needed: end comes from a size stored in the parent, which may reach past the
  // real bytes.
  while (at + 8 <= end && at + 8 <= b.size()) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.data()) + at + 4;
    const uint32_t size = big ? uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3] : LeGetU32(p);
    const std::string id = b.substr(at, 4);
    const bool nested = id == "RIFF" || id == "RIFX" || id == "LIST";
    const std::string type = nested ? b.substr(at + 8, 4) : "";
    out.push_back({depth, id, type, size, uint32_t(at + 8)});
    // Children begin after the 8-byte header and the 4-byte type, and end where the parent's data
    // ends.
    if (nested) ListByRules(b, at + 12, at + 8 + size, depth + 1, big, out);
    // Odd data is followed by a pad byte that the size leaves out: 5 bytes of data at a chunk on
    // 12 put the next one on 12 + 8 + 5 + 1 = 26.
    at += 8 + size + (size & 1);
  }
}

std::string Text(FOURCC v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// The tree by the stream's own descend and ascend, peeking each header before entering it.
void Walk(CRiffChunkStream& s, const QxfChunkInfo* parent, int depth, int64_t end,
          std::vector<Node>& out) {
  // A parent's data opens with its 4-byte type, so its first child is 4 bytes in.
  int64_t at = parent ? int64_t(parent->dwDataOffset) + 4 : 0;
  while (at + 8 <= end) {
    // Zeroed because a last chunk with under 4 bytes of data leaves the type part of the header
    // unread.
    uint8_t head[12] = {};
    ASSERT_EQ(s.Seek(int32_t(at), 0), at);
    s.Read(head, 12);
    // The peek moved the position; Descend has to start at the chunk's header again.
    s.Seek(int32_t(at), 0);
    FOURCC id, type;
    std::memcpy(&id, head, 4);
    std::memcpy(&type, head + 8, 4);
    QxfChunkInfo* ck = s.Descend(parent, id, type);
    ASSERT_NE(ck, nullptr) << "at " << at;
    const bool nested = ck->ckid == s.FormId() || Text(ck->ckid) == "LIST";
    out.push_back({depth, Text(ck->ckid), nested ? Text(ck->fccType) : "", ck->cksize, ck->dwDataOffset});
    if (nested) Walk(s, ck, depth + 1, int64_t(ck->dwDataOffset) + ck->cksize, out);
    // Worked out before Ascend, and ck is not read after it.
    at = int64_t(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    const int left = s.Ascend(ck);
    // The result of Ascend is checked only when another sibling follows, not for the last chunk of
    // a level.
    if (at < end) {
      EXPECT_EQ(left, 0);
    }
  }
}

std::vector<Node> StreamTree(const std::string& bytes, int order) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  // The block is movable, so its address holds only while it is locked.
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  StreamDesc desc;
  EXPECT_EQ(QxfStreamOpen(block, 0x81, 1, &desc), 1);
  std::vector<Node> tree;
  {
    // The inner scope ends the stream before its descriptor is closed; the swap reader, declared
    // later, goes before the stream it points to.
    CRiffChunkStream s(desc, order);
    std::optional<CQxfSwapReader> swap;
    if (order == QXF_ORDER_RIFX) swap.emplace(&s);
    Walk(s, nullptr, 0, int64_t(bytes.size()), tree);
  }
  QxfStreamClose(&desc);
  GlobalFree(block);
  return tree;
}

TEST(ChunkPeers, FilesOfOtherProgramsGiveOneTree) {
  for (const char* name : {"tone.wav", "picture.webp"}) {
    const std::string bytes = ReadWhole(std::string(LIMNER_TEST_DATA) + "/io/metafile/peers/" + name);
    ASSERT_GT(bytes.size(), 12u) << name;
    std::vector<Node> rules;
    ListByRules(bytes, 0, bytes.size(), 0, false, rules);
    // At least the outer form and two chunks in it, so that the comparison cannot pass on a nearly
    // empty tree.
    ASSERT_GE(rules.size(), 3u) << name;
    EXPECT_EQ(StreamTree(bytes, 2), rules) << name;  // own parser
    EXPECT_EQ(StreamTree(bytes, 0), rules) << name;  // native mode
  }
}

TEST(ChunkPeers, RifxWrittenAndReadBackThroughTheAdapters) {
  StreamDesc desc;
  // Opened without a block, unlike in StreamTree; the memory is then found in desc.memory and
  // freed from there.
  ASSERT_EQ(QxfStreamOpen(0, 0x81, 0, &desc), 1);
  const uint16_t shorts[] = {0x1234, 0xFFFE, 7};
  const uint32_t longs[] = {0xDEADBEEF, 1};
  const uint64_t wide[] = {0x0102030405060708ull};
  int32_t end = 0;
  {
    CRiffChunkStream s(desc, QXF_ORDER_RIFX);
    CQxfSwapWriter w(&s);
    // Chunks close in the reverse order of their creation: page before list, and the form last.
    QxfChunkInfo* form = s.CreateForm(10);
    QxfChunkInfo* cont = s.CreateChunk(50);
    EXPECT_EQ(w.Write16(shorts, 3), 0);
    EXPECT_EQ(s.Ascend(cont), 0);
    QxfChunkInfo* list = s.CreateList(300);
    QxfChunkInfo* page = s.CreateChunk(110);
    EXPECT_EQ(w.Write32(longs, 2), 0);
    EXPECT_EQ(w.Write64(wide, 1), 0);
    EXPECT_EQ(s.Ascend(page), 0);
    EXPECT_EQ(s.Ascend(list), 0);
    EXPECT_EQ(s.Ascend(form), 0);
    // Marks the end of what was written, so the copy below can be cut to that length.
    end = s.Tell();
  }
  const std::string bytes = Written(HMMIO(desc.handle)).substr(0, size_t(end));
  QxfStreamClose(&desc);
  GlobalFree(desc.memory);
  EXPECT_EQ(bytes.substr(0, 4), "RIFX");
  std::vector<Node> rules;
  ListByRules(bytes, 0, bytes.size(), 0, true, rules);
  ASSERT_EQ(rules.size(), 4u);
  // Three 16-bit values make 6 bytes; in the page, two 32-bit values and one 64-bit value make 8 +
  // 8 = 16.
  EXPECT_EQ(rules[1].size, 6u);
  EXPECT_EQ(rules[3].size, 16u);
  EXPECT_EQ(StreamTree(bytes, QXF_ORDER_RIFX), rules);

  // The values come back through the reader adapter.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  ASSERT_EQ(QxfStreamOpen(block, 0x81, 1, &desc), 1);
  {
    CRiffChunkStream s(desc, QXF_ORDER_RIFX);
    CQxfSwapReader r(&s);
    QxfChunkInfo* form = s.DescendForm(nullptr, 11);
    ASSERT_NE(form, nullptr);
    QxfChunkInfo* cont = s.DescendChunk(form, 50);
    ASSERT_NE(cont, nullptr);
    uint16_t s16[3];
    EXPECT_EQ(r.Read16(s16, 3), 0);
    EXPECT_EQ(std::vector<uint16_t>(s16, s16 + 3), std::vector<uint16_t>(shorts, shorts + 3));
    // The first chunk must be left before the list, its sibling, can be entered.
    EXPECT_EQ(s.Ascend(cont), 0);
    QxfChunkInfo* list = s.DescendList(form, 300);
    // A missing list ends in the assertion below instead of being passed on as a parent.
    QxfChunkInfo* page = list ? s.DescendChunk(list, 110) : nullptr;
    ASSERT_NE(page, nullptr);
    uint32_t l32[2];
    uint64_t l64;
    // Reads follow the order and widths of the writes, since each continues where the last one
    // stopped and bytes are swapped per value.
    EXPECT_EQ(r.Read32(l32, 2), 0);
    EXPECT_EQ(r.Read64(&l64, 1), 0);
    EXPECT_EQ(l32[0], longs[0]);
    EXPECT_EQ(l64, wide[0]);
    s.Ascend(page);
    s.Ascend(list);
    s.Ascend(form);
  }
  QxfStreamClose(&desc);
  GlobalFree(block);
}

}  // namespace
