// The clip of a multi-ink image's EPS file: the path collection the image is clipped to (one of
// the record's own collections, or its mask's outline fitted into curves), every path closed.
#pragma once

class CPathCollection;
struct DocRecord;
struct ImageHeader;

// A new collection by the export options: a copy of the record's collection of the chosen
// index, else the traced outline of its mask (which takes its share of the document's
// progress). Null when there is nothing to clip to, or after a report when memory runs out.
CPathCollection* ExportMakeClipPath(DocRecord* record);
// Composites the source through the filled paths into the target, the source's part from the
// paths' bounds (their bottom left corner on the target's); 1, or 0 when it could not be done.
int ExportRenderPathMask(ImageHeader* source, ImageHeader* target, CPathCollection* paths);
