// The clone tool (34528): paints with pixels taken from a source point. The first press picks
// the source point in a view (the right button or Shift picks it again at any press), the next
// press fixes the offset from the source to where it lands, and every dab then copies the
// source at that offset. Strokes stay aligned to the offset; with S held at the release the
// next stroke starts from the same source point again. The source point is shown by a blinking
// XOR cross in the view that holds the source. The pickup brushes paint with the source's
// colour under each dab instead. The saved-version variant clones instead from the document's
// file as it was last saved, read into a record of the tool's own, at the same place; a
// document that cannot offer one tells why at the press. The tool owns that record. GUI thread
// only.
#pragma once
#include "tools/effect_brush_tool.h"

class CImageDocument;
struct DocRecord;

inline constexpr int BRUSH_TYPE_CLONE = 14;
inline constexpr int BRUSH_TYPE_PICKUP = 15;
// The source marker blinks on the source view's window.
inline constexpr UINT CLONE_TIMER_MARKER = 110;
inline constexpr UINT CLONE_MARKER_MS = 500;
// The cursor while the next press picks the source point.
inline constexpr UINT CLONE_CURSOR_PICK = 81;
// The arms of the source cross, in device pixels each way.
inline constexpr int CLONE_CROSS_ARM = 15;
// The variant that clones from the saved version of the document.
inline constexpr int CLONE_VARIANT_SAVED = 6538;
// Why the saved version cannot be cloned from: the document was never saved, its file could
// not be read, the file's image has another size, the document is embedded in another program.
inline constexpr UINT CLONE_NEVER_SAVED = 2057;
inline constexpr UINT CLONE_SAVED_UNREADABLE = 2058;
inline constexpr UINT CLONE_SAVED_OTHER_SIZE = 2059;
inline constexpr UINT CLONE_EMBEDDED = 2073;

class CCloneTool : public CEffectBrushTool {
  DECLARE_DYNAMIC(CCloneTool)
 public:
  explicit CCloneTool(int undoTextId = 0);
  ~CCloneTool() override;

  // 14 clones, 15 paints with the source's colour, any other type paints nothing; null
  // (reported) when memory runs out.
  CStrokeEngine* CreateEngine(int brushType) override;
  // The clone engine takes its pictures itself: at the source, stroke start and end.
  int WantsSourceCapture() override { return 0; }
  // The saved record when cloning from the saved version, else the source view's.
  DocRecord* StrokeSource() override;
  // The source is the target point moved by the stroke's offset (the point itself when
  // cloning from the saved version).
  void MapDabPosition(int* sourceX, int* sourceY, int targetX, int targetY) override;
  // The offset of the last stroke, once a source is fixed.
  int GetSourceOffset(POINT* offset) override;
  // The next replayed stroke paints from its own document at the offset, leaving the source
  // picked with the mouse as it is.
  void ReplayFromOffset(POINT offset) override;
  int OnAction(int code) override;
  void OnHover(int x, int y) override;
  // Prompt 454, or 455 while painting, with the current image point.
  void OnActionFeedback(int code) override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  void OnViewReleased() override;
  void OnFinish() override;
  void OnTimer(UINT id) override;
  // In the source view the cross comes off before drawing or scrolling, and back after.
  void HideFeedback(CToolView* view, HDC dc) override;
  void ShowFeedback(CToolView* view, HDC dc) override;

  // Makes the view the source view: the marker's timer moves to it and the clone engine takes
  // its document.
  void SetSourceView(CView* view);
  // The source is forgotten: the next press picks it again. 1.
  int ResetSource();
  // Whether the state asks for the saved version.
  int ClonesSavedVersion() const;
  // Whether the saved version can be cloned from: the message when not; the file read again
  // when it is another than the one the saved record came from.
  void CheckSavedVersion();
  // A record read from `path` becomes the saved record when it has the document's size, else
  // it is freed with message 2059. The record is taken.
  void TakeSavedRecord(DocRecord* record, const char* path);
  void FreeSavedRecord();

  CView* m_offsetView = nullptr;  // where the offset was fixed
  int m_choosing = 1;             // the next press picks the source point
  HWND m_sourceWnd = 0;           // the source view's window, to see whether it is still there
  int m_markerDrawn = 0;
  int m_markerFollows = 1;        // the marker moves with the pointer while choosing
  int m_sourceFixed = 0;
  int m_painting = 0;
  int m_markerPhase = 1;          // the blinking cross is in its visible half
  POINT m_marker = {0, 0};        // image pixels
  POINT m_destinationStart = {0, 0};
  POINT m_sourceStart = {0, 0};
  POINT m_strokeSourceStart = {0, 0};
  int m_holdSource = 0;           // key S is held
  int m_offsetSet = 1;            // 0: the next press fixes the offset
  int m_crossHidden = 0;          // taken off while the view draws
  int m_useSourceView = 1;        // 0 while cloning from the saved version
  DocRecord* m_savedRecord = nullptr;  // the saved version, owned
  char m_savedPath[260] = {};     // the file it was read from
  UINT m_savedMessage = 0;        // why the saved version cannot be cloned from; 0 when it can
  POINT m_strokeOffset = {0, 0};  // source minus destination of the stroke painted, pixels
  int m_replayOffsetDue = 0;      // the next replayed stroke paints at m_replayOffset
  POINT m_replayOffset = {0, 0};
  CView* m_replayKeptSource = nullptr;  // the source view, while a replayed stroke paints
  int m_replayPainting = 0;

 private:
  // The marker's cross, XOR in the source view's window; drawing it twice takes it off.
  void DrawCross(HDC dc);
  void ShowCross(HDC dc);
  void HideCross(HDC dc);
  // Back to picking the source point in the current view.
  void ChooseAgain();
  // The marker follows the pointer while choosing, or the offset from the fixed source.
  void FollowPointer();
  // The pointer lies in the visible part of the source view's window.
  bool PointerInSourceView() const;
  // The tool state's flag that a source is picked follows the tool.
  void ShowSourceSet();
  // A replayed stroke at its recorded offset, its own document the source.
  void StartReplayStroke(POINT point);
  void EndReplayStroke();
};
