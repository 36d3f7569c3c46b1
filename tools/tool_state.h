// The current tool state: the one record of every tool's settings and the current tool id, the
// accessors that pick a tool's own field by tool id, the tests on tool ids, and the images and
// records the state owns: nibImage, nibMask, nib.textureImage and image34531 (the setters of the
// nib image and mask hand the previous one back to the caller). GUI thread only. Loading and
// saving the settings are in tools/tool_settings.h, the brush-family presets in
// tools/brush_presets.h, colour similarity in tools/tool_tolerance.h.
#pragma once
#include <cstdint>

#include "document/tool_ids.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"

struct ImageHeader;
struct MaskRec;

// Text alignments and weights of the text tool.
inline constexpr int TEXT_ALIGN_LEFT = 35106;
inline constexpr int TEXT_ALIGN_CENTRE = 35107;
inline constexpr int TEXT_ALIGN_RIGHT = 35108;

// Join styles (string ids), and the merge mode names (string ids) of the tools.
inline constexpr int JOIN_FIRST = 601;
inline constexpr int JOIN_LAST = 604;
inline constexpr int MERGE_NAME_NORMAL = 6350;
inline constexpr int MERGE_NAME_LAST = 6373;

inline constexpr int PRESSURE_AMOUNTS = 9;
inline constexpr int TOOL_PATH_CHARS = 260;

