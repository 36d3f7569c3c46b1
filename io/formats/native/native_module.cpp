// The native container (format 1799): a signature, then little-endian chunks of a tag, a length,
// the data and a CRC-32 of tag and data. A header chunk gives the version and the page count;
// each page has its record (kind, type, size, depth, planes, resolutions, tile size), its
// palette, its serialised block verbatim and its tiles in the engine's tile form, left to right
// and top to bottom (or, for an image the program hands over tile by tile, its tiles as its
// tile cache codes them, rows of tiles from the bottom); an object page names the object-mask
// pages after it as its sub-items. A page whose tiles are all in the tile cache's coded form
// can be delivered tile by tile, for a document that loads its tiles on demand. A file of
// several base image pages holds the frames of a sequence. Every length is checked against the
// file and every chunk read is checked by its CRC before it is used; an object page whose block
// gives an opacity outside 0 to 100 percent is damaged.
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "io/filter/native_blocks.h"
#include "io/filter/recogniser.h"
#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "raster/palettes/palette.h"

namespace {

constexpr uint32_t VERSION = 1;
constexpr int32_t TILE_SIDE = 256;
constexpr int64_t MAX_TILE_SIDE = 4096;
constexpr int64_t CHUNK_OVERHEAD = 12;  // tag, length, CRC
constexpr int32_t EXTRA_HEAD_BYTES = 8;  // a serialised block's size and kind
constexpr int32_t CODED_HEAD_BYTES = 12;  // a coded tile's column, row and decoded bytes
constexpr int64_t MAX_CODED_PAGE = int64_t{1} << 24;

enum : uint32_t {
  TAG_HEAD = 0x44414548,  // "HEAD"
  TAG_PAGE = 0x45474150,  // "PAGE"
  TAG_PLTE = 0x45544C50,  // "PLTE"
  TAG_XTRA = 0x41525458,  // "XTRA"
  TAG_TILE = 0x454C4954,  // "TILE"
  TAG_CODED = 0x4C495445,  // "ETIL": a tile in the engine's coded form, rows from the bottom
  TAG_END = 0x20444E45,   // "END "
};

constexpr int HEAD_BYTES = 12;
constexpr int PAGE_BYTES = 48;

struct PageRecord {
  uint32_t kind;
  int32_t type, width, height, bits, planes, xRes, yRes, tileWidth, tileHeight, paletteCount,
      frameDelay;
};

struct Chunk {
  uint32_t tag;
  const uint8_t* data;
  uint32_t length;
  int64_t next;  // offset of the chunk after it
};

// The file as the module reads it.
struct Input {
  const uint8_t* bytes;
  int64_t size;
};

const char DAMAGED[] = "The file is damaged or incomplete.";

bool ReadChunk(const Input& in, int64_t at, Chunk* c) {
  if (at < 0 || in.size - at < CHUNK_OVERHEAD) return false;
  c->tag = LeGetU32(in.bytes + at);
  c->length = LeGetU32(in.bytes + at + 4);
  if (int64_t{c->length} > in.size - at - CHUNK_OVERHEAD) return false;
  c->data = in.bytes + at + 8;
  c->next = at + CHUNK_OVERHEAD + c->length;
  return true;
}

// The CRC-32 of a chunk's tag and data (none when `length` is 0).
uint32_t ChunkCrc(const uint8_t* tag, const uint8_t* data, uint32_t length) {
  const uint32_t crc = libdeflate_crc32(0, tag, 4);
  return length ? libdeflate_crc32(crc, data, length) : crc;
}

bool CrcMatches(const Chunk& c) { return ChunkCrc(c.data - 8, c.data, c.length) == LeGetU32(c.data + c.length); }

// A chunk that is there whole and whose CRC matches.
bool ReadChecked(FilterRequest* r, const Input& in, int64_t at, Chunk* c) {
  if (!ReadChunk(in, at, c) || !CrcMatches(*c)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  return true;
}

PageRecord ParsePage(const uint8_t* d) {
  PageRecord p;
  p.kind = LeGetU32(d);
  int32_t* fields[] = {&p.type, &p.width, &p.height, &p.bits, &p.planes, &p.xRes, &p.yRes,
                       &p.tileWidth, &p.tileHeight, &p.paletteCount, &p.frameDelay};
  for (int i = 0; i < 11; ++i) *fields[i] = int32_t(LeGetU32(d + 4 + 4 * i));
  return p;
}

// The depth a type is stored with (the paletted type: 1, 4 or 8).
bool DepthFits(int32_t type, int32_t bits) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24: return bits == 24;
    case IMG_CMYK32: return bits == 32;
    case IMG_GRAY8:
    case IMG_MASK8: return bits == 8;
    case IMG_BITS1: return bits == 1;
    case IMG_PALETTED: return bits == 1 || bits == 4 || bits == 8;
    default: return false;
  }
}

