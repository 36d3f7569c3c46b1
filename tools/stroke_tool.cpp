/*
 * Turns presses, moves and timer ticks, live or replayed, into dabs. A press or move puts points
 * and values into m_sampler, PaintPending draws them out in bursts through PaintNextDab, and
 * PaintDabAt hands each one to the engine. SetupEngine has to have built the sampler and engine
 * first; without them the press, move and tick entries return early. Dabs painted ahead lie in the
 * same image as the real ones, so TakeBackAhead must run before the stroke paints on, ends or has
 * its engine rebuilt. EndImagePoints paints out what is left and closes the recording.
 */
#include "tools/stroke_tool.h"

#include <new>

#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/stroke_sampler.h"
#include "foundation/report.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/base/tick.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/brushes/paint_stroke_engine.h"
#include "tools/brushes/stroke_engine.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CStrokeTool, CPaintToolBase)

namespace {

inline constexpr UINT STR_STROKE_POINT = 412;
inline constexpr UINT STR_STROKE_CONTINUE = 456;
inline constexpr int STROKE_CONTEXT_MENU = 17;

// Whether `ms` or more passed from `since` to `now`; a clock that went back counts as passed.
bool Passed(DWORD now, DWORD since, DWORD ms) { return now < since || now - since >= ms; }

}  // namespace

// Integer division groups the rates in steps of five: 96 to 100 give 1 ms, 95 gives 4, 50 gives
// 121 and 0 gives 441, the value m_repeatInterval starts with.
int StrokeRepeatInterval(int rate) {
  const int root = (100 - rate) / 5 + 1;
  return root * root;
}

CStrokeTool::CStrokeTool(int undoTextId) : CPaintToolBase(undoTextId) {
  m_nibCursor = 1;
  m_contextMenu = STROKE_CONTEXT_MENU;
  m_liveRefresh = 1;
}

CStrokeTool::~CStrokeTool() {
  if (m_engine) m_engine->Release();
  delete m_engine;
  delete m_sampler;
  delete m_ahead;
  DabKeepClear(&m_kept);
  // The tool state is not owned here, so its pointer is cleared along with the image; otherwise
  // the state would go on pointing at freed memory.
  if (m_toolState && m_toolState->nib.textureImage) {
    ImgFree(m_toolState->nib.textureImage);
    m_toolState->nib.textureImage = nullptr;
  }
}

// Returns 1 only when it really changed the merge mode, which tells OnAttachView that the engine
// was set up for the old one. A 1-bit bitmap counts in whatever edit mode, the paletted colour
// mode only in the image edit mode.
int CStrokeTool::ForcePlainMerge() {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (record == nullptr || m_toolState == nullptr) return 0;
  const bool bits = record->objects && record->objects->bitmap &&
                    record->objects->bitmap->type == IMG_BITS1;
  const bool paletted = record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_PALETTED;
  if (!(bits || paletted) || ToolStateGetMergeModeId(m_toolState) == MERGE_NAME_NORMAL) return 0;
  ToolStateSetMergeModeId(m_toolState, MERGE_NAME_NORMAL);
  ToolStateNotify(1);
  return 1;
}

void CStrokeTool::OnRefresh(ToolState* state) {
  // The state is stored first because ForcePlainMerge reads it, and the merge mode is settled
  // before the engine takes the state over. Without the cleared m_setUp, SetupEngine would return
  // at once and keep the old settings.
  m_toolState = state;
  ForcePlainMerge();
  m_setUp = 0;
  SetupEngine(state);
  CPaintToolBase::OnRefresh(state);
}

int CStrokeTool::OnApplyState(ToolState* state) {
  const int result = CPaintToolBase::OnApplyState(state);
  m_setUp = 0;
  SetupEngine(state);
  return result;
}

// The attached view also becomes the source. An engine that is already set up is kept, unless the
// merge mode had to change for this view's image.
void CStrokeTool::OnAttachView(CView* view) {
  CPaintToolBase::OnAttachView(view);
  m_sourceView = view;
  if (m_view == nullptr) return;
  if (ForcePlainMerge()) m_setUp = 0;
  SetupEngine(m_toolState);
}

