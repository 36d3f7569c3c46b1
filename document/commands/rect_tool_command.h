// The commands of the tools that work over a rectangle: the rectangle (image pixels, y up) kept
// for replay, the update area redrawn afterwards and the mask undo record the tool leaves; the
// mask shape command (rectangle or ellipse into the mask) and the magic-wand command (a region
// grown from the rect's left, bottom corner), each recorded for scripts with the settings it
// replays with. They never own their tool. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/tool_command.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

inline constexpr DISPID AUTO_ID_MASK_WAND = 63;
inline constexpr DISPID AUTO_ID_MASK_ELLIPSE = 156;
inline constexpr DISPID AUTO_ID_MASK_RECT = 157;

class CRectToolCommand : public CToolCommand {
  DECLARE_DYNAMIC(CRectToolCommand)
 public:
  CRectToolCommand(CImageDocument* document, CCommandTool* tool, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);

  // The script's corners (y down) in image pixels.
  void ApplyArguments() override;
  // A floating object is merged first, and its merge undone with the command.
  bool NeedsFloatingMerged() override { return true; }
  // The update area is the rect grown by one pixel; the tool replays the rect.
  int Do() override;
  // The views are redrawn over the update area while the document is idle.
  void Done(int result) override;
  // Moves the rect's left, bottom corner to the point.
  void MoveTo(POINT point) override;
  // The tool's work over the rect; its answer.
  virtual int ReplayRect(const RectL& rect) = 0;

  RectL rect;
  RectL updateRect = {0, 0, -1, 0};
};

// A rectangle (tool 34502) or an ellipse (34503) painted into the mask.
class CToolCommand34502 : public CRectToolCommand {
  DECLARE_DYNAMIC(CToolCommand34502)
 public:
  using CRectToolCommand::CRectToolCommand;
  // With its tool bound, the tool's shape and mask settings are taken first.
  void Commit() override;
  int ReplayRect(const RectL& rect) override;

  int32_t variant = 2;  // 1 rectangle, 2 ellipse
  int32_t feather = 0;  // key 7137
  int32_t antiAlias = 0;
};

// The magic wand's selection from the clicked point.
class CToolCommand34506 : public CRectToolCommand {
  DECLARE_DYNAMIC(CToolCommand34506)
 public:
  using CRectToolCommand::CRectToolCommand;
  void Commit() override;
  int ReplayRect(const RectL& rect) override;

  int32_t antiAlias = 0;
  int32_t toleranceMode = 0;
  int32_t tolerance[4] = {};
};
