// Enhanced metafiles a paste finds on the clipboard, rasterised on white at the size of their
// bounds into a new node of their own image type, as a pasted picture is. What is returned is
// the caller's.
#pragma once
#include "platform/gdi/metafile.h"

class IDataObject;
struct ObjectNode;

// The metafile played on white into an image of its bounds' size (inclusive device units); one
// that does not play pastes white, with warning 2015. Null when the header cannot be read, the
// bounds are too large for memory (error 2039) or memory runs out.
ObjectNode* NodeFromEnhMetafile(HENHMETAFILE metafile);
// A node of the clipboard's CF_ENHMETAFILE; null when there is none or it cannot be made.
ObjectNode* PasteReadEnhMetafile(const IDataObject& clip);
