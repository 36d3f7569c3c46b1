// The font service of the targets that draw text: font instances of the installed faces at an
// em size in drawing units, their face names, advances and glyph outlines (unhinted, y up,
// relative to the character origin). Faces are known by small ids that the service hands out.
#pragma once
#include <cstdint>

struct Matrix2D;
struct MemBlock;
struct FsFont;

inline constexpr int FS_FACE_NAME_BYTES = 60;
// Style bits of a font description.
inline constexpr uint32_t FS_STYLE_ITALIC = 128;
inline constexpr uint32_t FS_STYLE_BOLD = 4096;
inline constexpr uint32_t FS_STYLE_BOLD_ITALIC = 8192;

// The id of a face name, given out on its first use (1, 2, ...); 0 for an empty or overlong name.
int32_t FsFaceId(const char* faceName);

// The name of the face of `id`, cut to `bytes` - 1; 0 for an id not handed out.
int FsFaceNameOfId(int32_t id, char* out, int bytes);

// An instance of the face of `fontId` in the style of `styleBits` with an em of `size` drawing
// units; null for an unknown id, a size below 1 or a face that cannot be loaded.
FsFont* FsCreateFont(int32_t fontId, uint32_t styleBits, int32_t size);
void FsReleaseFont(FsFont* font);

// 1 when the instance is an outline face that can be sent to a printer.
int FsIsOutlineFont(const FsFont* font);
// The face's family name, cut to `bytes` - 1 (at most FS_FACE_NAME_BYTES); its length.
int FsGetFaceName(const FsFont* font, char* out, int bytes);
// A size in drawing units as the text matrix scales it (its largest scale), rounded.
int32_t FsTransformSize(int32_t size, const Matrix2D* matrix);

// The advance of a character code in drawing units; 0 when the face has no such character.
int FsCharAdvance(FsFont* font, uint16_t code, int32_t* advance);
// The outline of a character: a block of a 16-bit count n, n points of two 32-bit values and n
// node-type bytes (moves, lines, two controls before each curve end, every contour closed);
// null when the character has no outline or memory runs out. The caller frees the block.
MemBlock* FsGlyphOutline(FsFont* font, uint16_t code);