struct ToolState {
  int toolId;  // the tool the accessors address; GetToolState sets the current one
  int variantId;    // brush families: the string id of the sub-variant
  int presetIndex;  // brush families: the selected preset; -1 or 0 for none
  MaskRec* nibMask;
  int nibEntry;  // the custom nib's image in the library's image file, -1 for none
  int nibEntryToLoad;
  ImageHeader* nibImage;
  char nibLibraryPath[TOOL_PATH_CHARS];
  int antiAlias;  // the general tools'
  // The rectangle and ellipse mask tools: size mode, fixed width and height, feather.
  int maskSizeMode;
  int maskWidth;
  int maskHeight;
  int maskFeather;
  int16_t sampleSize;  // the eyedropper: 0 a pixel, 1 3 x 3, 2 5 x 5, 3 a dragged rect
  int rightButtonMenu;
  int16_t cornerRoundness;  // percent of the smaller side
  int16_t joinStyle;        // JOIN_FIRST..JOIN_LAST
  int16_t shapeSize;        // pen width of the shape tools
  int shapeAntiAlias;
  int fillOn;
  int asObject;
  int16_t value7120;
  int nodeCommand;  // the curve tool's node command, 350 for none
  int pathRefitTolerance;
  int pathNodeOption;
  // The pick tools.
  int pickMode;  // 1 scale, 3 rotate and skew, 6 free corners, 7 perspective, 8 no handles
  int pickCentreX;
  int pickCentreY;
  int antiAlias34501;
  int settingsPage;  // 0 to 6: position, rotation centre, scale, size, skew, two corner modes
  int transformRotate;
  int transformPosX;
  int transformPosY;
  int transformCentreX;
  int transformCentreY;
  int transformScaleX;  // percent
  int transformScaleY;
  int transformSizeX;
  int transformSizeY;
  int transformSkewX;
  int transformSkewY;
  int transformFlag35178;
  int transformFlag35180;
  int transformFlag35182;
  int transformFlag35181;
  int transformProportional;
  // The nib of the general tools.
  struct {
    int16_t size;
    int16_t roundness;  // percent, 100 round
    int16_t angle;      // degrees
    int nibShape;       // 0 round, 1 square, 2 the custom image
    int transparency;   // percent
    int mergeModeId;    // a merge mode name
  } general;
  // The nib and the brush of the nib group.
  struct {
    int16_t size;
    int16_t roundness;
    int16_t angle;
    int nibShape;
    ImageHeader* textureImage;
    char texturePath[TOOL_PATH_CHARS];
    int softness;  // percent
    int transparency;
    int textureEdgeDepth;
    int textureCoreDepth;
    int antiAlias;
    int scatter;  // percent
    int airbrushRate;
    int airbrushOn;
    int bristles;
    int spacing;       // percent
    int minStep;       // pixels
    int maxExtraStep;  // pixels
    int brushType;     // BrushTypeFromVariant
    int pickup;
    int colorMix;
    int mergeModeId;  // the brush families' and 34531's
    int amount;       // percent
    int liveSource;
    int fade;  // percent
  } nib;
  int value1;  // the colour jitters of the paint engine: hue, then the other two
  int value2;
  int value3;
  // The image stamp tool's sheet: a grid of cells, the cells it holds, how the next is chosen
  // (0 at random, 1 in sequence, 2 by direction) and the range used, from 1.
  int stampColumns;
  int stampRows;
  int stampCount;
  int stampMode;
  int stampFirst;
  int stampLast;
  int stampNoScaling;
  ImageHeader* image34531;
  char imagePath34531[TOOL_PATH_CHARS];
  int presetFlag;     // a new preset is being announced
  int presetChanged;  // a brush setting changed since the preset was applied
  int presetIsNew;
  int value7186;
  // Colour similarity: mode 0 per component, 1 hue, saturation and brightness; percentages.
  int toleranceMode;
  int tolerance;
  int toleranceHue;
  int toleranceSat;
  int toleranceBright;
  LOGFONTA textFont;
  void* textFontData;
  int textSize;  // points
  int textAlign;
  int textAntiAlias;
  int textCharSpacing;
  int textLineSpacing;
  int textOption;
  RectL cropRect;
  int cropSet;
  // The pressure options: amounts of size, transparency, softness, hue, saturation,
  // brightness, texture core depth, pickup and colour mix, the flag bits that switch them on,
  // and the tool the pen hook selects.
  int pressureAmounts[PRESSURE_AMOUNTS];
  int pressureFlags;
  int hookTool;
  // The path stamp tool.
  struct {
    int copyCount;
    int angle;
    int angleVariation;
    int colorFromImage;
    int value1;  // hue, saturation and brightness variation, percent
    int value2;
    int value3;
    int angleStep;
    int followPath;
    int figureIndex;
    int innerToolId;
    int innerVariantId;
    int innerPresetIndex;
    void* figureCommand;
    int scale;  // percent
    int scaleVariation;
    int figureChanged;
    int options[3];  // the option flags of the property bar, not kept in the settings
  } pathStamp;
  int fillKind34530;
  int transparencyStart;  // 34530's start transparency; 34533's level
  int transparencyEnd;
  int livePreview;
  int combineFlag;  // 34530's combine switch; 34533's from-snapshot flag
  int fillKind34532;
  int fillColorMode;
  // Tools 34526 and 34528: a clone source is picked.
  int cloneSource;
};

extern ToolState g_toolState;
// The current tool id; 0 before the first tool is chosen.
extern int g_currentToolId;

// The record, its toolId refreshed from g_currentToolId.
ToolState* GetToolState();
// ToolStateGetSize of the current record.
int CurrentToolSize();

// 1 for the zoom, hand and eyedropper tools, after which the selection returns to the tool
// chosen before them.
int IsTemporaryTool(int toolId);
// 1 for the tools that paint strokes with a nib: 34507, 34515 to 34518, 34523, 34526 to 34528,
// 34531 and 34533.
int ToolUsesNib(const ToolState* state);
int ToolIsBrushFamily(const ToolState* state);
// The groups of tools that keep fields of their own.
int ToolInNibGroup(int toolId);
int ToolInShapeGroup(int toolId);
int ToolInMaskPair(int toolId);
int ToolInToleranceGroup(int toolId);

