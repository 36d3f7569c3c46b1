// The shadows of the selected objects: for each, a new object just behind it in a solid colour,
// shaped like its mask, offset diagonally and optionally feathered, made with an undo record of
// the object list that takes them away again. The shadow dialog's preview makes them in the
// document too and renders the area around the selection into an image of its own. GUI thread,
// or the worker of the command's job.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

class CUndoRecord;
struct DocRecord;
struct ImageHeader;
struct ObjectNode;

// Directions: left and up, right and up, left and down, right and down.
enum : int32_t { SHADOW_LEFT_UP = 0, SHADOW_RIGHT_UP = 1, SHADOW_LEFT_DOWN = 2, SHADOW_RIGHT_DOWN = 3 };
// Colour choices: black, white, `shadowColor`.
enum : int32_t { SHADOW_BLACK = 0, SHADOW_WHITE = 1, SHADOW_CUSTOM = 2 };
// The largest distance and feather width the dialog and a recorded call give.
inline constexpr int32_t SHADOW_MAX_OFFSET = 30000;
inline constexpr int32_t SHADOW_MAX_FEATHER = 300;
// The feather kind that smooths the edge, for which the feather mode does not count.
inline constexpr int32_t SHADOW_FEATHER_SMOOTH = 3;

// What the shadow dialog edits, in the command's declaration order.
struct ShadowParams {
  DocRecord* record;  // the document's current record
  int32_t offsetX;    // pixels
  int32_t offsetY;
  int32_t direction;     // SHADOW_LEFT_UP ...
  int32_t opacity;       // percent
  int32_t featherWidth;  // pixels; 0 a hard edge
  int32_t colorChoice;   // SHADOW_BLACK ...
  ColorRec shadowColor;
  int32_t linkXY;        // a distance typed sets the other one too
  int32_t livePreview;   // the preview follows every change
  int32_t featherKind;   // 0 to 3, as the mask feather's modes; not 0 grows the shadow
  int32_t featherMode;   // the feather's profile, for kinds other than 3
  ImageHeader* preview;  // the rendered preview, owned
  HWND dialog;
  CUndoRecord* previewUndo;  // of the shadows made last, owned until handed on
};

// The settings' defaults.
ShadowParams ShadowDefaults(DocRecord* record);

// The shadow's offset from its object (y grows upwards).
void ShadowOffsets(const ShadowParams* params, int32_t* dx, int32_t* dy);
// The colour the shadows are painted with.
ColorRec ShadowColorOf(const ShadowParams* params);
// The name of an object's shadow: the object's name, a blank and string 6442, or string 6442
// alone when that would take more than 39 characters.
void ShadowName(char* out, const char* objectName);

// Takes the shadows of the last rendering away again (its undo record toggled back) and drops
// its undo record.
void ShadowDropPreview(ShadowParams* params);
// The shadows of the last rendering, made anew behind every selected object in list order,
// their undo record in `previewUndo`; the preview form then renders the selection's bounds
// grown by a third of their size on each side, within the image, into `preview` (made the first
// time). 1 when done; 0 (reported) when something cannot be made, nothing of the rendering
// left in the document.
int ShadowRender(ShadowParams* params, int preview);
// The preview image freed.
void ShadowFreePreview(ShadowParams* params);
