// Images loaded on demand: a large page the module can deliver tile by tile becomes an image
// whose tiles are read from the file when they are first used, through the request, which the
// owner's document then keeps open until the last tile came in or the document goes.
#pragma once

struct ImageHeader;
struct ImportState;

// The current page as an image of tiles still to load, when the owner's document keeps no
// other request, the module can deliver the page in the tile cache's own tiles and the image
// is larger than half a tile page; null (nothing changed) when the page is to be read whole.
// Only one image of a run is loaded so.
ImageHeader* ImportOnDemandImage(ImportState* s);
// At the run's end: with a record made, the request's file and state move to a request the
// owner's document keeps for the tiles, and the caller's request is left ended; without one
// the document's count and codec are put back. True when the document keeps the request.
bool ImportKeepOnDemand(ImportState* s, bool recordMade);
