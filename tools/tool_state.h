// The current tool state: the one record of every tool's settings, the current tool id, and
// the tool settings the program keeps in the settings file (the text tool's font, the toolbox
// and pressure options). The settings of each tool move in and out with its selection; until
// the tool classes come no tool keeps settings of its own. GUI thread only.
#pragma once
#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

struct ImageHeader;

// Tool command ids.
inline constexpr int TOOL_FIRST = 34501;
inline constexpr int TOOL_LAST = 34534;
inline constexpr int TOOL_OBJECT_PICK = 34501;
inline constexpr int TOOL_ZOOM = 34511;
inline constexpr int TOOL_HAND = 34513;
inline constexpr int TOOL_EYEDROPPER = 34514;
inline constexpr int TOOL_HOOK_DEFAULT = 34516;

// Text alignments and weights of the text tool.
inline constexpr int TEXT_ALIGN_LEFT = 35106;
inline constexpr int TEXT_ALIGN_CENTRE = 35107;
inline constexpr int TEXT_ALIGN_RIGHT = 35108;

inline constexpr int PRESSURE_AMOUNTS = 9;

struct ToolState {
  int toolId;  // the tool the record is read for; GetToolState sets it to the current one
  int variantId;
  int presetIndex;
  ImageHeader* nibImage;  // owned, as the images below
  // The pick tools' settings page, 0 to 6 (position, rotation centre, scale, size, skew and
  // the two corner modes).
  int settingsPage;
  ImageHeader* textureImage;
  // Tools 34526 and 34528: a clone source is picked.
  int cloneSource;
  ImageHeader* image34531;
  LOGFONTA textFont;
  int textSize;  // points
  int textAlign;
  // The pressure options and the tool the pen hook selects.
  int pressureAmounts[PRESSURE_AMOUNTS];
  int pressureFlags;
  int hookTool;
};

extern ToolState g_toolState;
// The current tool id; 0 before the first tool is chosen.
extern int g_currentToolId;

// The record, its toolId refreshed from g_currentToolId.
ToolState* GetToolState();

// 1 for the zoom, hand and eyedropper tools, after which the selection returns to the tool
// chosen before them.
int IsTemporaryTool(int toolId);

// The settings of the record's tool from and to the settings file.
void ToolStateLoad(ToolState* state, int reload);
void ToolStateSave(ToolState* state);
// The text tool's font: face (key 7150), size (7148), alignment (7147), weight (7144), italic
// (7145) and underline (7146) of section 7021. 1; the save answers 0 without a record.
int ToolStateLoadFont();
int ToolStateSaveFont();
// Frees the images the record owns.
void ToolStateFreeImages(ToolState* state);
// The toolbox and pressure options: section 35, key 25 the flags, keys 26 to 34 the amounts,
// key 54 the pen hook's tool (default 34516, held to the tool ids).
void ToolboxSettingsLoad(ToolState* state);
