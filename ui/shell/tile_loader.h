// The tile loader the application gives the tile cache: a tile of a document whose file is
// still being read is imported through the document's kept open request when it is first
// used, and the request goes once the last such tile came in. A document whose tiles fail to
// load (its file was changed or cut short since) keeps what did load, and its file is named to
// the user once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "io/import/tile_source.h"

// Puts `length` delivered bytes into the tile page of `expected` bytes: a whole tile as it
// stands; else two 16-bit words (kind, value) and the data: kind 4 raw pixels (`*raw` set),
// any other kind decoded with the codec state. 0 for a length below the words or beyond the
// page, an unknown kind or data that does not decode.
int TileDeliver(uint8_t* page, int32_t expected, const uint8_t* data, int32_t length,
                TileCodecState* codec, int32_t rowBytes, int32_t bitsPerPixel, int* raw);

// The loader: 1 when the tile was delivered, 0 on failure.
int TileLoaderCallback(uint8_t* page, int32_t x, int32_t y, int* raw, void* source);

// Called on the loading thread when a document's first failed tile queues its message; null
// for none.
void TileLoaderSetFailureNotice(void (*notice)());
// The messages queued since the last call, one for each document whose tiles failed to load,
// naming its file; the queue is left empty.
std::vector<std::string> TileLoaderTakeFailures();
