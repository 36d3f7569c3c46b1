// The document record's making and freeing. Records also live without a document (clipboard
// and undo copies, records for export); every operation accepts such a record and skips what
// needs the document. A record is made by DocCreate, DocCreateFromNode or DocFromBitmap (or
// zero-filled by the selection copies) and freed only by DocFree. The record itself is
// doc_types.h's, its queries and small settings are doc_info.h's; both come with this header.
#pragma once
#include <cstdint>

#include "document/doc_info.h"
#include "document/doc_types.h"
#include "platform/base/types.h"

// The path edit tool's mode, held in DocRecord::pathDisplayMode (drawing when a record is made):
// node editing, drawing, and the one-shot actions the property bar hands the tool through it.
inline constexpr int32_t PATH_TOOL_NODES = 350;
inline constexpr int32_t PATH_TOOL_DRAW = 351;
inline constexpr int32_t PATH_ACTION_NEW_LIBRARY = 352;
inline constexpr int32_t PATH_ACTION_REBUILD = 353;
inline constexpr int32_t PATH_ACTION_FROM_MASK = 354;
inline constexpr int32_t PATH_ACTION_RENDER = 355;
inline constexpr int32_t PATH_ACTION_LIBRARY_INDEX = 356;
inline constexpr int32_t PATH_ACTION_ADD = 357;
inline constexpr int32_t PATH_ACTION_DELETE = 358;
inline constexpr int32_t PATH_ACTION_JOIN = 359;
inline constexpr int32_t PATH_ACTION_BREAK = 360;
inline constexpr int32_t PATH_ACTION_REFIT = 361;
inline constexpr int32_t PATH_ACTION_LINES = 362;
inline constexpr int32_t PATH_ACTION_CURVES = 363;
inline constexpr int32_t PATH_ACTION_CUSP = 364;
inline constexpr int32_t PATH_ACTION_SMOOTH = 365;
inline constexpr int32_t PATH_ACTION_SYMMETRIC = 367;
inline constexpr int32_t PATH_ACTION_OPEN_LIBRARY = 369;
inline constexpr int32_t PATH_ACTION_SAVE_LIBRARY = 370;
inline constexpr int32_t PATH_ACTION_STROKE_PATH = 371;
inline constexpr int32_t PATH_ACTION_STROKE = 372;
inline constexpr int32_t PATH_ACTION_REFIT_TOLERANCE = 374;
inline constexpr int32_t PATH_ACTION_NODE_OPTION = 379;

// Creation and freeing.

// A new record of a new base image in the paper colour, or null (reported). `name` may be null;
// a format flag of DOC_FORMAT_DEFAULT gives the native format, any other flag is the format id.
// The palette is kept (and owned) only for colour modes 4 and 6; the record takes no linked
// image yet.
DocRecord* DocCreate(LPCSTR name, int formatFlag, uint16_t formatOptions, int colorMode,
                     int originalColorMode, int32_t width, int32_t height, int bitsPerPixel,
                     int planes, int32_t rowBytes, int32_t xResolution, int32_t yResolution,
                     PaletteRec* palette, LinkedImage* linkedImage);

// A new record around the node, which becomes its base node. The colour mode follows the
// bitmap's type (1 -> 1, 3 -> 5, 5 -> 2, 6 -> 3, 10 and 99 -> 4, 11 -> 7). The node is taken over
// on every failure: a node without a bitmap, one of any other type and one for which memory runs
// out are freed (with their images) and the answer is null.
DocRecord* DocCreateFromNode(ObjectNode* node);

// DocCreateFromNode of a node made for the image, which the record takes over: on every failure
// too (null for a null image), also when the node itself cannot be made. Nothing is reported.
DocRecord* DocFromBitmap(ImageHeader* image);

// Frees the record with everything it owns and nulls the pointer; 1. A DocFree of the same
// record reached while it runs (through the tool abort it starts with) returns at once.
int DocFree(DocRecord** record);
