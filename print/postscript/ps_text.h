// Text of the PostScript stream: a text object's set-up, then characters one at a time, gathered
// into show strings of a font selected by name while they follow each other on one baseline, or
// drawn as their glyph outlines, as the job's font usage list says for each font.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

struct FillDesc;
struct FsFont;
struct Matrix2D;
struct PenDesc;
struct PrintJob;
struct PsFontEntry;
struct PsFontKey;
struct RectL;

// Handling modes of a font.
inline constexpr int PS_FONT_OUTLINES = 1;
inline constexpr int PS_FONT_BITMAP = 2;
inline constexpr int PS_FONT_BY_NAME = 3;

int PsBeginTextObject(PrintJob* job, const Matrix2D* matrix, const FillDesc* fill,
                      const PenDesc* pen, const RectL* bounds);
int PsEndTextObject(PrintJob* job);
// One character: `position` in 1/254000 inch, `angle` in millionths of a degree; 1 on success.
int PsDrawCharacter(PrintJob* job, FsFont* font, const PsFontKey* key, const FillDesc* fill,
                    const PenDesc* pen, uint16_t code, const GeoPoint& position, int32_t angle);
int PsRequestFontSelection(PrintJob* job);

int PsSelectFont(PrintJob* job, FsFont* font, const PsFontKey* key, const FillDesc* fill,
                 const PenDesc* pen);
void PsSelectFontByName(PrintJob* job, const PsFontEntry* entry);
void PsSelectBitmapFont(PrintJob* job, const PsFontEntry* entry);
int PsShowCharacter(PrintJob* job, FsFont* font, uint16_t code, const GeoPoint& position,
                    int32_t angle);
int PsDrawGlyphOutline(PrintJob* job, FsFont* font, const FillDesc* fill, const PenDesc* pen,
                       uint16_t code, const GeoPoint& position, int32_t angle);
void PsCloseShowString(PrintJob* job);

int PsFontPixelSize(const PrintJob* job, int32_t size);
// The name of a re-encoded copy of `name`; `out` holds at least `bytes`.
void PsDerivedFontName(const PsFontEntry* entry, const char* name, char* out, int bytes);
// -|sum of (signed byte x its 1-based position)|: the id under which outline faces are listed.
int32_t PsFontNameHash(const char* text);
