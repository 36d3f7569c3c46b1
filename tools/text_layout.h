// The text block: its characters, caret, frame and layout settings, and the routines that
// measure it with a font, place its frame from its anchor, draw its lines and render it into
// an 8-bit coverage image and a new object of the paint colour. Lengths are in the logical
// units of the selected font (image pixels); the frame is in device pixels of the context
// passed (a null context: one device pixel per image pixel, y downwards from the anchor).
// A block owns its font and its measured layout; TextBlockFree releases both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ObjectNode;

inline constexpr int TEXT_MAX_CHARS = 1000;
inline constexpr uint16_t TEXT_LINE_BREAK = 13;
// What the text settings offer: point sizes, and spacings in percent.
inline constexpr int TEXT_POINTS_MIN = 4, TEXT_POINTS_MAX = 1024;
inline constexpr int TEXT_CHAR_SPACING_MIN = -10, TEXT_CHAR_SPACING_MAX = 500;
inline constexpr int TEXT_LINE_SPACING_MIN = 50, TEXT_LINE_SPACING_MAX = 500;

// One line of a measured block: its characters first..end (the break or the count), the sum
// of its advances as drawn, and the pen x of its first character from the frame's left.
struct TextLine {
  int first, end;
  int total;
  int start;
};

// A block measured with a font at a zoom: kept until its text, font, zoom, alignment or
// character spacing changes. Logical units.
struct TextLayout {
  int valid;
  LOGFONTA font;
  SIZE windowExt, viewportExt;
  int32_t align, charSpacing;
  std::vector<uint16_t> text;
  std::vector<int> advances;  // as drawn: line breaks 0, a line's last without a negative spacing
  std::vector<TextLine> lines;
  int width;  // the widest line with the overhangs
  int overhangLeft, overhangRight;
};

struct TextEditBuffer {
  uint16_t* chars;   // MemAlloc, 0-terminated; 13 breaks a line
  int32_t capacity;  // bytes
  int32_t count;
  int32_t caret;     // 0..count
  POINT caretPos;    // device
  RECT frame;        // device
  int32_t overhangLeft;  // logical
  int32_t overhangRight;
  POINT anchor;      // image
  HFONT font;        // the block's own, made from `fontFrom` by TextSelectFont
  LOGFONTA fontFrom;
  HDC fontDc;        // where TextSelectFont selected it, with what was there before
  HGDIOBJ oldFont;
  int32_t oldMapMode;
  int32_t align;        // TEXT_ALIGN_LEFT, _CENTRE or _RIGHT
  int32_t charSpacing;  // percent of the font's widest character, per character
  int32_t lineSpacing;  // percent of the font height; 0 is 100
  TextLayout layout;
};

// The style a text object keeps (the node's textStyle block).
struct TextObjectRec {
  LOGFONTA font;
  int32_t family;
  int32_t pointSize;
  int32_t align;
  int32_t reserved;
  int32_t charSpacing;
  int32_t lineSpacing;
};

// Character codes as UTF-8 (line breaks stay carriage returns; a code UTF-8 cannot carry, a
// lone surrogate, becomes '?'), and back: at most TEXT_MAX_CHARS codes, a malformed sequence
// or a character past 16 bits becoming '?'.
std::string TextCodesToUtf8(const uint16_t* codes, int count);
std::vector<uint16_t> TextCodesFromUtf8(const char* text);

// Takes one typed byte (they come one a message): 1 with the character's code once its UTF-8
// sequence is whole, 0 while the sequence waits for more. A byte that starts no sequence, a
// malformed sequence and a character past 16 bits give '?'; a sequence broken off by a new
// character is dropped.
int TextTakeTypedByte(CharTypedUtf8* pending, unsigned byte, uint16_t* code);

