// A test image whose pixels lie in a grid of tiles, each tile a buffer of its own laid out as
// the tile cache lays out its tiles, but with no cache entries. The grid belongs to the fixture:
// the header is marked as sharing another image's tiles, so ImgFree leaves them alone.
#pragma once
#include <vector>

#include "raster/cache/tile.h"
#include "raster/image.h"

class GridImage {
 public:
  // Takes a header without pixels (for instance from ImgWrapBuffer with no buffer).
  GridImage(ImageHeader* header, int32_t tileWidth, int32_t tileHeight) : image_(header) {
    const int32_t across = (header->width + tileWidth - 1) / tileWidth;
    const int32_t down = (header->height + tileHeight - 1) / tileHeight;
    const int32_t rowBytes =
        static_cast<int32_t>(ImgRowBytesFor(tileWidth, header->bitsPerPixel));
    rows_.resize(down);
    for (int32_t r = 0; r < down; ++r) {
      rows_[r].resize(across);
      for (int32_t c = 0; c < across; ++c) {
        buffers_.emplace_back(static_cast<size_t>(rowBytes) * tileHeight, 0);
        TileRec& tile = rows_[r][c];
        tile.entry = nullptr;
        tile.data = buffers_.back().data();
        tile.rect = {c * tileWidth, std::min((r + 1) * tileHeight, header->height) - 1,
                     std::min((c + 1) * tileWidth, header->width) - 1, r * tileHeight};
        tile.lockCount = 0;
        tile.rowBytes = rowBytes;
        tile.type = header->type;
      }
      rowPointers_.push_back(rows_[r].data());
    }
    header->tileRows = rowPointers_.data();
    header->tilesAcross = across;
    header->tilesDown = down;
    header->tileWidth = tileWidth;
    header->tileHeight = tileHeight;
    header->storage = IMG_STORE_SHARED_TILES;
  }
  ~GridImage() { ImgFree(image_); }
  GridImage(const GridImage&) = delete;
  GridImage& operator=(const GridImage&) = delete;

  ImageHeader* image() const { return image_; }
  TileRec* tile(int32_t column, int32_t row) { return &rows_[row][column]; }

  // The bytes of pixel (x, y) in its tile.
  uint8_t* at(int32_t x, int32_t y) {
    TileRec* t = ImgTileAt(image_, x, y);
    return TilePixelAddress(image_, t, x - t->rect.x0, y - t->rect.bottom);
  }

 private:
  ImageHeader* image_;
  std::vector<std::vector<TileRec>> rows_;
  std::vector<TileRec*> rowPointers_;
  std::vector<std::vector<uint8_t>> buffers_;
};