bool PageIsSound(const PageRecord& p) {
  return DepthFits(p.type, p.bits) && p.planes == 1 && p.width > 0 && p.height > 0 &&
         p.tileWidth > 0 && p.tileWidth <= MAX_TILE_SIDE && p.tileHeight > 0 &&
         p.tileHeight <= MAX_TILE_SIDE && p.paletteCount >= 0 &&
         p.paletteCount <= (p.type == IMG_PALETTED ? (1 << p.bits) : 0) &&
         (p.type != IMG_PALETTED || p.paletteCount > 0);
}

// The page `page` (from 1): its record's chunk offset; the header's page count goes to `count`.
bool FindPage(FilterRequest* r, const Input& in, int32_t page, int64_t* at, PageRecord* record,
              int32_t* count) {
  if (in.size <= 8 || std::memcmp(in.bytes, FLT_NATIVE_SIGNATURE, 8) != 0)
    return ModFail(r, MOD_ERR_DAMAGED, "This is not a native container file.");
  Chunk c;
  if (!ReadChecked(r, in, 8, &c)) return 0;
  if (c.tag != TAG_HEAD || c.length != HEAD_BYTES) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  if (LeGetU32(c.data) != VERSION)
    return ModFail(r, MOD_ERR_UNSUPPORTED, "The file was written by a later version.");
  *count = int32_t(LeGetU32(c.data + 4));
  if (*count < 1 || page > *count) return ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
  // The chunks must run whole up to the end chunk, with as many pages as the header says.
  int32_t seen = 0, images = 0;
  *at = -1;
  for (int64_t pos = c.next;; pos = c.next) {
    if (!ReadChunk(in, pos, &c)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
    if (c.tag == TAG_END) {
      if (!CrcMatches(c)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      break;
    }
    if (c.tag != TAG_PAGE) continue;
    if (++seen == page) *at = pos;
    if (c.length == PAGE_BYTES && ParsePage(c.data).kind == FPK_IMAGE) ++images;
  }
  // A file of a frame sequence holds each frame as a base image page of its own: its frames
  // can be read as a sequence.
  if (images > 1)
    r->flags |= FRQ_MULTIPART;
  else
    r->flags &= ~FRQ_MULTIPART;
  if (seen != *count || *at < 0 || !ReadChunk(in, *at, &c) || !CrcMatches(c) ||
      c.length != PAGE_BYTES)
    return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  *record = ParsePage(c.data);
  if (!PageIsSound(*record)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  return true;
}

Input InputOf(const FilterRequest* r) {
  return {static_cast<const uint8_t*>(r->view), r->view ? int64_t{r->fileSize} : 0};
}

void DescribePage(FilterRequest* r, const PageRecord& p, int32_t count) {
  r->pageCount = count;
  r->pageKind = p.kind;
  r->width = p.width;
  r->height = p.height;
  r->bitsPerPixel = p.bits;
  r->outBitsPerPixel = p.bits;
  r->xResolution = p.xRes;
  r->yResolution = p.yRes;
  r->frameDelay = p.frameDelay;
  r->colorModel = p.type == IMG_LAB24 ? 11 : 5;
}

// An object page names the object-mask pages right after it as its sub-items.
bool ListMaskPages(FilterRequest* r, const Input& in, int64_t at, int32_t page) {
  ModFree(r, r->subItems);
  r->subItems = nullptr;
  r->subItemCount = 0;
  std::vector<FilterSubItem> items;
  Chunk c;
  for (int64_t pos = at; ReadChunk(in, pos, &c) && c.tag != TAG_END; pos = c.next) {
    if (pos == at || c.tag != TAG_PAGE) continue;
    if (!CrcMatches(c) || c.length != PAGE_BYTES || ParsePage(c.data).kind != FPK_OBJECT_MASK) break;
    items.push_back({page + int32_t(items.size()) + 1, int32_t(FPK_OBJECT_MASK)});
  }
  if (items.empty()) return true;
  r->subItems = static_cast<FilterSubItem*>(ModAlloc(r, items.size() * sizeof(FilterSubItem)));
  if (r->subItems == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  std::memcpy(r->subItems, items.data(), items.size() * sizeof(FilterSubItem));
  r->subItemCount = int32_t(items.size());
  return true;
}

// Tiles of a page: their grid and the bytes of one.
struct TileGrid {
  int64_t across, down;
  int64_t rowBytes;  // of a whole tile
};
TileGrid GridOf(const PageRecord& p) {
  return {(int64_t{p.width} + p.tileWidth - 1) / p.tileWidth,
          (int64_t{p.height} + p.tileHeight - 1) / p.tileHeight,
          ImgRowBytesFor(p.tileWidth, p.bits)};
}

// Whether the engine keeps tiles of the page's type at its depth (a paletted image at 8 bits).
bool TilesAsStored(const PageRecord& p) { return p.type != IMG_PALETTED || p.bits == 8; }

// The chunk offsets of the page's tiles in the coded form, by row (from the bottom) and
// column, and the bytes each decodes to: false when any tile is in the other form, missing,
// twice there, or decodes to another size than the rest.
bool CodedTileOffsets(const Input& in, int64_t at, const PageRecord& p, std::vector<int64_t>* offsets,
                      int32_t* pageBytes) {
  const TileGrid grid = GridOf(p);
  // Each tile is a chunk of its own in the file.
  if (grid.across * grid.down > in.size / (CHUNK_OVERHEAD + CODED_HEAD_BYTES)) return false;
  offsets->assign(size_t(grid.across * grid.down), -1);
  *pageBytes = 0;
  Chunk c;
  if (!ReadChunk(in, at, &c)) return false;
  int64_t found = 0;
  for (int64_t pos = c.next; ReadChunk(in, pos, &c) && c.tag != TAG_PAGE && c.tag != TAG_END; pos = c.next) {
    if (c.tag == TAG_TILE) return false;
    if (c.tag != TAG_CODED) continue;
    if (c.length < uint32_t(CODED_HEAD_BYTES)) return false;
    const int64_t column = LeGetU32(c.data), row = LeGetU32(c.data + 4);
    const int64_t bytes = LeGetU32(c.data + 8);
    if (column >= grid.across || row >= grid.down || bytes <= 0 || bytes > MAX_CODED_PAGE ||
        (*pageBytes && bytes != *pageBytes))
      return false;
    int64_t& slot = (*offsets)[size_t(row * grid.across + column)];
    if (slot >= 0) return false;
    slot = pos;
    *pageBytes = int32_t(bytes);
    ++found;
  }
  return found == grid.across * grid.down;
}

// Whether an object page's block holds the object's opacity as a percent, 0 to 100; the blocks
// of other pages, and one too short for the word, are left to the program.
bool OpacityFits(const PageRecord& p, const uint8_t* extra, uint32_t bytes) {
  if (p.kind != FPK_OBJECT || bytes < NB_OBJ_OPACITY_AT + 4 ||
      LeGetU32(extra + NB_KIND_AT) != NB_KIND_OBJECT)
    return true;
  const int32_t opacity = int32_t(LeGetU32(extra + NB_OBJ_OPACITY_AT));
  return opacity >= 0 && opacity <= 100;
}

// Hands the page's serialised block over with the request, in place of one handed before.
bool DeliverExtra(FilterRequest* r, const uint8_t* extra, uint32_t bytes) {
  ModFree(r, r->extraBlock);
  r->extraBlock = ModAlloc(r, bytes);
  if (r->extraBlock == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  std::memcpy(r->extraBlock, extra, bytes);
  return true;
}

// A page whose tiles are loaded one by one is never read whole: its block comes with the
// begin. 1 when the page has no block or it was handed over.
int DeliverTiledPageExtra(FilterRequest* r, const Input& in, int64_t at) {
  Chunk c;
  if (!ReadChunk(in, at, &c)) return 1;
  for (int64_t pos = c.next; ReadChunk(in, pos, &c) && c.tag != TAG_PAGE && c.tag != TAG_END; pos = c.next) {
    if (c.tag != TAG_XTRA) continue;
    if (!CrcMatches(c) || c.length < EXTRA_HEAD_BYTES || LeGetU32(c.data) != c.length)
      return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
    return DeliverExtra(r, c.data, c.length) ? 1 : 0;
  }
  return 1;
}

int Begin(FilterRequest* r) {
  const Input in = InputOf(r);
  int64_t at = 0;
  PageRecord p;
  int32_t count = 0;
  if (!FindPage(r, in, ModPage(r), &at, &p, &count)) return 0;
  DescribePage(r, p, count);
  std::vector<int64_t> offsets;
  int32_t pageBytes = 0;
  r->tiled = p.kind != FPK_OBJECT && TilesAsStored(p) && CodedTileOffsets(in, at, p, &offsets, &pageBytes);
  r->tileWidth = r->tiled ? p.tileWidth : 0;
  r->tileHeight = r->tiled ? p.tileHeight : 0;
  r->tilePageBytes = r->tiled ? pageBytes : 0;
  if (p.kind == FPK_OBJECT && !ListMaskPages(r, in, at, ModPage(r))) return 0;
  if (r->tiled && !DeliverTiledPageExtra(r, in, at)) return 0;
  Chunk c;
  if (ReadChunk(in, ReadChunk(in, at, &c) ? c.next : -1, &c) && c.tag == TAG_PLTE) {
    if (!CrcMatches(c) || c.length != uint32_t(p.paletteCount) * 3) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
    return ModSetPalette(r, c.data, p.paletteCount);
  }
  return p.type == IMG_GRAY8 ? ModSetGreyRamp(r) : ModSetPalette(r, nullptr, 0);
}

// Puts one decoded tile (rows top-down, `tileRowBytes` apart) into the image.
bool PutTile(FilterRequest* r, ImageHeader* image, const PageRecord& p, int64_t column, int64_t row,
             const uint8_t* pixels, int64_t tileRowBytes) {
  const int32_t x = int32_t(column * p.tileWidth), top = int32_t(row * p.tileHeight);
  const int32_t w = std::min(p.tileWidth, p.width - x), h = std::min(p.tileHeight, p.height - top);
  auto write = HostService<HostImgWriteRectProc>(r->hostServices, HOST_IMG_WRITE_RECT);
  const uint8_t* last = pixels + int64_t{h - 1} * tileRowBytes;
  if (!write || !write(image, x, p.height - top - h, w, h, -int32_t(tileRowBytes), last, 0x80000))
    return ModFail(r, MOD_ERR_MEMORY, "The image's pixels could not be stored.");
  return true;
}

// Puts one tile in the engine's coded form into the image: its page decodes to rows from the
// bottom, the tile's width apart, of which the part inside the image is taken.
bool PutCodedTile(FilterRequest* r, ImageHeader* image, const PageRecord& p, const TileGrid& grid,
                  const Chunk& c, TileCodecState* codec, std::vector<bool>* seen) {
  if (c.length < uint32_t(CODED_HEAD_BYTES)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  const int64_t column = LeGetU32(c.data), row = LeGetU32(c.data + 4), pageBytes = LeGetU32(c.data + 8);
  const int64_t rowBytes = (int64_t{p.tileWidth} * p.bits + 7) / 8;
  const int64_t index = row * grid.across + column;
  if (column >= grid.across || row >= grid.down || (*seen)[size_t(index)] ||
      pageBytes < rowBytes * p.tileHeight || pageBytes > MAX_CODED_PAGE)
    return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  (*seen)[size_t(index)] = true;
  auto decode = HostService<HostTileDecodeFormProc>(r->hostServices, HOST_TILE_DECODE_FORM);
  std::vector<uint8_t> page(size_t(pageBytes), 0);
  const int32_t formBytes = int32_t(c.length - CODED_HEAD_BYTES);
  // A tile never written has no form: it reads as zero.
  if (formBytes > 0 && !decode(codec, page.data(), int32_t(rowBytes), p.type, c.data + CODED_HEAD_BYTES,
                               formBytes, int32_t(pageBytes)))
    return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
  const int32_t x = int32_t(column * p.tileWidth), y = int32_t(row * p.tileHeight);
  const int32_t w = std::min(p.tileWidth, p.width - x), h = std::min(p.tileHeight, p.height - y);
  auto write = HostService<HostImgWriteRectProc>(r->hostServices, HOST_IMG_WRITE_RECT);
  if (!write || !write(image, x, y, w, h, int32_t(rowBytes), page.data(), 0x80000))
    return ModFail(r, MOD_ERR_MEMORY, "The image's pixels could not be stored.");
  return true;
}

// What a request delivering tiles keeps between its reads: the page's tiles found once.
struct TileIndex {
  int32_t page;
  PageRecord record;
  std::vector<int64_t> offsets;
  int32_t pageBytes;
  std::vector<uint8_t> zero;  // a tile never written, which reads as zero
};

TileIndex* IndexOf(FilterRequest* r) {
  auto* index = static_cast<TileIndex*>(r->state->moduleData);
  if (index && index->page == ModPage(r)) return index;
  delete index;
  r->state->moduleData = nullptr;
  const Input in = InputOf(r);
  int64_t at = 0;
  PageRecord p;
  int32_t count = 0;
  if (!FindPage(r, in, ModPage(r), &at, &p, &count)) return nullptr;
  index = new (std::nothrow) TileIndex{ModPage(r), p, {}, 0, {}};
  if (index == nullptr) {
    ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    return nullptr;
  }
  r->state->moduleData = index;
  if (!TilesAsStored(p) || !CodedTileOffsets(in, at, p, &index->offsets, &index->pageBytes)) {
    ModFail(r, MOD_ERR_UNSUPPORTED, "The page cannot be read tile by tile.");
    return nullptr;
  }
  return index;
}

// The tile of the page whose left and bottom are (tileX, tileY), as its coded form in the file.
int ReadTile(FilterRequest* r) {
  TileIndex* index = r->state ? IndexOf(r) : nullptr;
  if (index == nullptr) return r->state ? 0 : ModFail(r, MOD_ERR_HOST, "The request was not begun.");
  const PageRecord& p = index->record;
  const TileGrid grid = GridOf(p);
  if (r->tileX < 0 || r->tileY < 0 || r->tileX % p.tileWidth || r->tileY % p.tileHeight ||
      r->tileX / p.tileWidth >= grid.across || r->tileY / p.tileHeight >= grid.down)
    return ModFail(r, MOD_ERR_HOST, "The page has no such tile.");
  Chunk c;
  const int64_t at = index->offsets[size_t(int64_t{r->tileY / p.tileHeight} * grid.across + r->tileX / p.tileWidth)];
  if (!ReadChecked(r, InputOf(r), at, &c)) return 0;
  const int32_t formBytes = int32_t(c.length) - CODED_HEAD_BYTES;
  if (formBytes == 0) {
    if (index->zero.empty()) index->zero.assign(size_t(index->pageBytes), 0);
    r->tileData = index->zero.data();
    r->tileBytes = index->pageBytes;
  } else {
    r->tileData = const_cast<uint8_t*>(c.data + CODED_HEAD_BYTES);
    r->tileBytes = formBytes;
  }
  return 1;
}

int End(FilterRequest* r) {
  if (r->state && !(r->flags & FRQ_EXPORT)) {
    delete static_cast<TileIndex*>(r->state->moduleData);
    r->state->moduleData = nullptr;
  }
  return 1;
}

int Read(FilterRequest* r) {
  if ((r->flags2 & (FRQ2_TILE_CACHE | FRQ2_TILE_PIECE)) == (FRQ2_TILE_CACHE | FRQ2_TILE_PIECE))
    return ReadTile(r);
  const Input in = InputOf(r);
  int64_t at = 0;
  PageRecord p;
  int32_t count = 0;
  if (!FindPage(r, in, ModPage(r), &at, &p, &count)) return 0;
  DescribePage(r, p, count);
  const TileGrid grid = GridOf(p);
  auto decode = HostService<HostTileDecodeFormProc>(r->hostServices, HOST_TILE_DECODE_FORM);
  if (!decode || !r->tileCodecCreate || !r->tileCodecFree)
    return ModFail(r, MOD_ERR_HOST, "The program gives no tile decoder.");
  if (!ModSizeFits(r, p.width, p.height, p.bits, ModColourMode(p.type))) return 0;

  // The chunks of the page: its palette, its block and its tiles, up to the next page.
  const uint8_t* palette = nullptr;
  const uint8_t* extra = nullptr;
  uint32_t extraBytes = 0;
  int64_t pos = 0, tiles = 0, coded = 0;
  Chunk c;
  ReadChunk(in, at, &c);
  int64_t first = c.next;
  for (pos = first; ReadChunk(in, pos, &c) && c.tag != TAG_PAGE && c.tag != TAG_END; pos = c.next) {
    if (!CrcMatches(c)) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
    if (c.tag == TAG_PLTE) {
      if (c.length != uint32_t(p.paletteCount) * 3) return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      palette = c.data;
    } else if (c.tag == TAG_XTRA) {
      if (c.length < EXTRA_HEAD_BYTES || LeGetU32(c.data) != c.length ||
          !OpacityFits(p, c.data, c.length))
        return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      extra = c.data;
      extraBytes = c.length;
    } else if (c.tag == TAG_TILE || c.tag == TAG_CODED) {
      ++tiles;
      coded += c.tag == TAG_CODED;
    }
  }
  // A page's tiles are all of one form.
  if (tiles != grid.across * grid.down || (coded && coded != tiles) ||
      (p.type == IMG_PALETTED && palette == nullptr))
    return ModFail(r, MOD_ERR_DAMAGED, DAMAGED);

  ImageHeader* image = ModCreateImage(r, p.type, p.width, p.height, p.bits, palette, p.paletteCount);
  if (image == nullptr) return 0;
  TileCodecState* codec = r->tileCodecCreate();
  const int64_t tileBytes = grid.rowBytes * p.tileHeight;
  uint8_t* pixels = static_cast<uint8_t*>(ModAlloc(r, size_t(tileBytes)));
  bool ok = codec != nullptr && pixels != nullptr;
  if (!ok) ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  std::vector<bool> seen(size_t(grid.across * grid.down), false);
  for (pos = first; ok && ReadChunk(in, pos, &c) && c.tag != TAG_PAGE && c.tag != TAG_END; pos = c.next) {
    if (c.tag == TAG_CODED) {
      ok = PutCodedTile(r, image, p, grid, c, codec, &seen) &&
           ModProgress(r, int((int64_t{LeGetU32(c.data + 4)} * grid.across + LeGetU32(c.data)) * 100 /
                              (grid.across * grid.down)));
      continue;
    }
    if (c.tag != TAG_TILE) continue;
    if (c.length <= 8) {
      ok = ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      break;
    }
    const int64_t column = LeGetU32(c.data), row = LeGetU32(c.data + 4);
    const int64_t index = row * grid.across + column;
    if (column >= grid.across || row >= grid.down || seen[size_t(index)]) {
      ok = ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      break;
    }
    seen[size_t(index)] = true;
    // A tile at the right or bottom edge holds only the pixels inside the image.
    const int32_t w = int32_t(std::min<int64_t>(p.tileWidth, p.width - column * p.tileWidth));
    const int32_t h = int32_t(std::min<int64_t>(p.tileHeight, p.height - row * p.tileHeight));
    const int64_t rowBytes = ImgRowBytesFor(w, p.bits), bytes = rowBytes * h;
    if (!decode(codec, pixels, int32_t(rowBytes), p.type, c.data + 8, int32_t(c.length - 8), int32_t(bytes))) {
      ok = ModFail(r, MOD_ERR_DAMAGED, DAMAGED);
      break;
    }
    ok = PutTile(r, image, p, column, row, pixels, rowBytes) &&
         ModProgress(r, int(index * 100 / (grid.across * grid.down)));
  }
  if (ok && extra) ok = DeliverExtra(r, extra, extraBytes);
  if (codec) r->tileCodecFree(codec);
  ModFree(r, pixels);
  if (!ok) {
    ModFreeImage(r, image);
    return 0;
  }
  ok = ModSetPalette(r, palette, palette ? p.paletteCount : 0);
  r->resultImage = image;
  return ok ? 1 : 0;
}

// The chunks of a page's tiles handed over one by one gather to about this many bytes before
// they are written.
constexpr size_t PENDING_BYTES = size_t{1} << 20;

// Writing: what the module keeps between the pages of one file.
struct WriteState {
  int32_t pages = 0;
  int32_t declared = 0;
  int64_t tilesLeft = 0;  // of a page handed over tile by tile
  std::unique_ptr<uint8_t[]> pending;  // that page's chunks not yet written
  size_t pendingBytes = 0;
  size_t pendingRoom = 0;
};

bool WriteChunk(FilterRequest* r, uint32_t tag, const void* data, uint32_t length, int percent) {
  uint8_t head[8];
  LePutU32(head, tag);
  LePutU32(head + 4, length);
  uint8_t tail[4];
  LePutU32(tail, ChunkCrc(head, static_cast<const uint8_t*>(data), length));
  return ModWrite(r, head, 8, percent) && (length == 0 || ModWrite(r, data, length, percent)) &&
         ModWrite(r, tail, 4, percent);
}

bool WritePending(FilterRequest* r, WriteState* state) {
  const size_t bytes = state->pendingBytes;
  state->pendingBytes = 0;
  return bytes == 0 || ModWrite(r, state->pending.get(), bytes, 0);
}

// Room for `bytes` more pending bytes, those pending written first when they would not fit;
// null on a write error or when memory runs out.
uint8_t* PendingRoom(FilterRequest* r, WriteState* state, size_t bytes) {
  if (state->pendingBytes + bytes > state->pendingRoom && !WritePending(r, state)) return nullptr;
  if (bytes > state->pendingRoom) {
    const size_t room = std::max(bytes, PENDING_BYTES);
    state->pending.reset(new (std::nothrow) uint8_t[room]);
    state->pendingRoom = state->pending ? room : 0;
    if (!state->pending) {
      ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
      return nullptr;
    }
  }
  uint8_t* at = state->pending.get() + state->pendingBytes;
  state->pendingBytes += bytes;
  return at;
}

bool WriteHead(FilterRequest* r, int32_t pages) {
  uint8_t head[HEAD_BYTES];
  LePutU32(head, VERSION);
  LePutU32(head + 4, uint32_t(pages));
  LePutU32(head + 8, 0);
  return WriteChunk(r, TAG_HEAD, head, HEAD_BYTES, 0);
}

// The module's state for the file, made with the file's head on the first page.
WriteState* BegunFile(FilterRequest* r) {
  auto* state = static_cast<WriteState*>(r->state->moduleData);
  if (state) return state;
  state = new (std::nothrow) WriteState;
  if (state == nullptr) {
    ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    return nullptr;
  }
  r->state->moduleData = state;
  state->declared = r->pageCount > 0 ? r->pageCount : 1;
  if (!ModWrite(r, FLT_NATIVE_SIGNATURE, 8, 0) || !WriteHead(r, state->declared)) return nullptr;
  return state;
}

// The page's record, palette and serialised block.
bool WritePageHead(FilterRequest* r, const PageRecord& p, const PaletteRec* palette) {
  uint8_t record[PAGE_BYTES];
  LePutU32(record, p.kind);
  const int32_t fields[] = {p.type, p.width, p.height, p.bits, p.planes, p.xRes, p.yRes,
                            p.tileWidth, p.tileHeight, p.paletteCount, p.frameDelay};
  for (int i = 0; i < 11; ++i) LePutU32(record + 4 + 4 * i, uint32_t(fields[i]));
  if (!WriteChunk(r, TAG_PAGE, record, PAGE_BYTES, 0)) return false;
  if (palette && !WriteChunk(r, TAG_PLTE, PalEntries(palette), uint32_t(p.paletteCount) * 3, 0)) return false;
  if (r->extraBlock) {
    const uint32_t bytes = LeGetU32(static_cast<const uint8_t*>(r->extraBlock));
    if (bytes < EXTRA_HEAD_BYTES) return ModFail(r, MOD_ERR_UNSUPPORTED, "The page's block is damaged.");
    if (!WriteChunk(r, TAG_XTRA, r->extraBlock, bytes, 0)) return false;
  }
  return true;
}

// One tile of an image handed over tile by tile: the page's head comes with its first tile.
int WriteCodedTile(FilterRequest* r, WriteState* state, PageRecord p, const PaletteRec* palette) {
  p.tileWidth = r->tileWidth;
  p.tileHeight = r->tileHeight;
  if (!PageIsSound(p) || r->tileBytes < 0 || r->tilePageBytes <= 0 || r->tileX % p.tileWidth ||
      r->tileY % p.tileHeight || r->tileX < 0 || r->tileY < 0 || r->tileX >= p.width || r->tileY >= p.height)
    return ModFail(r, MOD_ERR_UNSUPPORTED, "The image's tiles cannot be stored.");
  if (state->tilesLeft == 0) {
    if (!WritePageHead(r, p, palette)) return 0;
    const TileGrid grid = GridOf(p);
    state->tilesLeft = grid.across * grid.down;
  }
  // The tile's chunk joins the page's pending ones, which go out together.
  const uint32_t length = uint32_t(CODED_HEAD_BYTES) + uint32_t(r->tileBytes);
  uint8_t* chunk = PendingRoom(r, state, size_t(CHUNK_OVERHEAD) + length);
  if (chunk == nullptr) return 0;
  LePutU32(chunk, TAG_CODED);
  LePutU32(chunk + 4, length);
  LePutU32(chunk + 8, uint32_t(r->tileX / p.tileWidth));
  LePutU32(chunk + 12, uint32_t(r->tileY / p.tileHeight));
  LePutU32(chunk + 16, uint32_t(r->tilePageBytes));
  if (r->tileBytes) std::memcpy(chunk + 8 + CODED_HEAD_BYTES, r->tileData, size_t(r->tileBytes));
  LePutU32(chunk + 8 + length, ChunkCrc(chunk, chunk + 8, length));
  if (--state->tilesLeft > 0) return 1;
  ++state->pages;
  return WritePending(r, state) ? 1 : 0;
}

int WritePage(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr) return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  auto encode = HostService<HostTileEncodeFormProc>(r->hostServices, HOST_TILE_ENCODE_FORM);
  if (!encode || !r->tileCodecCreate || !r->tileCodecFree)
    return ModFail(r, MOD_ERR_HOST, "The program gives no tile coder.");
  PageRecord p{r->pageKind ? r->pageKind : FPK_IMAGE, image->type, image->width, image->height,
               image->bitsPerPixel, 1, image->resolutionX, image->resolutionY, TILE_SIDE,
               TILE_SIDE, 0, r->frameDelay};
  const PaletteRec* palette = image->type == IMG_PALETTED ? image->palette : nullptr;
  if (palette) p.paletteCount = palette->count;
  if (!PageIsSound(p)) return ModFail(r, MOD_ERR_UNSUPPORTED, "The image's type cannot be stored.");

  WriteState* state = BegunFile(r);
  if (state == nullptr) return 0;
  if (r->tiled && r->tileData) return WriteCodedTile(r, state, p, palette);
  if (state->tilesLeft) return ModFail(r, MOD_ERR_HOST, "A page's tiles did not all come.");
  if (!WritePageHead(r, p, palette)) return 0;

  // Bands of a tile row are read from the image and cut into tiles.
  const TileGrid grid = GridOf(p);
  const int64_t bandRowBytes = ImgRowBytesFor(p.width, p.bits);
  uint8_t* band = static_cast<uint8_t*>(ModAlloc(r, size_t(bandRowBytes * p.tileHeight)));
  uint8_t* tile = static_cast<uint8_t*>(ModAlloc(r, size_t(grid.rowBytes * p.tileHeight)));
  uint8_t* form = static_cast<uint8_t*>(ModAlloc(r, size_t(8 + grid.rowBytes * p.tileHeight)));
  TileCodecState* codec = r->tileCodecCreate();
  bool ok = band && tile && form && codec;
  if (!ok) ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  for (int64_t row = 0; ok && row < grid.down; ++row) {
    const int32_t top = int32_t(row * p.tileHeight);
    const int32_t h = std::min(p.tileHeight, p.height - top);
    ok = ModReadRows(r, top, h, band, int32_t(bandRowBytes));
    for (int64_t column = 0; ok && column < grid.across; ++column) {
      const int64_t x = column * p.tileWidth;
      const int32_t w = int32_t(std::min<int64_t>(p.tileWidth, p.width - x));
      const int64_t rowBytes = ImgRowBytesFor(w, p.bits), used = (int64_t{w} * p.bits + 7) / 8;
      for (int32_t k = 0; k < h; ++k) {
        uint8_t* to = tile + k * rowBytes;
        std::memcpy(to, band + k * bandRowBytes + x * p.bits / 8, size_t(used));
        std::memset(to + used, 0, size_t(rowBytes - used));
      }
      LePutU32(form, uint32_t(column));
      LePutU32(form + 4, uint32_t(row));
      int32_t length = 0;
      encode(codec, form + 8, tile, int32_t(rowBytes), p.type, nullptr, &length, int32_t(rowBytes * h));
      const int percent = int((row * grid.across + column + 1) * 100 / (grid.across * grid.down));
      ok = WriteChunk(r, TAG_TILE, form, uint32_t(length) + 8, percent);
    }
  }
  if (codec) r->tileCodecFree(codec);
  ModFree(r, band);
  ModFree(r, tile);
  ModFree(r, form);
  if (ok) ++state->pages;
  return ok ? 1 : 0;
}

int WriteEnd(FilterRequest* r) {
  auto* state = r->state ? static_cast<WriteState*>(r->state->moduleData) : nullptr;
  if (state == nullptr) return 1;
  r->state->moduleData = nullptr;
  bool ok = state->tilesLeft == 0 || ModFail(r, MOD_ERR_HOST, "A page's tiles did not all come.");
  ok = ok && WriteChunk(r, TAG_END, nullptr, 0, 100);
  // The header says how many pages came.
  if (ok && state->pages != state->declared)
    ok = ModSeek(r, 8, FILE_BEGIN) && WriteHead(r, state->pages) && ModSeek(r, 0, FILE_END);
  delete state;
  return ok ? 1 : 0;
}

int WriteBegun(FilterRequest* r) {
  return r->state ? WritePage(r) : ModFail(r, MOD_ERR_HOST, "The request was not begun.");
}

constexpr ModSteps STEPS = {Begin, Read,
                            FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_CMYK | FWC_CHANNELS |
                                FWC_OBJECTS | FWC_MASK | FWC_GREY | FWC_LAB,
                            WriteBegun, WriteEnd, End};

}  // namespace

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
