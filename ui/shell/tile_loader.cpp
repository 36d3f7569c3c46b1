#include "ui/shell/tile_loader.h"

#include <cstring>
#include <mutex>

#include "foundation/res_string.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_request.h"
#include "raster/cache/tile_codec.h"

namespace {

constexpr uint32_t TILE_IMPORT_FLAGS = FRQ2_TILE_CACHE | FRQ2_TILE_PIECE;
constexpr int KIND_RAW = 4;
constexpr int32_t WORDS_BYTES = 4;
// The coding kinds the tile codec knows, besides raw.
constexpr int KNOWN_KINDS[] = {TILE_CODE_STORED, TILE_CODE_LZW, TILE_CODE_NONE,
                               TILE_CODE_RESIDUALS};

bool KnownKind(int kind) {
  for (int k : KNOWN_KINDS)
    if (k == kind) return true;
  return false;
}

// Parts of the image in a file could not be read after it was opened.
constexpr UINT STR_TILES_FAILED = 37020;  // ID_STR_TILES_FAILED

// The messages of files whose tiles failed to load, not yet taken by the interface thread.
std::mutex g_failedLock;
std::vector<std::string> g_failed;
void (*g_failureNotice)() = nullptr;

// The first tile of a document that fails to load queues its file's message.
void NoteFailure(TileLoadSource* s) {
  void (*notice)() = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_failedLock);
    if (s->failed) return;
    s->failed = 1;
    g_failed.push_back(ResFormatString(STR_TILES_FAILED, s->fileName ? s->fileName : ""));
    notice = g_failureNotice;
  }
  if (notice) notice();
}

}  // namespace

int TileDeliver(uint8_t* page, int32_t expected, const uint8_t* data, int32_t length,
                TileCodecState* codec, int32_t rowBytes, int32_t bitsPerPixel, int* raw) {
  *raw = 0;
  if (data == nullptr || length < 0) return 0;
  if (length >= expected) {
    std::memcpy(page, data, (size_t)expected);
    return 1;
  }
  if (length < WORDS_BYTES) return 0;
  int16_t kind, value;
  std::memcpy(&kind, data, 2);
  std::memcpy(&value, data + 2, 2);
  const int32_t rest = length - WORDS_BYTES;
  if (kind == KIND_RAW) {
    *raw = 1;
    std::memcpy(page, data + WORDS_BYTES, (size_t)rest);
    return 1;
  }
  if (!KnownKind(kind) || codec == nullptr) return 0;
  return TileDecodeLoaded(codec, page, data + WORDS_BYTES, rowBytes, bitsPerPixel, rest, expected,
                          value, kind) == 1;
}

int TileLoaderCallback(uint8_t* page, int32_t x, int32_t y, int* raw, void* source) {
  TileLoadSource* s = static_cast<TileLoadSource*>(source);
  if (s == nullptr || s->request == nullptr) return 0;
  FilterRequest* request = s->request;
  request->tileX = x;
  request->tileY = y;
  request->flags2 |= TILE_IMPORT_FLAGS;
  *raw = 0;
  if (!FltImport(request)) {
    NoteFailure(s);
    return 0;
  }
  // A coded tile's rows are the tile's width apart.
  const int32_t across = request->tileWidth > 0 ? request->tileWidth : request->width;
  const int32_t rowBytes = (across * request->bitsPerPixel + 31) / 32 * 4;
  if (!TileDeliver(page, s->expected, static_cast<const uint8_t*>(request->tileData),
                   request->tileBytes, s->codec, rowBytes, request->bitsPerPixel, raw)) {
    NoteFailure(s);
    return 0;
  }
  if (s->tilesLeft && --*s->tilesLeft == 0) {
    TileCodecFree(s->codec);
    s->codec = nullptr;
    if (s->release) s->release(s);
  }
  return 1;
}

void TileLoaderSetFailureNotice(void (*notice)()) {
  std::lock_guard<std::mutex> hold(g_failedLock);
  g_failureNotice = notice;
}

std::vector<std::string> TileLoaderTakeFailures() {
  std::vector<std::string> taken;
  std::lock_guard<std::mutex> hold(g_failedLock);
  taken.swap(g_failed);
  return taken;
}