// The dabs ahead go while the view is still attached. The view is remembered so that
// OnViewReleased drops the source only when it was this view; a source in another view stays.
void CStrokeTool::OnDetach() {
  TakeBackAhead();
  m_detachedView = m_view;
  CPaintToolBase::OnDetach();
}

void CStrokeTool::OnViewReleased() {
  if (m_sourceView == m_detachedView) m_sourceView = nullptr;
  m_detachedView = nullptr;
}

void CStrokeTool::OnFinish() {
  TakeBackAhead();
  delete m_sampler;
  m_sampler = nullptr;
  delete m_ahead;
  m_ahead = nullptr;
  if (m_engine) m_engine->Release();
  delete m_engine;
  m_engine = nullptr;
  // Brush type 0, the null engine and the cleared m_setUp together make the next SetupEngine build
  // everything anew.
  m_brushType = 0;
  m_sourceView = nullptr;
  m_setUp = 0;
  CPaintToolBase::OnFinish();
}

// Does nothing while m_setUp is set, so a caller with changed settings clears it first. It is set
// again only when both sampler and engine exist, so after a shortage of memory the next call tries
// once more.
void CStrokeTool::SetupEngine(ToolState* state) {
  if (state == nullptr || m_setUp) return;
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  const bool wait = doc == nullptr || !doc->IsBusy();
  if (wait) WaitCursorBegin();
  // The sampler is replaced below and the new one knows no earlier path, so the next press cannot
  // continue the last stroke.
  m_strokeContinuable = 0;
  m_repeat = state->nib.airbrushOn;
  m_repeatInterval = StrokeRepeatInterval(state->nib.airbrushRate);
  TakeBackAhead();
  delete m_sampler;
  m_sampler = new (std::nothrow) CStrokeSampler(STROKE_SAMPLER_POINTS);
  // Without the second sampler nothing is painted ahead.
  delete m_ahead;
  m_ahead = new (std::nothrow) CStrokeSampler(STROKE_SAMPLER_POINTS);
  if (m_sampler == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
  } else {
    // For the same brush type the engine object is kept and only released and set up again;
    // another type may need another class.
    if (state->nib.brushType == m_brushType && m_engine) {
      m_engine->Release();
    } else {
      m_brushType = state->nib.brushType;
      if (m_engine) m_engine->Release();
      delete m_engine;
      m_engine = CreateEngine(m_brushType);
      if (m_engine) m_engine->m_owner = this;
    }
    if (m_engine) {
      m_engine->Setup(state);
      m_setUp = 1;
    }
  }
  if (wait) WaitCursorEnd();
}

CStrokeEngine* CStrokeTool::CreateEngine(int brushType) {
  CStrokeEngine* engine = nullptr;
  switch (brushType) {
    case BRUSH_TYPE_PAINT:
      engine = new (std::nothrow) CPaintStrokeEngine;
      break;
    case BRUSH_TYPE_SPRAY:
      engine = new (std::nothrow) CSprayStrokeEngine;
      break;
    default:
      engine = new (std::nothrow) CStrokeEngine;
      break;
  }
  if (engine == nullptr) ReportNoMemoryAt(__FILE__, __LINE__);
  return engine;
}

void CStrokeTool::MapDabPosition(int* sourceX, int* sourceY, int targetX, int targetY) {
  *sourceX = targetX;
  *sourceY = targetY;
}

int CStrokeTool::GetSize() {
  if (m_engine) return m_engine->GetSize();
  return m_toolState ? ToolStateGetSize(m_toolState) : 0;
}

int CStrokeTool::PenPressure() const { return m_view ? ToolView()->m_penPressure : 0; }

void CStrokeTool::SetPenPressure(int pressure) {
  if (m_view) ToolView()->m_penPressure = pressure;
}

