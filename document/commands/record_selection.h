// Recording of a colour selection or a fill definition into the document's history and the
// recorded script through a throw-away command whose repeats collapse into one entry.
#pragma once

struct ColorRec;
struct FillRec;
class CImageDocument;

// Records the colour (null: the current paint colour for `which` 1, else the paper colour) as
// call 62 (paint) or 61; committed when `commit`. False when the command cannot be made.
bool RecordColorSelection(int which, CImageDocument* document, const ColorRec* colour,
                          int commit);
// Records a uniform fill as call 163, a graded fill as 283 (when committed), one 164 per stop
// and 165 with its kind, stop count and geometry; other kinds record nothing. False without a
// fill or when the command cannot be made.
bool RecordFillSelection(const FillRec* fill, CImageDocument* document, int commit);
