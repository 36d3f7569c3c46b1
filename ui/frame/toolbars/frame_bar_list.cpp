#include "ui/frame/toolbars/frame_bar_list.h"

#include <algorithm>
#include <map>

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

void AddToFrameList(CControlBar* bar) {
  CFrameWnd* frame = bar->m_pDockSite ? bar->m_pDockSite : bar->GetParentFrame();
  FrameBarList& list = Lists().try_emplace(frame, FrameBarList{frame, {}, {}}).first->second;
  list.bars.push_back(bar);
  list.wasVisible.push_back(bar->IsWindowVisible() != FALSE);
}

bool RemoveFromFrameList(CControlBar* bar) {
  FrameBarList* list = GetFrameBarList(bar->m_pDockSite);
  if (list == nullptr) return false;
  auto it = std::find(list->bars.begin(), list->bars.end(), bar);
  if (it == list->bars.end()) return false;
  list->wasVisible.erase(list->wasVisible.begin() + (it - list->bars.begin()));
  list->bars.erase(it);
  return true;
}

void UnregisterFrame(CFrameWnd* frame) { Lists().erase(frame); }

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
  if (mode != 1) frame->RecalcLayout();
}

void ForwardMessageToBarItems(CFrameWnd* frame) {
  if (HasFrameBarList(frame)) frame->RecalcLayout();
}