void CStrokeTool::RepaintView() {
  if (m_view) ::UpdateWindow(m_view->m_hWnd);
}

void CStrokeTool::StartAtImagePoint(POINT p) {
  CPaintToolBase::StartAtImagePoint(p);
  // Without a sampler or an engine (memory ran out at set-up) a press paints nothing.
  if (m_sampler == nullptr || m_engine == nullptr) return;
  // PaintNextDab opens the recording with the first dab it lays and clears this flag; the later
  // dabs are added to it.
  m_firstDab = 1;
  m_engine->ResetStepBoost();
  m_dabsSinceRefresh = 0;
  m_lastRefresh = GetTickCount();
  // With Alt held after a finished stroke the sampler is restarted instead of reset, so that the
  // path goes on from the earlier one.
  if ((m_modifiers & TOOL_MOD_ALT) && m_strokeContinuable) {
    m_sampler->Restart();
    m_engine->ResetStepBoost();
  } else {
    m_sampler->Reset();
  }
  m_sampler->AddPoint(p.x, p.y, m_replaying);
  m_sampler->AddValue(m_replayStrokeValue, PenPressure());
  // Setting the count to 0 empties the ring; m_replayedFirst may stay where it is, since slots are
  // counted from it modulo the ring size.
  m_replayedCount = 0;
  m_replayedInStep = 0;
  if (m_replaying) NoteReplayed(p);
  DocRecord* target = m_view ? ToolView()->GetRecord() : nullptr;
  m_engine->BeginStroke(this, StrokeSource(), target);
  m_repeatCount = 0;
  const bool ctrl = (m_modifiers & TOOL_MOD_CTRL) != 0;
  if (m_view && !m_replaying && !ctrl) {
    ::SetTimer(m_view->m_hWnd, STROKE_TIMER_PAINT, STROKE_PAINT_MS, nullptr);
    m_timersStarted = 1;
    RestartRepeatTimer();
  }
  // A Ctrl press starts no paint tick, so its path is ended and painted out here, and the sampler
  // then restarted for the moves that may follow.
  if (ctrl) {
    m_sampler->End();
    PaintAll();
    m_sampler->Restart();
  }
}

// Without a source the current view is taken and remembered, so later strokes read from it until
// the source is changed or dropped.
DocRecord* CStrokeTool::StrokeSource() {
  if (m_sourceView == nullptr) m_sourceView = m_view;
  return m_sourceView ? static_cast<CToolView*>(m_sourceView)->GetRecord() : nullptr;
}

void CStrokeTool::MoveToImagePoint(POINT p) {
  CPaintToolBase::MoveToImagePoint(p);
  // The point before this one: the pointer's, or in a replay the replayed one.
  const POINT q = GetPrevImagePoint();
  if (m_sampler == nullptr || m_engine == nullptr) return;
  // A live move that stays on its point adds nothing, as resting is left to the timers. A replayed
  // one without the airbrush goes on below like any other point.
  if (p.x == q.x && p.y == q.y) {
    if (!m_replaying) return;
    // A replayed dab of the airbrush at the place of the one before is laid as the repeat
    // laid it where the pointer rested: on a path of its own, with its stroke value.
    if (m_repeat) {
      NoteReplayed(p);
      RepeatDab(p, m_replayStrokeValue, REPEAT_ALWAYS);
      return;
    }
  }
  m_engine->GrowStepBoost();
  // Where the walk was painted out (the pointer rested), the live stroke went on from its last
  // dab: the replay walks on from there too, to the next recorded dab.
  if (m_replaying && m_sampler->Count() == 0) m_sampler->AddPoint(q.x, q.y, 0);
  // A point that finds the ring full waits until the pending dabs made room, live as in a
  // replay, so a fast drag loses no point.
  bool added;
  while (!(added = m_sampler->AddPoint(p.x, p.y, m_replaying))) {
    if (!PaintPending()) break;
  }
  // If the ring was full and a burst painted nothing either, the point is left out. Only an added
  // point is noted, so that the ring of replayed points waits for no dab the walk cannot lay.
  if (added && m_replaying) NoteReplayed(p);
  m_sampler->AddValue(m_replayStrokeValue, PenPressure());
  m_repeatCount = 0;
  m_aheadDue = 1;
  if (PaintPending()) RestartRepeatTimer();
}

