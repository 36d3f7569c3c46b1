// A test image over a grid of small tiles without cache entries, so that walks over several
// tiles, tile edges that cut a byte of bits and runs that point into tiles can be shown while
// every real image is still one strip. The fixture owns the tiles; the header is freed with it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/image.h"
#include "raster/tile.h"

class TiledImage {
 public:
  TiledImage(int32_t type, int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight)
      : image_(ImgWrapBuffer(type, width, height, 0, 0, nullptr)) {
    const int32_t bits = image_->bitsPerPixel;
    const int32_t rowBytes = ((tileWidth * bits + 7) / 8 + 3) & ~3;
    const int32_t across = (width + tileWidth - 1) / tileWidth;
    const int32_t down = (height + tileHeight - 1) / tileHeight;
    tiles_.resize(size_t(across) * down);
    data_.resize(tiles_.size());
    for (int32_t r = 0; r < down; ++r) {
      for (int32_t c = 0; c < across; ++c) {
        const size_t i = size_t(r) * across + c;
        data_[i].assign(size_t(rowBytes) * tileHeight, 0);
        TileRec& t = tiles_[i];
        t.entry = nullptr;
        t.data = data_[i].data();
        t.rect = {c * tileWidth, std::min(height, (r + 1) * tileHeight) - 1,
                  std::min(width, (c + 1) * tileWidth) - 1, r * tileHeight};
        t.lockCount = 0;
        t.rowBytes = rowBytes;
        t.type = image_->type;
      }
      rows_.push_back(&tiles_[size_t(r) * across]);
    }
    image_->tileRows = rows_.data();
    image_->tilesAcross = across;
    image_->tilesDown = down;
    image_->tileWidth = tileWidth;
    image_->tileHeight = tileHeight;
    image_->storage = IMG_STORE_SHARED_TILES;  // the fixture's, not the image's
  }
  ~TiledImage() { ImgFree(image_); }
  TiledImage(const TiledImage&) = delete;
  TiledImage& operator=(const TiledImage&) = delete;

  ImageHeader* get() const { return image_; }

  uint8_t* Pixel8(int32_t x, int32_t y) {
    TileRec* t = ImgTileAt(image_, x, y);
    return t->data + (y - t->rect.bottom) * t->rowBytes + (x - t->rect.x0);
  }
  bool Bit(int32_t x, int32_t y) {
    TileRec* t = ImgTileAt(image_, x, y);
    const int32_t i = x - t->rect.x0;
    return t->data[(y - t->rect.bottom) * t->rowBytes + i / 8] & (0x80 >> (i % 8));
  }
  void SetBit(int32_t x, int32_t y, bool on) {
    TileRec* t = ImgTileAt(image_, x, y);
    const int32_t i = x - t->rect.x0;
    uint8_t& b = t->data[(y - t->rect.bottom) * t->rowBytes + i / 8];
    b = on ? uint8_t(b | (0x80 >> (i % 8))) : uint8_t(b & ~(0x80 >> (i % 8)));
  }

 private:
  ImageHeader* image_;
  std::vector<TileRec> tiles_;
  std::vector<TileRec*> rows_;
  std::vector<std::vector<uint8_t>> data_;
};
