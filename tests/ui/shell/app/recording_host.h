// A roll-up host for tests: the panels listed in `open` count as open (every panel by default),
// and every post is kept in order with its panel and message.
#pragma once
#include <utility>
#include <vector>

#include "ui/controls/rollup_access.h"

class RecordingHost : public CRollupHost {
 public:
  std::vector<std::pair<int, UINT>> posts;
  std::vector<int> open = {12005, 12007, 12015, 12024, 12025, 12029, 12044, 19456};

  bool IsOpen(int id) const {
    for (int panel : open)
      if (panel == id) return true;
    return false;
  }
  int Count(UINT message) const {
    int n = 0;
    for (const auto& post : posts) n += post.second == message;
    return n;
  }
  int GetPanelState(int id) override { return IsOpen(id) ? 1 : 0; }
  HWND GetPanelWindow(int) override { return 0; }
  BOOL PostToPanel(int id, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (wParam == 0 && lParam == 0) posts.push_back({id, message});
    return TRUE;
  }
  int SizePanel(int, int, int, int, int) override { return 0; }
  int GetPanelRect(int, RECT*) override { return 0; }
  void ShowAll(int) override {}
  UINT CommandForKey(UINT) override { return 0; }
  HWND GetOwner() override { return 0; }
  void SetPanelFlag(int, int) override {}
};
