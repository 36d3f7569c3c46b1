// The record a tile of a document loaded on demand names as its source: the tile loader the
// application gives the tile cache reads the tile through the document's kept open request and
// decodes it with the document's tile codec.
#pragma once
#include <cstdint>

struct FilterRequest;
struct TileCodecState;

struct TileLoadSource {
  FilterRequest* request;  // the document's kept open request
  TileCodecState* codec;   // the document's tile codec state
  int32_t expected;        // the tile's bytes
  int32_t* tilesLeft;      // the document's count of tiles still to load
  // Called when the count reaches zero, after the codec state was freed: frees the request.
  void (*release)(TileLoadSource* source);
  const char* fileName;  // the document's file, named when its tiles fail to load
  int failed;            // a tile failed to load, and the user was told
};
