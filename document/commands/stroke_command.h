// The stroke command: one painted stroke kept as its points (with the two brush values of the
// tools that paint with a nib) and the settings it was painted with, recorded for scripts as a
// tool-settings call, the point calls and an end call, and replayed by handing the points to a
// tool object of the same kind. The command owns its points, its private tool and tool state
// and its fill copy; the live tool and the view are not owned. GUI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "color/color_rec.h"
#include "document/commands/tool_command.h"

class CPathCollection;
struct PolyList;
class CView;
struct FillRec;
struct ImageHeader;
struct ToolState;

// The string ids of the stroke command's texts.
inline constexpr UINT STROKE_TEXT_ID = 292;
inline constexpr int STROKE_NAME_ID = 7822;
// The variant of the clone family whose first point keeps the plain begin call.
inline constexpr int STROKE_VARIANT_PLAIN_BEGIN = 6538;

struct StrokePoint {
  int32_t x, y;
  int32_t value1, value2;  // the brush values of the nib tools; 0 for the others
};

class CStrokeCommand : public CToolCommand {
  DECLARE_DYNAMIC(CStrokeCommand)
 public:
  // A null view is the document's first view. With a tool: sub-pixel points when the tool
  // paints with a nib, and the tool's random seed; without one, sub-pixel points.
  CStrokeCommand(CImageDocument* document, CCommandTool* tool, CView* view);
  ~CStrokeCommand() override;

  // Script coordinates (y down, the document's scale factors) into image coordinates.
  void ApplyArguments() override;
  // Whether ApplyArguments takes every point and the source point into the image clear of
  // overflow (AutoScriptPointFits in the points' units).
  bool ScriptPointsFit() const;
  // The settings calls, the point calls, the base commit; the text becomes string 292.
  void Commit() override;
  // The private tool unless RUN_REPEAT (then the command's, or the current one); the seed.
  bool Prepare() override;
  // The replay: 0 without points.
  int Do() override;
  // An image undo record of the command, or the tool's own for the tools that make one.
  bool BeginChange() override;
  // The private tool leaves the view: it is attached to a view of the document only while it
  // works, as the view may close in between.
  void Done(int result) override;
  // Moves the stroke so that its first point lies at the pixel point.
  void MoveTo(POINT point) override;
  bool IsEnabled() override;

  // A non-zero seed also seeds the random generator now.
  virtual void SetSeed(int32_t value);
  virtual void RecordSettings();
  virtual void RecordPoints();
  virtual void AddPoint(POINT point);
  // With flipY and a document, y counts from the top of the image.
  virtual void AddPointEx(const StrokePoint& point, int flipY);
  virtual void SetRotation(int32_t angle);
  virtual void SetScale(int32_t percent);
  virtual void Clear();
  // The points made anew from a shape, one sub-stroke for each of its paths or polylines, in
  // the command's units. The paths are flattened (their nodes' coordinates in 1/256 pixel when
  // the collection keeps them so); 0 when memory runs out (reported).
  int AddPathPoints(const CPathCollection* collection);
  // Each polyline closed on its first point.
  void AddPolylines(const PolyList* list);
  // Scaled about `origin` (truncating toward zero), then turned about it.
  virtual POINT TransformPoint(POINT point, POINT origin) const;
  // The bounds of the transformed stroke in pixels, grown by half the nib when asked, moved so
  // that its left and bottom tell where the first point lies in a bitmap of its size.
  virtual void GetBounds(RectL* rect, int withNib);
  // A private tool of the recorded identity with its settings from the settings file; 0 when
  // none can be made.
  virtual int MakeTool();
  // The private tool made anew from `state`, which the command takes as its identity and
  // borrows until the next call (the caller keeps it alive meanwhile); null makes it anew from
  // the settings file. 0 when no tool can be made.
  int Setup(ToolState* state);
  // Whether the stroke follows a path worked out when it runs; not for a plain stroke.
  virtual int FollowsPath() { return 0; }
  // The stroke painted alone into a new image of its padded bounds like the active document's
  // (shrunk with its nib to fit `fitRect` when given), over the checker or the paper colour
  // and the overlay centred on it; null (reported) when it cannot be made or the run fails.
  virtual ImageHeader* RenderPreview(const RectL* fitRect, ImageHeader* overlay, int checker);
  // Clears, then takes the other's points, transform and identity.
  void CopyFrom(const CStrokeCommand& other);

  std::vector<StrokePoint> points;
  std::vector<int32_t> segmentStarts;  // empty: one sub-stroke from 0
  int32_t rotation = 0;
  int32_t scalePercent = 100;
  int32_t subpixel = 1;
  ToolState* ownState = nullptr;
  CCommandTool* ownTool = nullptr;
  CView* view = nullptr;
  int32_t nameId = STROKE_NAME_ID;
  int32_t ownsState = 0;
  int32_t seed = 0;
  ColorRec paintColor = {};
  ColorRec paperColor = {};
  int32_t maskMode = 0;
  FillRec* fill = nullptr;
  int32_t keepVariantBegin = 0;
  // Where the first point's dab read from (the clone tool's source), in the points' units; the
  // replay reads at the same offset from every point.
  int32_t sourceSet = 0;
  POINT sourcePoint = {0, 0};

 protected:
  // The live tool's settings into the private state; the colours and the mask mode always.
  void CaptureSettings();
  // The nib size the replay and the bounds go by.
  int NibSize() const;
  // The gap by which a closed sub-stroke stops short of its start.
  int ClosingGap() const;

 private:
  void FreeOwnTool();
  // The command's view while it is still one of the document's, else the document's first.
  CView* LiveView() const;
  // The private tool onto the live view, unless it is on a view already.
  void AttachOwnTool();
  // A private tool of `toolId` made from `ownState` and put onto the live view.
  int MakeOwnTool();
  void PlayStroke();
};

// The image undo record of a stroke is left to the tool for these tools.
bool StrokeToolMakesOwnUndo(const ToolState* state);
