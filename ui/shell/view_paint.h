// Painting one rectangle of a document view: the visible part of the document's image drawn
// through the shell's screen display at the view's zoom and scroll position. A document of one
// shown image and nothing above it is drawn straight from that image.
#pragma once
#include "platform/base/types.h"

class CImageView;
struct BlitGeometry;

// 1 when painted or when nothing was to paint; 0 when a work image or a composite failed.
int PaintDocumentView(CImageView* view, HDC dc, const RECT* rect, const BlitGeometry* geometry,
                      int overlays);

// Counts the paints that went through the short path, for the tests.
extern int g_paintShortPaths;
