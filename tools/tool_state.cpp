/*
 * Maps each tool setting to the field that holds it for a given tool, over one shared record. The
 * accessors choose by the toolId inside the record they are given, not by g_currentToolId, so
 * GetToolState must run after a tool change before they address the new tool. The predicates on
 * tool ids define the groups that share fields, and a getter and its setter have to use the same
 * group or a value written would not be read back. The record also owns images and a mask, which
 * are swapped by the nib setters and released by ToolStateFreeImages.
 */
#include "tools/tool_state.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/codepage.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"

ToolState g_toolState;
int g_currentToolId = 0;

namespace {

bool Among(int toolId, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), toolId) != ids.end();
}

bool Between(int toolId, int first, int last) { return toolId >= first && toolId <= last; }

// Softness belongs to the tools that paint with a nib, the colour replace and the curve tool.
bool HasSoftness(const ToolState* s) {
  return ToolUsesNib(s) || s->toolId == TOOL_COLOR_REPLACE || s->toolId == TOOL_CURVE;
}

bool HasFeather(int toolId) {
  return Between(toolId, TOOL_RECT_MASK, TOOL_POLYGON_MASK) || toolId == TOOL_LASSO_MASK;
}

}  // namespace

// The pointer is the same on every call, so one kept from earlier also sees the refreshed toolId.
ToolState* GetToolState() {
  g_toolState.toolId = g_currentToolId;
  return &g_toolState;
}

int CurrentToolSize() { return ToolStateGetSize(GetToolState()); }

int IsTemporaryTool(int toolId) {
  return toolId == TOOL_ZOOM || toolId == TOOL_HAND || toolId == TOOL_EYEDROPPER;
}

// Wider than ToolInNibGroup: the line and polygon tools stroke with a nib but keep their settings
// outside s->nib. Use this test for how a tool paints and the group test for where its values are
// stored.
int ToolUsesNib(const ToolState* state) {
  const int id = state->toolId;
  return id == 34507 || Between(id, 34515, TOOL_LINE) || id == TOOL_POLYGON ||
         Between(id, TOOL_PAINT_FAMILY, TOOL_CLONE_FAMILY) || id == TOOL_IMAGE_STAMP ||
         id == TOOL_OBJECT_BRUSH;
}

int ToolIsBrushFamily(const ToolState* state) {
  return Between(state->toolId, TOOL_PAINT_FAMILY, TOOL_CLONE_FAMILY);
}

// Decides between s->nib and s->general in most accessors below, so adding a tool here moves its
// size, roundness, angle, shape and transparency to the other record together.
int ToolInNibGroup(int toolId) {
  return Among(toolId, {34507, 34515, 34516, TOOL_COLOR_REPLACE, TOOL_PAINT_FAMILY,
                        TOOL_EFFECT_FAMILY, TOOL_CLONE_FAMILY, TOOL_IMAGE_STAMP,
                        TOOL_OBJECT_BRUSH});
}

int ToolInShapeGroup(int toolId) { return Between(toolId, TOOL_RECTANGLE, TOOL_POLYGON); }

int ToolInMaskPair(int toolId) { return toolId == TOOL_RECT_MASK || toolId == TOOL_ELLIPSE_MASK; }

int ToolInToleranceGroup(int toolId) {
  return Among(toolId, {TOOL_COLOR_MASK, TOOL_WAND, TOOL_COLOR_REPLACE, TOOL_FILL});
}

// For the mask pair the size is the fixed width; the height has its own accessor,
// ToolStateGetMaskAttr7136.
int ToolStateSizeField(const ToolState* s) {
  if (ToolInMaskPair(s->toolId)) return s->maskWidth;
  if (ToolInNibGroup(s->toolId)) return s->nib.size;
  if (ToolInShapeGroup(s->toolId)) return s->shapeSize;
  return s->general.size;
}

int ToolStateGetSize(const ToolState* s) {
  const int size = std::max(ToolStateSizeField(s), 0);
  // A stored -5 or 0 reads as 10 for a nib tool but as 0 for a shape tool, where a zero pen width
  // is kept as a value of its own.
  return size == 0 && !ToolInShapeGroup(s->toolId) ? 10 : size;
}

// Stores the value as given; the limits are applied on reading. All fields but maskWidth are 16
// bits wide, so the value has to fit that range.
void ToolStateSetSize(ToolState* s, int value) {
  if (ToolInMaskPair(s->toolId))
    s->maskWidth = value;
  else if (ToolInNibGroup(s->toolId))
    s->nib.size = int16_t(value);
  else if (ToolInShapeGroup(s->toolId))
    s->shapeSize = int16_t(value);
  else
    s->general.size = int16_t(value);
}

