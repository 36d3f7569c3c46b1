#include "platform/gdi/png_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The filtered rows go into blocks of this many bytes (the last of a group fewer).
constexpr size_t BLOCK_BYTES = size_t{256} << 10;
// Rows are taken from the writer, filtered and compressed a group at a time: whole rows of
// about this many bytes, at least one; their blocks are compressed up to this many at once.
constexpr size_t GROUP_BYTES = size_t{8} << 20;
constexpr int32_t RUN_BLOCKS = 32;
// The deflate window: a block's dictionary is up to this much of the data before it.
constexpr size_t WINDOW_BYTES = 32768;
// A chunk's length and type before its data, its CRC after; the zlib header before the first
// block, the stream's Adler-32 after the last.
constexpr size_t CHUNK_HEAD = 8;
constexpr size_t CHUNK_TAIL = 4;
constexpr size_t ZLIB_HEAD = 2;
constexpr size_t ZLIB_TAIL = 4;
// Beyond the library's bound for a block's data: the empty stored block of the flush that ends
// it on a byte boundary.
constexpr size_t FLUSH_BYTES = 16;

void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// One block of a run: its filtered bytes, and the chunk made of them.
struct Block {
  size_t at;  // its first filtered byte, from the group's first
  size_t bytes;
  size_t length;  // the chunk's data bytes
  uint32_t crc;   // of the chunk's type and data
  uint32_t adler;  // of the block's filtered bytes alone
  uint8_t* chunk;  // room for the chunk
};

struct Group {
  const PngRowCoding* coding;
  int strategy;
  size_t chunkRoom;
  uint8_t* raw;       // the group's rows as the writer gave them
  uint8_t* filtered;  // WINDOW_BYTES of the data before the group, then the group's own
  size_t history;     // how much of that window holds data
  uint32_t rows;
  uint32_t filterRows;  // rows of a filtering job
  int32_t count;        // blocks of the run
  bool opens;           // the run begins the stream
  bool closes;          // the run ends it
  Block blocks[RUN_BLOCKS];
};

// Pixels of blue, green, red (and alpha) to red, green, blue (and alpha), in place.
void SwapRedBlue(uint8_t* row, size_t bytes, int pixelBytes) {
  for (size_t i = 0; i + 2 < bytes; i += size_t(pixelBytes)) std::swap(row[i], row[i + 2]);
}

// Filters the rows of job `index` from the group's raw rows into its filtered bytes.
int FilterRows(int32_t index, int32_t, void* data) {
  auto* g = static_cast<Group*>(data);
  const PngRowCoding& c = *g->coding;
  const size_t n = c.rowBytes, bpp = size_t(c.pixelBytes);
  const uint32_t first = uint32_t(index) * g->filterRows;
  const uint32_t end = std::min(first + g->filterRows, g->rows);
  for (uint32_t r = first; r < end; ++r) {
    uint8_t* __restrict src = g->raw + size_t(r) * n;
    uint8_t* __restrict dst = g->filtered + WINDOW_BYTES + size_t(r) * (n + 1);
    if (c.swapRedBlue) SwapRedBlue(src, n, c.pixelBytes);
    *dst++ = c.sub ? 1 : 0;
    if (!c.sub) {
      std::memcpy(dst, src, n);
      continue;
    }
    const size_t lead = std::min(bpp, n);
    std::memcpy(dst, src, lead);
    for (size_t i = lead; i < n; ++i) dst[i] = uint8_t(src[i] - src[i - bpp]);
  }
  return 0;
}

// The zlib header of the stream: a 32 KB window and the level's class.
void PutZlibHeader(uint8_t* p, int level) {
  if (level == Z_DEFAULT_COMPRESSION) level = 6;
  const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  unsigned header = (0x78u << 8) | (levelClass << 6);
  header += 31 - header % 31;
  p[0] = uint8_t(header >> 8);
  p[1] = uint8_t(header);
}

// Compresses block `index` into its chunk: raw deflate from the data before it as dictionary,
// ended on a byte boundary (or, the stream's last block, as the final block).
int CompressBlock(int32_t index, int32_t, void* data) {
  auto* g = static_cast<Group*>(data);
  Block& b = g->blocks[index];
  const uint8_t* in = g->filtered + WINDOW_BYTES + b.at;
  const bool first = g->opens && index == 0;
  const bool last = g->closes && index == g->count - 1;
  z_stream z{};
  if (deflateInit2(&z, g->coding->level, Z_DEFLATED, -15, 8, g->strategy) != Z_OK) return 1;
  const size_t dictionary = std::min(WINDOW_BYTES, b.at + g->history);
  uint8_t* out = b.chunk + CHUNK_HEAD;
  const size_t head = first ? ZLIB_HEAD : 0;
  const size_t room = g->chunkRoom - CHUNK_HEAD - CHUNK_TAIL - ZLIB_TAIL - head;
  bool ok = deflateBound(&z, uLong(b.bytes)) + FLUSH_BYTES <= room;
  if (ok && dictionary > 0) ok = deflateSetDictionary(&z, in - dictionary, uInt(dictionary)) == Z_OK;
  if (ok) {
    if (first) PutZlibHeader(out, g->coding->level);
    z.next_in = const_cast<uint8_t*>(in);
    z.avail_in = uInt(b.bytes);
    z.next_out = out + head;
    z.avail_out = uInt(room);
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
  }
  b.length = head + (room - z.avail_out);
  deflateEnd(&z);
  if (!ok) return 1;
  b.adler = uint32_t(adler32(adler32(0, nullptr, 0), in, uInt(b.bytes)));
  b.crc = uint32_t(crc32(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4), out, uInt(b.length)));
  return 0;
}