// A burst ends when the sampler has no dab due, or when both the time and the fewest dabs are
// reached. At 10 ms a dab the 30 ms are over after three dabs, but it goes on to six; at 1 ms it
// stops after about thirty.
int CStrokeTool::PaintPending() {
  const DWORD start = GetTickCount();
  int n = 0;
  bool emptied = false;
  for (;;) {
    if (!PaintNextDab()) {
      emptied = true;
      break;
    }
    ++n;
    ++m_dabsSinceRefresh;
    if (Passed(GetTickCount(), start, STROKE_BURST_MS) && n >= STROKE_BURST_FEWEST) break;
  }
  // Dabs painted ahead show at once, with the burst's.
  const bool ahead = emptied && m_aheadDue && PaintAhead();
  const DWORD now = GetTickCount();
  // An emptied sampler shows its last dabs at once, since no further dab might come to reach the
  // refresh count. While more are due, both the time and the count must be reached, which keeps
  // refreshes from slowing the painting.
  const bool due = ahead || (emptied && m_dabsSinceRefresh > 0) ||
                   (Passed(now, m_lastRefresh, STROKE_REFRESH_MS) &&
                    m_dabsSinceRefresh >= STROKE_REFRESH_DABS);
  if (due && m_liveRefresh && m_engine) {
    m_engine->RefreshViews();
    RepaintView();
    m_dabsSinceRefresh = 0;
    m_lastRefresh = GetTickCount();
  }
  // Dabs painted ahead do not count: PaintAll loops on this result and must stop when the stroke
  // itself has nothing due.
  return n > 0;
}

int CStrokeTool::PaintAll() {
  int painted = 0;
  while (PaintPending()) painted = 1;
  return painted;
}

void CStrokeTool::PaintDabAt(int32_t x, int32_t y, int32_t value, int32_t pressure) {
  int sx, sy;
  MapDabPosition(&sx, &sy, x, y);
  m_engine->ApplyDynamics(0, value, 0, pressure);
  m_engine->SetDabPosition(sx, sy, x, y);
  m_engine->PaintDabs();
}

int CStrokeTool::PaintNextDab() {
  if (m_sampler == nullptr || m_engine == nullptr) return 0;
  int32_t x, y, value = 0, pressure = 0;
  if (!m_sampler->NextDab(&x, &y, m_engine->m_stepBoost, m_engine->m_step, &value, &pressure))
    return 0;
  // The kept pixels must go back before the real dab is laid; restored later, they would overwrite
  // it.
  TakeBackAhead();
  m_aheadDue = 1;
  // The progress replaces the value NextDab gave, while the pressure stays NextDab's. In a replay
  // the recorded pair may then replace both.
  m_sampler->GetProgress(&value, nullptr, nullptr);
  if (m_replaying) TakeReplayedValues(x, y, &value, &pressure);
  PaintDabAt(x, y, value, pressure);
  if (m_firstDab) {
    m_firstDab = 0;
    BeginRecordSegment(x, y, value, pressure);
  } else {
    AddRecordSegment(x, y, value, pressure);
  }
  return 1;
}