int ToolStateGetAttr7108(const ToolState* s) {
  return ToolInNibGroup(s->toolId) ? s->nib.roundness : s->general.roundness;
}
void ToolStateSetAttr7108(ToolState* s, int value) {
  (ToolInNibGroup(s->toolId) ? s->nib.roundness : s->general.roundness) = int16_t(value);
}

int ToolStateGetAttr7109(const ToolState* s) {
  // The path stamp has an angle of its own and is tested first, so turning it leaves the general
  // nib's angle alone.
  if (s->toolId == TOOL_PATH_STAMP) return s->pathStamp.angle;
  return ToolInNibGroup(s->toolId) ? s->nib.angle : s->general.angle;
}
void ToolStateSetAttr7109(ToolState* s, int value) {
  if (s->toolId == TOOL_PATH_STAMP)
    s->pathStamp.angle = value;
  else
    (ToolInNibGroup(s->toolId) ? s->nib.angle : s->general.angle) = int16_t(value);
}

int ToolStateGetAttr7101(const ToolState* s) {
  return ToolInNibGroup(s->toolId) ? s->nib.nibShape : s->general.nibShape;
}
void ToolStateSetAttr7101(ToolState* s, int value) {
  (ToolInNibGroup(s->toolId) ? s->nib.nibShape : s->general.nibShape) = value;
}

int ToolStateGetAttr7102(const ToolState* s) {
  return ToolInNibGroup(s->toolId) ? s->nib.transparency : s->general.transparency;
}
void ToolStateSetAttr7102(ToolState* s, int value) {
  (ToolInNibGroup(s->toolId) ? s->nib.transparency : s->general.transparency) = value;
}

int ToolStateGetAttr7122(const ToolState* s) { return HasSoftness(s) ? s->nib.softness : 0; }
void ToolStateSetAttr7122(ToolState* s, int value) {
  if (HasSoftness(s)) s->nib.softness = value;
}

int ToolStateGetAntiAlias(const ToolState* s) {
  const int id = s->toolId;
  if (id == TOOL_OBJECT_PICK || id == TOOL_MASK_PICK) return s->antiAlias34501;
  if (ToolInNibGroup(id)) return s->nib.antiAlias;
  if (id == TOOL_LINE || ToolInShapeGroup(id)) return s->shapeAntiAlias;
  if (id == TOOL_TEXT) return s->textAntiAlias;
  return s->antiAlias;
}
void ToolStateSetAntiAlias(ToolState* s, int value) {
  const int id = s->toolId;
  if (id == TOOL_OBJECT_PICK || id == TOOL_MASK_PICK) {
    // The pick tools write the general flag as well, but not the reverse: switching it on here
    // also switches it on for the tools of the last branch, while switching it off there leaves
    // antiAlias34501 on.
    s->antiAlias34501 = s->antiAlias = value;
  } else if (ToolInNibGroup(id)) {
    s->nib.antiAlias = value;
  } else if (id == TOOL_LINE || ToolInShapeGroup(id)) {
    s->shapeAntiAlias = value;
  } else if (id == TOOL_TEXT) {
    s->textAntiAlias = value;
  } else {
    s->antiAlias = value;
  }
}

int ToolStateGetMergeModeId(const ToolState* s) {
  // A narrower test than ToolInNibGroup: the colour replace tool and the object brush, for
  // example, take their size from s->nib but their merge mode from s->general.
  return ToolIsBrushFamily(s) || s->toolId == TOOL_IMAGE_STAMP ? s->nib.mergeModeId
                                                               : s->general.mergeModeId;
}
void ToolStateSetMergeModeId(ToolState* s, int value) {
  (ToolIsBrushFamily(s) || s->toolId == TOOL_IMAGE_STAMP ? s->nib.mergeModeId
                                                         : s->general.mergeModeId) = value;
}

// The fields that only a group of tools has: read as 0 and left alone by the others.
#define GROUP_FIELD(getter, setter, group, field)                 \
  int getter(const ToolState* s) { return group(s->toolId) ? s->field : 0; } \
  void setter(ToolState* s, int value) {                          \
    if (group(s->toolId)) s->field = value;                       \
  }
// The group may be any test on a tool id. The feather uses HasFeather, so the polygon and lasso
// masks reach it although the size mode and height belong to the mask pair alone.
GROUP_FIELD(ToolStateGetToleranceMode, ToolStateSetToleranceMode, ToolInToleranceGroup,
            toleranceMode)
GROUP_FIELD(ToolStateGetTolerance, ToolStateSetTolerance, ToolInToleranceGroup, tolerance)
GROUP_FIELD(ToolStateGetTolerance2, ToolStateSetTolerance2, ToolInToleranceGroup, toleranceHue)
GROUP_FIELD(ToolStateGetTolerance3, ToolStateSetTolerance3, ToolInToleranceGroup, toleranceSat)
GROUP_FIELD(ToolStateGetTolerance4, ToolStateSetTolerance4, ToolInToleranceGroup,
            toleranceBright)
