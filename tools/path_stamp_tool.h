// The path stamp tool (34529): copies of a figure, the paths of a path file from the tool's
// figure list, painted as strokes of another brush tool (the inner tool, with settings of its
// own) at a position, angle and scale with random variations of scale, angle and colour; at
// random inside a rectangle dragged on the view, or at equal distances along each path of the
// document, optionally turned with it. Each placement runs as a recorded command. The tool owns
// its figure and inner tool unless a replayed command gave them. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

class CStrokeCommand;
struct ImageHeader;
struct DocRecord;
struct PaletteRec;

// The undo text and the messages of the tool.
inline constexpr UINT PATH_STAMP_UNDO_TEXT = 5221;
inline constexpr UINT STR_PATH_STAMP_NO_FIGURES = 2078;
inline constexpr UINT STR_PATH_STAMP_BAD_FIGURE = 2083;

// The random draw of the tool: 0..a for a >= 0 (0..-a for a negative a), from rand().
int PathStampRandom(int a);
// A variation v drawn as an integer in -v..v.
int PathStampVary(int v);
// The colour with the hue moved by `hue` percent of a turn (wrapped into 0..359) and the other
// two components of its lightness form by `second` and `third` percent of 255 (held to
// 0..255), in its own model again. A palette index is the colour of its entry of `palette`,
// shifted as RGB; one the palette does not hold comes back unchanged.
ColorRec PathStampShiftColor(const ColorRec& colour, const PaletteRec* palette, int hue,
                             int second, int third);

class CPathStampTool : public CToolBase {
  DECLARE_DYNAMIC(CPathStampTool)
 public:
  CPathStampTool();
  ~CPathStampTool() override;

  int OnColorChanged(int which, LPARAM data) override;
  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  int OnAction(int code) override;
  void OnTrack(POINT* start, POINT* previous, POINT* current) override;
  void OnActionFeedback(int code) override;
  void ScrollPoints(int dx, int dy) override;
  void HideToolFeedback() override;
  void ShowToolFeedback() override;
  void EndImagePoints() override;
  CStrokeCommand* GetFigure() override { return m_figureCommand; }
  // The figure painted alone at its size, made when first asked after the figure was read;
  // null without a figure or when it cannot be painted. The tool owns it.
  ImageHeader* FigureImage();
  // The figure given stands in for the tool's own while its copies are placed.
  int PlaceFigure(CStrokeCommand* figure, const RectL& rect, int alongPaths) override;

  // Makes the inner tool and the figure current with the settings; 1.
  virtual int PrepareFigure();
  // Finishes the tool's undo record, if any.
  virtual void EndStamping();
  // Takes the figure of a replayed placement and its tool, not owned; 1.
  virtual int UseCommand(CStrokeCommand* command);
  // One copy at an image point.
  virtual void StampAt(POINT point);
  // The copies along the document's paths, or at random in m_stampRect: 0 when none could be
  // placed (no view, no figure, no paths, a cancel), else 1.
  virtual int StampAlongPaths();
  virtual int StampInRect();

  CStrokeCommand* m_figureCommand = nullptr;
  CToolBase* m_innerTool = nullptr;
  ToolState m_innerState = {};
  RectL m_band = {0, 0, -1, 0};      // the dragged rect, device pixels
  RectL m_lastBand = {0, 0, -1, 0};  // as last drawn
  RectL m_stampRect = {0, 0, -1, 0};  // where StampInRect places, image pixels
  int m_cancelled = 0;
  int m_angle = 0;  // of the next copy, degrees
  int m_loadedIndex = -1;
  int m_noFigure = 0;
  int m_external = 0;  // the figure and inner tool are a replayed command's
  ImageHeader* m_figureImage = nullptr;
  int m_figureImageMade = 0;

 private:
  DocRecord* Record() const;
  bool BandShown() const;
  void DrawBand(const RectL& band);
  // The inner tool of the settings made anew; 0 when it cannot be.
  int MakeInnerTool();
  // The figure of the list's entry read anew from its path file; 0 when it cannot be.
  int LoadFigure(int index);
  void FreeInnerTool();
};
