// The brush-stroke tool: a drag becomes a stroke of dabs painted by the tool's stroke engine.
// The pointer's positions go into a stroke sampler, which hands out one dab position at a time
// at the engine's step; painting runs in short bursts from moves and a 30 ms tick, so a slow
// engine never stalls the loop, and the views are refreshed every 120 ms and 30 dabs. While the
// pointer rests a repeat timer can keep laying dabs. Each dab is recorded into the stroke
// command; a replay feeds the recorded points back and lays on each the dab it recorded, going
// on from a resting place as the live stroke did. The dabs the sampler still holds back
// (its look-ahead waits for points beyond the pointer) are painted ahead after each live burst,
// as the stroke would end there, shown, and taken back before the stroke goes on, so the
// pointer never waits for the stroke and the stroke is the same as without them. The tool owns
// its samplers, engine and the pixels kept under the dabs ahead. GUI thread only.
#pragma once
#include "document/commands/stroke_command.h"
#include "tools/brushes/dab_keep.h"
#include "tools/paint_tool_base.h"

class CStrokeEngine;
class CStrokeSampler;
struct DocRecord;

// The stroke tool's timers on the view's window.
inline constexpr UINT STROKE_TIMER_PAINT = 100;   // the paint tick
inline constexpr UINT STROKE_TIMER_REPEAT = 101;  // dabs while the pointer rests
inline constexpr UINT STROKE_TIMER_BOOST = 102;   // the step boost decays
inline constexpr UINT STROKE_PAINT_MS = 30;
inline constexpr UINT STROKE_BOOST_MS = 100;
// A burst ends after the first dab that ends this long after its start, never before the
// fewest dabs; the views are refreshed after the refresh time and dab count.
inline constexpr DWORD STROKE_BURST_MS = 30;
inline constexpr int STROKE_BURST_FEWEST = 6;
inline constexpr DWORD STROKE_REFRESH_MS = 120;
inline constexpr int STROKE_REFRESH_DABS = 30;
inline constexpr int STROKE_REPEAT_MOST = 128;
inline constexpr int STROKE_SAMPLER_POINTS = 32;
// The most dabs painted ahead of the stroke; they stop after a burst's time as bursts do.
inline constexpr int STROKE_AHEAD_MOST = 64;
// The most replayed points waiting for their dabs: the sampler's ring and the one forced.
inline constexpr int STROKE_REPLAYED_MOST = STROKE_SAMPLER_POINTS + 1;

// Brush types of the engines the stroke tool makes.
inline constexpr int BRUSH_TYPE_PAINT = 1;
inline constexpr int BRUSH_TYPE_SPRAY = 2;

// The repeat interval in ms of a repeat rate 0..100: ((100 - rate) / 5 + 1)^2.
int StrokeRepeatInterval(int rate);

class CStrokeTool : public CPaintToolBase {
  DECLARE_DYNAMIC(CStrokeTool)
 public:
  explicit CStrokeTool(int undoTextId = 0);
  ~CStrokeTool() override;

  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;
  void OnDetach() override;
  void OnViewReleased() override;
  void OnFinish() override;
  void OnTimer(UINT id) override;
  void StartAtImagePoint(POINT point) override;
  void MoveToImagePoint(POINT point) override;
  void EndImagePoints() override;
  void StartBrushPoint(POINT point, int32_t strokeValue, int32_t pressure) override;
  void MoveBrushPoint(POINT point, int32_t strokeValue, int32_t pressure) override;
  int GetSize() override;
  // Prompt 456 when a stroke can be continued, else 412.
  void OnActionFeedback(int code) override;
  // The current point in whole pixels with the prompt.
  void ShowPointStatus(UINT id);

  // Where the dab at a target position reads from: the target itself here.
  virtual void MapDabPosition(int* sourceX, int* sourceY, int targetX, int targetY);
  // The engine of a brush type: 1 paints, 2 sprays, any other paints nothing; null (reported)
  // when memory runs out.
  virtual CStrokeEngine* CreateEngine(int brushType);
  // The record a stroke reads from: the source view's (the view itself when none is set).
  virtual DocRecord* StrokeSource();

  void SetupEngine(ToolState* state);
  // One burst; 1 when a dab was painted.
  int PaintPending();
  // 1 when a dab was painted, 0 when the sampler had none.
  int PaintNextDab();
  // After a live burst that emptied the sampler: the dabs from the last one to the pointer
  // painted as the stroke would end there, their pixels kept, when the engine paints ahead;
  // 1 when something was painted ahead, which the burst then shows.
  int PaintAhead();
  // The dabs painted ahead taken back.
  void TakeBackAhead();
  void RestartRepeatTimer();
  // The path so far painted out, then, as `force` says, one dab forced at the point with the
  // stroke value on a path of its own, as the repeat lays it where the pointer rests; the path
  // goes on after it. 1 when the forced dab was laid.
  enum RepeatForce { REPEAT_NEVER, REPEAT_WHEN_IDLE, REPEAT_ALWAYS };
  int RepeatDab(POINT p, int strokeValue, RepeatForce force);
  // A replayed point that the walk is to lay a dab on, with its stroke value and pressure.
  void NoteReplayed(POINT p);
  // In a replay a dab on the next replayed point, laid straight after the dab on the point
  // before, is that point's recorded dab: it takes the point's stroke value and pressure, as the
  // live stroke painted it, whatever the walk made of them. The first dab, the dabs a walk lays
  // between points farther apart and the dab that ends them keep the walk's values, as the
  // strokes of scripts with a few points always played.
  void TakeReplayedValues(int32_t x, int32_t y, int32_t* value, int32_t* pressure);
  // The replay's entries: the pressure as the view's pen pressure, the stroke value as the
  // replayed one, then the press or the move.
  void ReplayStart(POINT point, int strokeValue, int pressure);
  void ReplayMove(POINT point, int strokeValue, int pressure);

  CStrokeSampler* m_sampler = nullptr;
  CStrokeSampler* m_ahead = nullptr;  // walks the held dabs ahead on a copy of the sampler
  DabKeep m_kept;                     // the pixels under the dabs painted ahead
  int m_aheadDue = 0;                 // the held dabs changed since they were painted ahead
  int m_brushType = 0;
  int m_repeatInterval = 441;
  int m_repeat = 0;
  int m_repeatCount = 0;
  int m_timersStarted = 0;
  int m_firstDab = 0;
  int m_strokeContinuable = 0;
  DWORD m_lastRefresh = 0;
  int m_dabsSinceRefresh = 0;
  int m_replayStrokeValue = 0;
  int m_setUp = 0;
  CStrokeEngine* m_engine = nullptr;
  CView* m_sourceView = nullptr;
  CView* m_detachedView = nullptr;
  // The replayed points still to be reached by a dab, oldest first.
  StrokePoint m_replayed[STROKE_REPLAYED_MOST] = {};
  int m_replayedFirst = 0;
  int m_replayedCount = 0;
  int m_replayedInStep = 0;  // the last dab lay on a replayed point

 protected:
  // The pen pressure of the view, 0 without one.
  int PenPressure() const;
  void SetPenPressure(int pressure);
  // Paints bursts until the sampler has nothing due; 1 when something was painted.
  int PaintAll();
  // The engine's dab at the position with the sampled values, the source mapped.
  void PaintDabAt(int32_t x, int32_t y, int32_t value, int32_t pressure);
  // A 1-bit or paletted image in the normal edit mode paints with the first merge mode only.
  int ForcePlainMerge();
  // Repaints the view's window at once.
  void RepaintView();
};
