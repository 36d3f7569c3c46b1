#include "io/import/load_on_demand.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "document/doc_owner.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/filter/filter_api.h"
#include "io/import/import_run.h"
#include "io/import/import_steps.h"
#include "io/import/row_sinks.h"
#include "io/import/tile_source.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_codec.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

// The request the document keeps, with the source its image's tiles name.
struct OnDemandOpen {
  TileLoadSource source;  // first: the loader's record
  FilterRequest request;
  DocTileLoad* load;
  int32_t tiles;    // the tiles the image added to the document's count
  bool codecMade;   // the document's codec was made for the image
  char fileName[1];  // the file's name, as long as it is
};

namespace {

// The tile cache's settings and its page unit's key.
constexpr UINT STR_CACHE_SECTION = 2604, STR_KEY_PAGE_BYTES = 2600;
constexpr int32_t DEFAULT_PAGE_BYTES = 65536;

int32_t PageUnit() {
  const std::string section = ResLoadString(STR_CACHE_SECTION), key = ResLoadString(STR_KEY_PAGE_BYTES);
  return IniGetNumber(section.c_str(), key.c_str(), DEFAULT_PAGE_BYTES);
}

// Ends the kept request and frees it (the document's release).
void ReleaseRequest(FilterRequest* request) {
  auto* open = reinterpret_cast<OnDemandOpen*>(reinterpret_cast<char*>(request) - offsetof(OnDemandOpen, request));
  FltEnd(request);
  FreeRequestBlocks(request);
  MemFree(open);
}

// The loader's release once the last tile came in: the loader has freed the codec.
void ReleaseFromLoader(TileLoadSource* source) {
  auto* open = reinterpret_cast<OnDemandOpen*>(source);
  open->load->tileCodec = nullptr;
  DocTileLoadFree(open->load);
}

bool AreaGiven(const FilterRequest* r) {
  int64_t left, top, right, bottom;
  return FltAreaRect(r, &left, &top, &right, &bottom);
}

}  // namespace

ImageHeader* ImportOnDemandImage(ImportState* s) {
  FilterRequest* r = s->request;
  DocTileLoad* load = DocGetTileLoad(s->owner);
  if (load == nullptr) return nullptr;
  if (load->openRequest || s->onDemand) r->tiled = 0;
  if (!r->tiled || AreaGiven(r) || r->fileName == nullptr || !TileCacheIsStarted() || r->bitsPerPixel == 4 ||
      (r->flags & (FRQ_AREA | FRQ_PREVIEW)) || (r->flags2 & FRQ2_HALF_SIZE))
    return nullptr;
  int32_t type = 0, width = 0, height = 0, xRes = 0, yRes = 0;
  PaletteRec* palette = nullptr;
  if (!ImportImageType(r, &type, &width, &height, &xRes, &yRes, &palette) || type == 0) return nullptr;
  const int64_t bytes = ImgRowBytesFor(width, type == IMG_PALETTED ? 8 : r->bitsPerPixel) * int64_t{height};
  const size_t nameBytes = std::strlen(r->fileName) + 1;
  auto* open = bytes > PageUnit() / 2 ? static_cast<OnDemandOpen*>(MemCalloc(1, sizeof(OnDemandOpen) + nameBytes))
                                      : nullptr;
  if (open == nullptr) {
    PalFree(palette);
    return nullptr;
  }
  const int32_t pageBytes = g_tileCache->PageBytes();
  open->source = {r, nullptr, pageBytes, &load->pendingTiles, ReleaseFromLoader, open->fileName, 0};
  ImageHeader* image = palette ? ImgCreatePaletted(palette, width, height, 8, 1, xRes, yRes, IMG_STORE_TILES,
                                                   nullptr, &open->source)
                               : ImgCreate(type, width, height, xRes, yRes, IMG_STORE_TILES, nullptr, &open->source);
  if (image && palette) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  if (image == nullptr) PalFree(palette);
  // The module's tiles must be the cache's own, to the byte.
  const bool same = image && ImgIsTiled(image) && image->tileWidth == r->tileWidth &&
                    image->tileHeight == r->tileHeight && r->tilePageBytes == pageBytes;
  if (same && load->tileCodec == nullptr) {
    load->tileCodec = TileCodecCreate();
    open->codecMade = load->tileCodec != nullptr;
  }
  if (!same || load->tileCodec == nullptr) {
    ImgFree(image);
    MemFree(open);
    return nullptr;
  }
  std::memcpy(open->fileName, r->fileName, nameBytes);
  // The page as the module described it: later pages of the run change the request.
  open->request = *r;
  open->source.codec = load->tileCodec;
  open->load = load;
  open->tiles = image->tilesAcross * image->tilesDown;
  load->pendingTiles += open->tiles;
  load->openRequest = &open->request;
  load->release = ReleaseRequest;
  s->onDemand = open;
  return image;
}

bool ImportKeepOnDemand(ImportState* s, bool recordMade) {
  OnDemandOpen* open = s->onDemand;
  if (open == nullptr) return false;
  s->onDemand = nullptr;
  FilterRequest* r = s->request;
  DocTileLoad* load = open->load;
  if (!recordMade) {
    // The image went with the failed record: no tile names the source any more.
    load->pendingTiles -= open->tiles;
    load->openRequest = nullptr;
    if (open->codecMade) {
      TileCodecFree(load->tileCodec);
      load->tileCodec = nullptr;
    }
    MemFree(open);
    return false;
  }
  // The kept request, which describes the page, takes the file and the state; the blocks the
  // module handed over stay with the caller's request.
  FilterRequest* kept = &open->request;
  kept->state = r->state;
  kept->view = r->view;
  kept->fileHandle = r->fileHandle;
  kept->fileSize = r->fileSize;
  kept->flags = r->flags;
  kept->flags2 = r->flags2;
  kept->fileName = open->fileName;
  for (char** text : {&kept->errorText, &kept->subFormatText, &kept->infoText, &kept->infoText2,
                      &kept->optionText, &kept->moduleText, &kept->tempFileName, &kept->auxFileName,
                      &kept->settingsPath})
    *text = nullptr;
  kept->palette = nullptr;
  kept->paletteCount = 0;
  kept->subItems = nullptr;
  kept->subItemCount = 0;
  kept->extraBlock = nullptr;
  kept->frameInfo = nullptr;
  kept->resultImage = nullptr;
  kept->toneCurves = nullptr;
  kept->hostImage = nullptr;
  kept->progress = nullptr;
  kept->document = nullptr;
  open->source.request = kept;
  // The caller's request is over without an end of its own.
  r->state = nullptr;
  r->view = nullptr;
  r->fileHandle = 0;
  return true;
}
