/*
 * Keeps one process-wide map from a frame to its list of toolbars, in which bars and wasVisible
 * run in parallel: index i in both means the same bar. Bars join through AddToFrameList, and
 * ToolbarsKeepVisibility works as a pair of calls, mode 1 to take the flags and another mode to
 * apply them. UnregisterFrame ends a list and deletes the CAppToolbar bars in it; other control
 * bars are merely forgotten.
 */
#include "ui/frame/toolbars/frame_bar_list.h"

#include <algorithm>
#include <map>

#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

std::map<CFrameWnd*, FrameBarList>& Lists() {
  static std::map<CFrameWnd*, FrameBarList> lists;
  return lists;
}

}  // namespace

FrameBarList* GetFrameBarList(CFrameWnd* frame) {
  auto it = Lists().find(frame);
  return it == Lists().end() ? nullptr : &it->second;
}

bool HasFrameBarList(CFrameWnd* frame) { return GetFrameBarList(frame) != nullptr; }

void SetFrameBarList(CFrameWnd* frame, CFrameWnd* owner) {
  Lists()[frame] = FrameBarList{owner, {}, {}};
}

void AddToFrameList(CControlBar* bar) {
  CFrameWnd* frame = bar->m_pDockSite ? bar->m_pDockSite : bar->GetParentFrame();
  // An existing list is kept as it is; a new one names the frame as its own owner.
  FrameBarList& list = Lists().try_emplace(frame, FrameBarList{frame, {}, {}}).first->second;
  list.bars.push_back(bar);
  list.wasVisible.push_back(bar->IsWindowVisible() != FALSE);
}

void SetFrameBarShown(CControlBar* bar, bool shown) {
  FrameBarList* list = GetFrameBarList(bar->m_pDockSite);
  if (list == nullptr) return;
  auto it = std::find(list->bars.begin(), list->bars.end(), bar);
  if (it != list->bars.end()) list->wasVisible[size_t(it - list->bars.begin())] = shown;
}

bool RemoveFromFrameList(CControlBar* bar) {
  FrameBarList* list = GetFrameBarList(bar->m_pDockSite);
  if (list == nullptr) return false;
  auto it = std::find(list->bars.begin(), list->bars.end(), bar);
  if (it == list->bars.end()) return false;
  // The flag goes first, while `it` still gives the index; erasing the bar invalidates the
  // iterator.
  list->wasVisible.erase(list->wasVisible.begin() + (it - list->bars.begin()));
  list->bars.erase(it);
  return true;
}

// The program's toolbars of the list go with it, windows and all.
void UnregisterFrame(CFrameWnd* frame) {
  auto it = Lists().find(frame);
  if (it == Lists().end()) return;
  // A copy is walked after the map entry is gone, so a bar that calls back into these functions
  // while being destroyed finds no list instead of changing the vector under the loop.
  const std::vector<CControlBar*> bars = it->second.bars;
  Lists().erase(it);
  for (CControlBar* bar : bars) {
    if (!bar->IsKindOf(RUNTIME_CLASS(CAppToolbar))) continue;
    if (bar->m_hWnd) bar->DestroyWindow();
    delete bar;
  }
}

void ToolbarsKeepVisibility(int mode, CFrameWnd* frame) {
  FrameBarList* list = GetFrameBarList(frame);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->bars.size(); ++i) {
    CControlBar* bar = list->bars[i];
    if (mode == 1)
      list->wasVisible[i] = bar->IsWindowVisible() != FALSE;
    else
      frame->ShowControlBar(bar, list->wasVisible[i], FALSE);
  }
  // Remembering changes nothing on screen, so the layout below is needed for the other modes
  // alone.
  if (mode == 1) return;
  frame->RecalcLayout();
  ReDockRows(frame);
}

void ForwardMessageToBarItems(CFrameWnd* frame) {
  FrameBarList* list = GetFrameBarList(frame);
  if (list == nullptr) return;
  const MSG* msg = CWnd::GetCurrentMessage();
  for (CControlBar* each : list->bars) {
    if (!each->IsKindOf(RUNTIME_CLASS(CAppToolbar))) continue;
    auto* bar = static_cast<CAppToolbar*>(each);
    ForEachButtonSet(bar->buttonSets, [msg](int, CBarItemArray* set) {
      for (INT_PTR i = 0; i < set->GetSize(); ++i)
        for (CBarItem* twin : {set->GetAt(i)->horzTwin, set->GetAt(i)->vertTwin})
          if (twin && msg) twin->OnFrameNotify(msg->message, msg->wParam, msg->lParam);
    });
    if (bar->m_hWnd) bar->RelayoutBar();
  }
  // The renderer is shared by the bars, so it reloads once here, outside the loop.
  if (msg && msg->message == WM_SYSCOLORCHANGE && g_glyphRenderer) g_glyphRenderer->ReloadAll();
  frame->RecalcLayout();
}
