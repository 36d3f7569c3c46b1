// Undo records that keep the other side of an edit whole and swap it with the document's at
// every toggle: a whole document record, a palette, the resolution, and the area that a filter
// wrote back together with the record around its pixels. Their makers hand them what they keep
// (there is no Save); each record owns it. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/undo_record.h"
#include "raster/rect.h"

struct PaletteRec;

// The document takes the kept record in place of its current one, keeping its name, format,
// flags and texts; the record it had becomes the kept one.
class CRecordUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CRecordUndo)
 public:
  CRecordUndo(CImageDocument* document, const char* description, UINT descriptionId,
              DocRecord* record);
  ~CRecordUndo() override;
  bool Restore(int fromState) override;

  DocRecord* record;
};

// After the record's palette changed: its screen palette, the views, the panels and the view
// mode follow.
void ShowPaletteChanged(CImageDocument* document);

// The kept palette and the record's change places; the views and panels follow.
class CPaletteUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CPaletteUndo)
 public:
  CPaletteUndo(CImageDocument* document, const char* description, UINT descriptionId,
               PaletteRec* palette);
  ~CPaletteUndo() override;
  bool Restore(int fromState) override;

  PaletteRec* palette;
};

// The record's resolution words and the kept pair change places.
class CResolutionUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CResolutionUndo)
 public:
  CResolutionUndo(CImageDocument* document, const char* description, UINT descriptionId,
                  int32_t xResolution, int32_t yResolution);
  bool Restore(int fromState) override;

  int32_t xResolution;
  int32_t yResolution;
};

// Put flags.
inline constexpr int PUT_PALETTES = 1;  // the records exchange their palettes
inline constexpr int PUT_PIXELS = 2;    // and the area's pixels

// The pixels a filter wrote back over an area: the work record (whose base object holds the
// area's pixels and, in object mode, its mask) and the document exchange them. Both records
// living on linked images (`linked`) waits for the linked images: it is always 0.
class CPutImageUndo : public CUndoRecord {
  DECLARE_DYNAMIC(CPutImageUndo)
 public:
  CPutImageUndo(CImageDocument* document, const char* description, UINT descriptionId,
                DocRecord* workRecord, int linked, const RectL& area, int putFlags);
  ~CPutImageUndo() override;
  // The palettes and the pixels as the put flags say, the pixels in the edit mode of the
  // record's making; false when the exchange of the pixels fails.
  bool Restore(int fromState) override;

  DocRecord* workRecord;
  int32_t linked;
  RectL area;
  int32_t putFlags;
};
