// What the property bar's controls share: the one record in which they remember what they last
// showed (-1: nothing yet, refill) and in which other code leaves refresh requests, the status
// bar's document indicators and swatch flags, the predicates that say which controls the
// current tool uses, and the frame whose bars the forced updates reach. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CFrameWnd;
struct ToolState;

inline constexpr int PROP_BAR_PATH_BYTES = 260;
inline constexpr int PROP_BAR_RECENT_VARIANTS = 4;
// The hints of the forced bar updates: the mask mode, the document or its paths changed.
inline constexpr UINT BAR_HINT_MASK_MODE = 2;
inline constexpr UINT BAR_HINT_DOCUMENT = 8;

struct PropBarState {
  PropBarState() = default;
  PropBarState(const PropBarState&) = default;
  PropBarState& operator=(const PropBarState&) = default;
  virtual ~PropBarState() = default;

  // Raises "path lists stale", updates every bar at once for the document, counts a new
  // document generation and asks the graded-fill lists and the field groups to refill.
  void OnDocumentChanged();
  // The objects changed: the field groups re-read.
  void OnObjectsChanged();
  // The tool changed: the pick tools' transform page goes back to the first.
  void OnToolChanged();
  // At most 259 characters of the path; raises "brush library changed".
  void SetLibraryPath(const char* path);
  void SetLibraryEntry(int index);

  int objectMergeShown = -1;  // merge-mode name last shown by the object lists
  int objectSliderValue = -1;
  int toolMergeShown = -1;
  int lineJoinShown = -1;
  int gradedFillShown = -1;
  int gradientIndexShown = -1;
  int objectListImageType = -1;
  int toolListImageType = -1;
  int maskListTool = -1;
  int maskModeShown = -1;
  int customNibShown = -1;
  int recentVariants[PROP_BAR_RECENT_VARIANTS] = {};  // most recent first
  int currentVariant = 0;
  int variantCount = 0;
  int selectFirstLibraryEntry = 0;
  int toolMergeChanged = 0;
  int libraryListsStale = 0;
  int brushLibraryChanged = 0;
  char brushLibraryPath[PROP_BAR_PATH_BYTES] = {};
  int libraryEntryChanged = 0;
  int libraryEntryIndex = 0;
  int pathStrokeListsStale = 1;
  // The status bar's indicators of the active document.
  int frameSeqPresent = 1;
  int maskPresent = 1;
  int linkedPresent = 1;
  // The status bar's swatch panes: set when a current colour or the fill changes, cleared by
  // each pane once it rendered again.
  int paintDirty = 1;
  int paperDirty = 1;
  int fillDirty = 1;
  int pathListsStale = 1;
  int fieldGroupsStale = 1;
  int documentGeneration = 1;
  int fontGeneration = 1;
  int fontReselect = 0;
  int reserved[1] = {33325};
};
extern PropBarState g_propBarState;

// The frame through which bar updates go: the one set (while editing in place), else the main
// window (null without one).
CFrameWnd* PropBarUpdateTarget();
// Null: the main window again.
void SetPropBarUpdateTarget(CFrameWnd* frame);
// A choice made on the bar: the keyboard goes back to the active frame window, whose view then
// takes the keys.
void BarFocusToFrame();

// Which controls the current tool uses: each answers whether the current tool id is in its set.
bool IsBrushNibToolCurrent();
bool IsBrushNibOrCustomNibToolCurrent();
bool IsBrushNibToolButCurveCurrent();
bool IsMergeModeToolCurrent();
bool IsLineOrPolygonToolCurrent();
bool IsShapeToolCurrent();
bool IsRectOrEllipseMaskToolCurrent();
bool IsMaskShapeToolCurrent();
// Every tool but the rectangle mask; the pick tools only while their transform page is not 0.
bool IsAntiAliasToolCurrent();
bool IsClosedShapeToolCurrent();
bool IsPaintToolCurrent();
bool IsTransparencyToolCurrent();
bool IsBrushFamilyOrCustomNibToolCurrent();
bool IsAnyBrushFamilyOrCustomNibToolCurrent();
bool IsToleranceToolCurrent();
bool IsGradientStrokeToolCurrent();
bool IsPathEditToolCurrent();
bool IsTextToolCurrent();
bool IsTool34501Current();
bool IsTool34509Current();
// 34526 to 34528.
bool IsBrushFamilyToolCurrent();

// The transform settings page of the pick tools' page: 0, 5, 6 give 245, 1..4 give 246..249,
// any other value 0.
int PickModePageId(const ToolState* state);