int Run(const PngWriter& w, int32_t count, PngJob job, void* data) {
  if (w.run) return w.run(w.context, count, job, data);
  for (int32_t i = 0; i < count; ++i)
    if (const int answer = job(i, 0, data)) return answer;
  return 0;
}

}  // namespace

bool PngWriteImageData(const PngWriter& w, const PngRowCoding& coding) {
  const size_t rowBytes = coding.rowBytes, filteredRow = rowBytes + 1;
  const uint32_t groupRows = uint32_t(std::clamp<size_t>(GROUP_BYTES / filteredRow, 1, w.height));
  const size_t groupBytes = size_t(groupRows) * filteredRow;
  const int32_t runBlocks =
      int32_t(std::min<size_t>(RUN_BLOCKS, (groupBytes + BLOCK_BYTES - 1) / BLOCK_BYTES));
  Group g{};
  g.coding = &coding;
  g.strategy = coding.sub ? Z_FILTERED : Z_DEFAULT_STRATEGY;
  g.filterRows = uint32_t(std::max<size_t>(1, BLOCK_BYTES / filteredRow));
  const size_t blockRoom = std::min(BLOCK_BYTES, groupBytes);
  g.chunkRoom = CHUNK_HEAD + ZLIB_HEAD + compressBound(uLong(blockRoom)) + FLUSH_BYTES +
                ZLIB_TAIL + CHUNK_TAIL;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[size_t(groupRows) * rowBytes]);
  std::unique_ptr<uint8_t[]> filtered(new (std::nothrow) uint8_t[WINDOW_BYTES + groupBytes]);
  std::unique_ptr<uint8_t[]> chunks(new (std::nothrow) uint8_t[size_t(runBlocks) * g.chunkRoom]);
  if (!raw || !filtered || !chunks) return false;
  g.raw = raw.get();
  g.filtered = filtered.get();
  for (int32_t i = 0; i < runBlocks; ++i)
    g.blocks[i].chunk = chunks.get() + size_t(i) * g.chunkRoom;
  uLong adler = adler32(0, nullptr, 0);
  for (uint32_t y = 0; y < w.height; y += g.rows) {
    // The group's rows, filtered.
    g.rows = std::min(groupRows, w.height - y);
    for (uint32_t r = 0; r < g.rows; ++r)
      if (!w.row(w.context, y + r, g.raw + size_t(r) * rowBytes)) return false;
    const int32_t filterJobs = int32_t((g.rows + g.filterRows - 1) / g.filterRows);
    if (Run(w, filterJobs, FilterRows, &g) != 0) return false;
    // Their blocks, compressed a run at a time and written in order; the stream's last block
    // ends with its Adler-32.
    const size_t bytes = size_t(g.rows) * filteredRow;
    const bool lastGroup = y + g.rows == w.height;
    for (size_t at = 0; at < bytes;) {
      g.opens = y == 0 && at == 0;
      g.count = 0;
      for (; g.count < runBlocks && at < bytes; ++g.count, at += BLOCK_BYTES)
        g.blocks[g.count].at = at, g.blocks[g.count].bytes = std::min(BLOCK_BYTES, bytes - at);
      at = std::min(at, bytes);
      g.closes = lastGroup && at == bytes;
      if (Run(w, g.count, CompressBlock, &g) != 0) return false;
      for (int32_t i = 0; i < g.count; ++i) {
        Block& b = g.blocks[i];
        adler = adler32_combine(adler, b.adler, z_off_t(b.bytes));
        uint8_t* data = b.chunk + CHUNK_HEAD;
        if (g.closes && i == g.count - 1) {
          PutBe32(data + b.length, uint32_t(adler));
          b.crc = uint32_t(crc32(b.crc, data + b.length, ZLIB_TAIL));
          b.length += ZLIB_TAIL;
        }
        PutBe32(b.chunk, uint32_t(b.length));
        std::memcpy(b.chunk + 4, "IDAT", 4);
        PutBe32(data + b.length, b.crc);
        if (!w.write(w.context, b.chunk, CHUNK_HEAD + b.length + CHUNK_TAIL)) return false;
      }
    }
    // The end of the data so far is the next group's dictionary.
    const size_t kept = std::min(WINDOW_BYTES, g.history + bytes);
    std::memmove(g.filtered + WINDOW_BYTES - kept, g.filtered + WINDOW_BYTES + bytes - kept, kept);
    g.history = kept;
  }
  return true;
}