GROUP_FIELD(ToolStateGetMaskAttr7135, ToolStateSetMaskAttr7135, ToolInMaskPair, maskSizeMode)
GROUP_FIELD(ToolStateGetMaskAttr7136, ToolStateSetMaskAttr7136, ToolInMaskPair, maskHeight)
GROUP_FIELD(ToolStateGetMaskAttr7137, ToolStateSetMaskAttr7137, HasFeather, maskFeather)
#undef GROUP_FIELD

// The path stamp tool's own three values, or the paint engine's.
#define VALUE_FIELD(getter, setter, field)                                                   \
  int getter(const ToolState* s) {                                                           \
    return s->toolId == TOOL_PATH_STAMP ? s->pathStamp.field : s->field;                     \
  }                                                                                          \
  void setter(ToolState* s, int value) {                                                     \
    (s->toolId == TOOL_PATH_STAMP ? s->pathStamp.field : s->field) = value;                  \
  }
VALUE_FIELD(ToolStateGetValue1, ToolStateSetValue1, value1)
VALUE_FIELD(ToolStateGetValue2, ToolStateSetValue2, value2)
VALUE_FIELD(ToolStateGetValue3, ToolStateSetValue3, value3)
#undef VALUE_FIELD

void ToolStateSetStampCell(ToolState* s, int end, int value) {
  // Keeps first <= last by dragging the other end along: from 3 to 5, a first of 8 gives 8 to 8,
  // and a last of 2 gives 2 to 2. Any `end` but 1 means the last cell. The value is not compared
  // with stampCount.
  if (end == 1) {
    s->stampFirst = value;
    if (s->stampLast < value) s->stampLast = value;
  } else {
    s->stampLast = value;
    if (s->stampFirst > value) s->stampFirst = value;
  }
}

int ToolStateGetStampNoScaling(const ToolState* s) { return s->stampNoScaling; }
void ToolStateSetStampNoScaling(ToolState* s, int value) { s->stampNoScaling = value; }

int ToolStateGetIndex(const ToolState* s) {
  // Every tool other than the transparency tool addresses fillKind34532, not just the fill tool.
  return s->toolId == TOOL_TRANSPARENCY ? s->fillKind34530 : s->fillKind34532;
}
void ToolStateSetIndex(ToolState* s, int value) {
  (s->toolId == TOOL_TRANSPARENCY ? s->fillKind34530 : s->fillKind34532) = value;
}

ImageHeader* ToolStateSetNibImage(ToolState* s, ImageHeader* image) {
  // The record takes over the new image and gives up the old one without freeing it. Passing the
  // image already held answers that same pointer, which is then still in use and must not be
  // freed.
  return std::exchange(s->nibImage, image);
}

MaskRec* ToolStateSetNibMask(ToolState* s, MaskRec* mask) { return std::exchange(s->nibMask, mask); }

// Only the number changes; nibImage stays as it was and has to be set separately.
void ToolStateSetNibIndex(ToolState* s, int entry) { s->nibEntry = entry; }

void ToolStateNotify(int) {}

void ToolStateSetCropRect(ToolState* s, const RectL* rect, int set) {
  // The rectangle is copied even when `set` is 0, so `rect` must not be null.
  s->cropRect = *rect;
  s->cropSet = set;
}

void ToolStateSetFont(ToolState* s, void* fontData, LPCSTR faceName) {
  s->textFontData = fontData;
  // A name too long for lfFaceName is cut to leave room for the terminator. The font data is kept
  // as a bare pointer, and the previous one is overwritten without being freed.
  if (faceName) lstrcpynA(s->textFont.lfFaceName, faceName, sizeof s->textFont.lfFaceName);
}

void ToolStateFreeImages(ToolState* s) {
  // Goes through the addresses of the fields so that each can be cleared after its image is freed;
  // a second call then finds nulls instead of freed images. The library entry and the file paths
  // stay.
  for (ImageHeader** image : {&s->nibImage, &s->nib.textureImage, &s->image34531}) {
    ImgFree(*image);
    *image = nullptr;
  }
  MaskRecFree(s->nibMask);
  s->nibMask = nullptr;
}

int BrushTypeFromVariant(int variantId) {
  if (variantId == 6497) return 2;
  // The run maps in order onto types 3 to 13: 6515 - 6512 = 3 and 6525 - 6512 = 13. With the
  // single cases around it the answers cover 1 to 15.
  if (Between(variantId, 6515, 6525)) return variantId - 6512;
  if (variantId == 6535 || variantId == 6538) return 14;
  if (variantId == 6536 || variantId == 6537) return 15;
  return 1;
}
