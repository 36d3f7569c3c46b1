// The images of the tool state that live in files: the custom nib (an image of a brush
// library's image file, and the reference to it in the tool's settings), the brush texture and
// the image stamp tool's sheet (image files read through the import driver). An image that
// cannot be read leaves its pointer null, and a custom nib that cannot be read turns the nib
// round.
#pragma once
#include "tools/tool_state.h"

struct DocListGrid;

// The image file that keeps the tools' custom nibs: the configuration folder's family file
// (string 7612's when the family file in use is none of the standard ones) with the image
// file's extension (MAX_PATH).
void NibLibraryPath(const ToolState* state, char* out);

// The custom nib of the record's tool from the section of the settings file in use.
void NibLoadCustom(ToolState* state, LPCSTR section);
// Entry nibEntryToLoad of the image file at nibLibraryPath becomes the nib image (image nibs).
void NibLoadImage(ToolState* state);
// Entry `entry` of the image file at `path`: a new image, null when there is none to read.
ImageHeader* NibReadImage(LPCSTR path, int entry);
// Where the state's image nib is read again (path: TOOL_PATH_CHARS): the custom nib's entry in
// the family's image file, else the entry last loaded from nibLibraryPath; for a nib no file
// holds (or no image nib), nibLibraryPath and nibEntry as they stand.
void NibImageSource(const ToolState* state, char* path, int* entry);
// Without a selected preset, the library reference (keys 7113 and 7152) of an image nib.
void NibLoadLibraryRef(ToolState* state, LPCSTR section);
// Keeps the custom nib in the image file (a new entry for a nib not stored yet; none for a nib
// that is not an image), outside the brush families its entry in the section, and its library
// reference: the entry, -1 for none (always for the image stamp tool).
int NibSaveCustom(ToolState* state, LPCSTR section);
// Without a selected preset, the library reference of an image nib (nibLibraryPath and
// nibEntryToLoad) into keys 7113 and 7152; otherwise nibEntryToLoad becomes nibEntry.
void NibSaveLibraryRef(ToolState* state, LPCSTR section);

// The texture at nib.texturePath, the sheet at imagePath34531 (its visible objects, with the
// file's mask or a full one), both read with the main settings file in use. The sheet's load
// answers whether it read, and gives `grid` (when given) the grid its file keeps, or a grid of
// 0 rows when the file keeps none.
void BrushTextureLoad(ToolState* state);
bool Image34531Load(ToolState* state, int showFlag, DocListGrid* grid = nullptr);
// The texture at the path: a new image, null when it cannot be read.
ImageHeader* BrushTextureRead(LPCSTR path);