int CStrokeTool::PaintAhead() {
  TakeBackAhead();
  // Cleared after TakeBackAhead, which sets it when it restores something; the other way round,
  // each burst would paint the same dabs ahead again.
  m_aheadDue = 0;
  if (!m_liveRefresh || m_replaying || m_view == nullptr || m_ahead == nullptr ||
      !m_engine->PaintsAhead() || !m_ahead->CopyFrom(*m_sampler))
    return 0;
  // The walk the boost tick or the button up would make from here.
  m_ahead->End();
  m_engine->BeginKeep(&m_kept);
  // As long as a burst at most, so a slow engine still never stalls the loop.
  const DWORD start = GetTickCount();
  int32_t x, y, value = 0, pressure = 0;
  // The count goes up in the test at the loop's end, so at least six dabs are tried before the
  // clock can stop it, and 64 is the limit. The dabs go straight to PaintDabAt and are thus never
  // recorded.
  for (int n = 0; n < STROKE_AHEAD_MOST &&
                  m_ahead->NextDab(&x, &y, m_engine->m_stepBoost, m_engine->m_step, &value,
                                   &pressure);) {
    m_ahead->GetProgress(&value, nullptr, nullptr);
    PaintDabAt(x, y, value, pressure);
    if (++n >= STROKE_BURST_FEWEST && Passed(GetTickCount(), start, STROKE_BURST_MS)) break;
  }
  m_engine->EndKeep();
  return !DabKeepEmpty(m_kept);
}

void CStrokeTool::TakeBackAhead() {
  if (DabKeepEmpty(m_kept)) return;
  DabKeepRestore(&m_kept);
  m_aheadDue = 1;
}

void CStrokeTool::NoteReplayed(POINT p) {
  // The ring never holds more points than the sampler; a point its walk passed by without a
  // dab on it gives way to the newest.
  if (m_replayedCount == STROKE_REPLAYED_MOST) {
    m_replayedFirst = (m_replayedFirst + 1) % STROKE_REPLAYED_MOST;
    --m_replayedCount;
  }
  // The newest goes behind the last one in use: with the first at slot 32 and two waiting, it
  // lands in (32 + 2) % 33 = slot 1.
  m_replayed[(m_replayedFirst + m_replayedCount) % STROKE_REPLAYED_MOST] = {
      p.x, p.y, m_replayStrokeValue, PenPressure()};
  ++m_replayedCount;
}

// For points at x 0, 256 and 1024 and dabs 256 apart, the dab at 0 keeps the walk's values, the
// one at 256 takes its point's, and the one at 1024 keeps the walk's again because those at 512
// and 768 lay on no point. Each point reached leaves the ring either way.
void CStrokeTool::TakeReplayedValues(int32_t x, int32_t y, int32_t* value, int32_t* pressure) {
  const StrokePoint& next = m_replayed[m_replayedFirst];
  const bool onPoint = m_replayedCount > 0 && next.x == x && next.y == y;
  if (onPoint) {
    if (m_replayedInStep) {
      *value = next.value1;
      *pressure = next.value2;
    }
    m_replayedFirst = (m_replayedFirst + 1) % STROKE_REPLAYED_MOST;
    --m_replayedCount;
  }
  m_replayedInStep = onPoint;
}

void CStrokeTool::EndImagePoints() {
  TakeBackAhead();
  if (m_sampler && m_engine) {
    // Ending the path releases the dabs held back for points to come, so the stroke reaches its
    // last point before the recording and the engine's stroke are closed.
    m_sampler->End();
    PaintAll();
    // Without live refresh no burst has shown anything, so the whole stroke is shown here.
    if (!m_liveRefresh) {
      m_engine->RefreshViews();
      RepaintView();
    }
    EndRecording();
    m_engine->EndStroke();
  }
  if (m_view) {
    ::KillTimer(m_view->m_hWnd, STROKE_TIMER_PAINT);
    ::KillTimer(m_view->m_hWnd, STROKE_TIMER_BOOST);
    ::KillTimer(m_view->m_hWnd, STROKE_TIMER_REPEAT);
  }
  m_strokeContinuable = 1;
  m_replayStrokeValue = 0;
  CPaintToolBase::EndImagePoints();
}

