// The status read-outs of the mouse tools and colour pickers: a point in the document's units,
// a drag, a box against a reference box, and a colour as the document's colour mode and shown
// channel read it, each put into the status text from its resource pattern. The formatters
// write the caller's buffer (`size` bytes); without a status bar the show functions do nothing.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

struct ColorRec;
struct DocRecord;

// Mode 0: a view point (rows counted down from the top one) from the view's ruler origin; any
// other mode: a size or offset in pixels. In the active view's document units, four decimals.
// Without an active view the buffer is left as it was. Answers `out`.
char* StatusFormatPoint(char* out, int size, POINT point, int mode);
// The colour as the document (null: the active one) shows it; the caller's colour unchanged.
// Null for a null buffer.
char* StatusFormatPixelColor(char* out, int size, const DocRecord* record, const ColorRec* color);
// The colour converted to the model (model 17 takes it as it is, with the palette index and the
// type of its components) in that model's pattern; empty for a model without one.
char* StatusFormatColorValue(char* out, int size, const ColorRec* color, int index, int type,
                             int model);

void StatusShowPointColor(const DocRecord* record, POINT point, const ColorRec* color);
// A value of -1 shows the point and colour alone.
void StatusShowPointColorValue(const DocRecord* record, POINT point, const ColorRec* color,
                               int value);
void StatusShowPointPrompt(POINT point, UINT id);
// The point, a separator, then the prompt with the point.
void StatusShowPointPrompt2(POINT point, UINT id);
// End, start and the size of the drag between them.
void StatusShowLine(POINT start, POINT end);
void StatusShowLine2(POINT start, POINT end);
// End, start, the box's size and its area in percent of the reference box's (empty when that
// has none).
void StatusShowRectArea(const RectL* reference, const RectL* box, POINT start, POINT end);
void StatusShowInteger(int value);