// Accessors: the field of the record's tool. The size getter turns a negative size into 0 and
// then, outside the shape group, 0 into 10.
int ToolStateGetSize(const ToolState* state);
void ToolStateSetSize(ToolState* state, int value);
int ToolStateGetAttr7108(const ToolState* state);  // roundness
void ToolStateSetAttr7108(ToolState* state, int value);
int ToolStateGetAttr7109(const ToolState* state);  // angle
void ToolStateSetAttr7109(ToolState* state, int value);
int ToolStateGetAttr7101(const ToolState* state);  // nib shape
void ToolStateSetAttr7101(ToolState* state, int value);
int ToolStateGetAttr7102(const ToolState* state);  // transparency
void ToolStateSetAttr7102(ToolState* state, int value);
// Softness of the nib tools and 34517, 34519; others read 0 and ignore the setter.
int ToolStateGetAttr7122(const ToolState* state);
void ToolStateSetAttr7122(ToolState* state, int value);
int ToolStateGetAntiAlias(const ToolState* state);
void ToolStateSetAntiAlias(ToolState* state, int value);
int ToolStateGetMergeModeId(const ToolState* state);
void ToolStateSetMergeModeId(ToolState* state, int value);
// The tolerance group's; other tools read 0 and ignore the setters.
int ToolStateGetToleranceMode(const ToolState* state);
void ToolStateSetToleranceMode(ToolState* state, int value);
int ToolStateGetTolerance(const ToolState* state);
void ToolStateSetTolerance(ToolState* state, int value);
int ToolStateGetTolerance2(const ToolState* state);  // hue
void ToolStateSetTolerance2(ToolState* state, int value);
int ToolStateGetTolerance3(const ToolState* state);  // saturation
void ToolStateSetTolerance3(ToolState* state, int value);
int ToolStateGetTolerance4(const ToolState* state);  // brightness
void ToolStateSetTolerance4(ToolState* state, int value);
// The mask pair's (7137: 34502 to 34504 and 34534); other tools read 0 and ignore the setters.
int ToolStateGetMaskAttr7135(const ToolState* state);
void ToolStateSetMaskAttr7135(ToolState* state, int value);
int ToolStateGetMaskAttr7136(const ToolState* state);
void ToolStateSetMaskAttr7136(ToolState* state, int value);
int ToolStateGetMaskAttr7137(const ToolState* state);
void ToolStateSetMaskAttr7137(ToolState* state, int value);
// 34529's own three, else the paint engine's.
int ToolStateGetValue1(const ToolState* state);
void ToolStateSetValue1(ToolState* state, int value);
int ToolStateGetValue2(const ToolState* state);
void ToolStateSetValue2(ToolState* state, int value);
int ToolStateGetValue3(const ToolState* state);
void ToolStateSetValue3(ToolState* state, int value);
// The image stamp's first (`end` 1) or last (`end` 2) cell used; the other end follows when the
// range would turn over.
void ToolStateSetStampCell(ToolState* state, int end, int value);
int ToolStateGetStampNoScaling(const ToolState* state);
void ToolStateSetStampNoScaling(ToolState* state, int value);
// 34530's fill kind, else 34532's.
int ToolStateGetIndex(const ToolState* state);
void ToolStateSetIndex(ToolState* state, int value);

// The stored size field of the record's tool, as it is.
int ToolStateSizeField(const ToolState* state);

// Replace what the record holds and answer the previous image or record, which the caller
// frees.
ImageHeader* ToolStateSetNibImage(ToolState* state, ImageHeader* image);
MaskRec* ToolStateSetNibMask(ToolState* state, MaskRec* mask);
void ToolStateSetNibIndex(ToolState* state, int entry);
// The property pages' notice after an edit of the record; nothing needs it yet.
void ToolStateNotify(int value);
void ToolStateSetCropRect(ToolState* state, const RectL* rect, int set);
// Keeps the font data and, when a face is given, the font's face; its size and style stay.
void ToolStateSetFont(ToolState* state, void* fontData, LPCSTR faceName);
// Frees the four images and records the record owns.
void ToolStateFreeImages(ToolState* state);

// The brush type of a brush-family variant (string id); 1 for every id without one of its own.
int BrushTypeFromVariant(int variantId);
