// The strokes whose shape is worked out when they run: along the document's current path, and
// along the mask's outline (on it, inside it or outside it). Each makes its points anew in Do
// and paints them through its tool as a recorded stroke is replayed; the script keeps the
// tool's settings and one call, not the points. GUI thread only.
#pragma once
#include <cstdint>

#include "document/commands/stroke_command.h"

struct ImageHeader;

// The string ids that name the two strokes (the brush dialog's caption and area).
inline constexpr int STROKE_MASK_OUTLINE_NAME_ID = 7820;
inline constexpr int STROKE_CURRENT_PATH_NAME_ID = 7821;

// Where the mask-outline stroke runs: on the outline, inside it or outside it.
enum : int32_t { OUTLINE_STROKE_ON = 0, OUTLINE_STROKE_INSIDE = 1, OUTLINE_STROKE_OUTSIDE = 2 };

class CCurrentPathStrokeCommand : public CStrokeCommand {
  DECLARE_DYNAMIC(CCurrentPathStrokeCommand)
 public:
  CCurrentPathStrokeCommand(CImageDocument* document, CCommandTool* tool, CView* view);

  // The brush (12052), starting from the current tool when it is one the brush dialog offers;
  // the private tool of the choice is made. False for Cancel.
  bool AskParameters() override;
  // False without a current path collection.
  bool Prepare() override;
  // Every path of the current collection flattened into a sub-stroke, then the replay.
  int Do() override;
  // The tool's settings calls, then 290.
  void Commit() override;
  int FollowsPath() override { return 1; }
};

class CMaskOutlineStrokeCommand : public CStrokeCommand {
  DECLARE_DYNAMIC(CMaskOutlineStrokeCommand)
 public:
  CMaskOutlineStrokeCommand(CImageDocument* document, CCommandTool* tool, CView* view,
                            int32_t mode = OUTLINE_STROKE_ON);

  // The mode (12205), then the brush (12052), starting from the current tool when it is one
  // the brush dialog offers; the private tool of the choice is made. False for Cancel.
  bool AskParameters() override;
  // False without a mask.
  bool Prepare() override;
  // On the outline the mask is taken away for the stroke, so that it paints on both sides of
  // the edge; inside, the outline is moved in by half the nib; outside, it is moved out and
  // the mask inverted for the stroke. 0 for a mode outside 0..2 or when the outline cannot be
  // traced or moved.
  int Do() override;
  // The mask back as it was, with its display.
  void Done(int result) override;
  // The tool's settings calls, then 49 with the mode.
  void Commit() override;
  int FollowsPath() override { return 1; }

  int32_t mode;
  ImageHeader* mask = nullptr;  // the record's mask while the stroke runs; not owned
  int32_t maskShown = 0;        // the mask was shown over the image
  int32_t maskInverted = 0;     // the mask is inverted for the stroke
};