// Storage: 0 when out of memory (reported), the block unchanged. TextBlockFree also releases
// the block's font and layout.
int TextBlockReserve(TextEditBuffer* block, int32_t bytes);
void TextBlockFree(TextEditBuffer* block);
// Empties the block, keeping its storage.
void TextBlockClear(TextEditBuffer* block);
// Gives the block the spacings held to what the settings offer (a line spacing of 0 is 100).
void TextBlockSetSpacings(TextEditBuffer* block, int32_t charSpacing, int32_t lineSpacing);
// Inserts the codes at the caret, cut to TEXT_MAX_CHARS, and moves the caret past them: the
// number inserted, -1 when out of memory.
int TextBlockInsert(TextEditBuffer* block, const uint16_t* codes, int n);
// Removes the character at the index (nothing outside the text).
void TextBlockErase(TextEditBuffer* block, int index);
// Drops trailing spaces, tabs and line breaks; the caret stays inside.
void TextTrimEnd(TextEditBuffer* block);
// The start index of the line that holds the index, and the index of that line's end.
int TextLineStart(const TextEditBuffer* block, int index);
int TextLineEnd(const TextEditBuffer* block, int index);

// The font's cell height in image pixels for the point size at the resolution (dots per 1000 m,
// 0 for 72 dpi), stored in the logical font.
int TextFontHeight(LOGFONTA* font, int pointSize, int32_t resolution);
// Selects the block's font, made anew only when the logical font differs from the one it was
// made from, into the device at the context's zoom; 0 when the font cannot be made.
// TextDeselectFont puts back what was there.
int TextSelectFont(HDC dc, const DrawContext* ctx, const LOGFONTA* font, TextEditBuffer* block);
void TextDeselectFont(HDC dc, TextEditBuffer* block);
// The line step in logical units.
int TextLineStep(const LOGFONTA* font, const TextEditBuffer* block);
// The width and height of the block in logical units and its overhangs; 0 x 0 when a width
// cannot be read.
SIZE TextMeasure(HDC dc, const LOGFONTA* font, TextEditBuffer* block, int* overhangLeft,
                 int* overhangRight);
// Places the frame from the anchor by the alignment, and stores the overhangs.
void TextPlaceFrame(HDC dc, const LOGFONTA* font, TextEditBuffer* block, const DrawContext* ctx);
// Draws the lines in the text colour, the frame's top-left at the device origin.
void TextDrawLines(HDC dc, POINT origin, const LOGFONTA* font, TextEditBuffer* block);
// Where TextDrawLines puts the pen on this device for each caret index of the line holding
// `index`, from that line's start to its end: device pixels from the frame's top-left (`x`
// one entry an index, `y` the line's top). 0 when a width cannot be read.
int TextLinePens(HDC dc, const LOGFONTA* font, TextEditBuffer* block, int index,
                 std::vector<int>* x, int* y);
// The line whose top TextDrawLines puts at or above `y` device pixels below the frame's top
// (past the last line for a point below it).
int TextLineAt(HDC dc, const LOGFONTA* font, const TextEditBuffer* block, int y);

// The anti-aliasing a text takes on a record whose top image is of the type: none on 1-bit
// images and on paletted records edited as a whole, else `antiAlias`.
int TextAntiAliasFor(int32_t topImageType, int32_t colorMode, int32_t editMode, int antiAlias);
// Where TextRenderCoverage puts the block's coverage (its trailing blanks dropped first); 0
// when the block is blank or nothing can be measured.
int TextRenderArea(const LOGFONTA* font, TextEditBuffer* block, int antiAlias, RectL* where);
// The block's glyph coverage (IMG_MASK8, 4 x 4 supersampled when anti-aliased) with its place
// in the image (`where`); null when the block is blank or out of memory (reported).
ImageHeader* TextRenderCoverage(const LOGFONTA* font, TextEditBuffer* block, int antiAlias,
                                RectL* where);
// A new text object for the record, not added to it: the paint colour of the context through
// the block's coverage, keeping the text, its anchor and its style, named by its text. Null
// when blank or out of memory (reported).
ObjectNode* TextRenderNode(DocRecord* record, DrawContext* ctx, const LOGFONTA* font,
                           TextEditBuffer* block, int family, int pointSize, int antiAlias);
// The text object added to the record, editable, selected; null when blank or out of memory.
// `out` receives the rect that changed.
ObjectNode* TextRenderObject(DocRecord* record, DrawContext* ctx, const LOGFONTA* font,
                             TextEditBuffer* block, int family, int pointSize, int antiAlias,
                             RectL* out);