// Killing and setting the timer again starts its wait anew, so painting puts it off and it fires
// once painting has paused for a full interval. The airbrush repeat takes the place of the boost
// timer.
void CStrokeTool::RestartRepeatTimer() {
  if (!m_timersStarted || m_view == nullptr) return;
  ::KillTimer(m_view->m_hWnd, STROKE_TIMER_BOOST);
  ::KillTimer(m_view->m_hWnd, STROKE_TIMER_REPEAT);
  if (m_repeat)
    ::SetTimer(m_view->m_hWnd, STROKE_TIMER_REPEAT, UINT(m_repeatInterval), nullptr);
  else if (m_engine && m_engine->m_maxBoost != 0)
    ::SetTimer(m_view->m_hWnd, STROKE_TIMER_BOOST, STROKE_BOOST_MS, nullptr);
}

// Expects sampler and engine to exist. Resetting the sampler puts the forced dab on a path of one
// point, and the restart at the end lets the next move go on from there.
int CStrokeTool::RepeatDab(POINT p, int strokeValue, RepeatForce force) {
  TakeBackAhead();
  m_sampler->End();
  const int painted = PaintAll();
  m_engine->ResetStepBoost();
  const bool forced = force == REPEAT_ALWAYS || (force == REPEAT_WHEN_IDLE && !painted);
  if (forced) {
    // A point that forces a dab.
    m_sampler->Reset();
    m_sampler->AddPoint(p.x, p.y, 1);
    m_sampler->AddValue(strokeValue, PenPressure());
    m_sampler->End();
    PaintAll();
  }
  m_sampler->Restart();
  return forced;
}

void CStrokeTool::OnTimer(UINT id) {
  // Ticks count only while the view holds the mouse capture, that is during a drag; a tick that
  // arrives late paints nothing.
  if (m_view == nullptr || ::GetCapture() != m_view->m_hWnd) return;
  if (m_sampler == nullptr || m_engine == nullptr) return;
  switch (id) {
    case STROKE_TIMER_PAINT:
      if (m_sampler->Count() < 4) m_engine->DecayStepBoost();
      if (::GetCapture() == m_view->m_hWnd && PaintPending()) RestartRepeatTimer();
      break;
    // A tick that still finds dabs to paint out forces none and leaves the count alone. Later
    // ticks force dabs with the values 0 to 127; from 128 on the place gets no more until a move
    // sets the count back.
    case STROKE_TIMER_REPEAT:
      // The repeat count is the stroke value of the dabs laid at the resting place.
      if (RepeatDab(GetCurrentImagePoint(), m_repeatCount,
                    m_repeatCount < STROKE_REPEAT_MOST ? REPEAT_WHEN_IDLE : REPEAT_NEVER))
        ++m_repeatCount;
      break;
    case STROKE_TIMER_BOOST:
      TakeBackAhead();
      m_sampler->End();
      PaintAll();
      m_sampler->Restart();
      m_engine->ResetStepBoost();
      break;
    default:
      break;
  }
}

void CStrokeTool::ReplayStart(POINT point, int strokeValue, int pressure) {
  // The pressure and value must be in place before the press, which reads both for the sampler and
  // for the noted point.
  SetPenPressure(pressure);
  m_replayStrokeValue = strokeValue;
  StartAtImagePoint(point);
}

void CStrokeTool::ReplayMove(POINT point, int strokeValue, int pressure) {
  SetPenPressure(pressure);
  m_replayStrokeValue = strokeValue;
  MoveToImagePoint(point);
}

void CStrokeTool::StartBrushPoint(POINT point, int32_t strokeValue, int32_t pressure) {
  ReplayStart(point, strokeValue, pressure);
}

void CStrokeTool::MoveBrushPoint(POINT point, int32_t strokeValue, int32_t pressure) {
  ReplayMove(point, strokeValue, pressure);
}

void CStrokeTool::OnActionFeedback(int) {
  ShowPointStatus(m_strokeContinuable ? STR_STROKE_CONTINUE : STR_STROKE_POINT);
}

void CStrokeTool::ShowPointStatus(UINT id) {
  if (m_view == nullptr) return;
  const POINT p = GetCurrentImagePoint();
  // Image points carry eight fractional bits: 640 is shown as pixel 2.
  ToolShell().statusPointPrompt({p.x >> 8, p.y >> 8}, id);
}
