// The page callback of printing: one page of a document drawn into a device chain, its image
// centred over the page rectangle and, with the clip setting, clipped to the record's current
// path collection; and that collection as a clip shape of the chain. A multi-ink page carries
// the record's EPS body, written once a print job into the record's print block.
#pragma once
#include <cstdint>

class COutputDevice;
class CPathCollection;
struct ClipShape;
struct DocRecord;
struct PrintRequest;
struct PrnRect;

// The page rectangle of an image of `width` x `height` pixels at the resolutions (0: 72 dots
// per inch), centred on the origin in 254000 units per inch, top the larger y.
PrnRect PrintPageRect(int32_t width, int32_t height, uint32_t xResolution, uint32_t yResolution);
// Draws page `page` of the request (null: the program's request) into the chain; the head and
// the flag are not read. 1, or 0 when nothing could be drawn (memory reported).
int32_t PrintRenderPage(COutputDevice* chain, COutputDevice* head, int32_t page, int32_t flag,
                        PrintRequest* request);
// The paths of more than two nodes as one polygon shape in `out`: each point from pixels at
// the resolutions into the internal unit, placed from the page's left and bottom edges; node
// types copied. 1, or 0 (reported, `out` CLIP_NONE) when memory runs out.
int ExportClipShape(const CPathCollection* paths, const PrnRect& page, uint32_t xResolution,
                    uint32_t yResolution, ClipShape* out);
