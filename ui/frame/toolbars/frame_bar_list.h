// The frames' toolbar lists: which toolbars each frame carries, remembering and restoring
// which of them are visible, and passing system notifications on to them. No toolbar is
// listed at start; the program's toolbars join their frame's list as they are made.
#pragma once
#include <vector>

#include "framework/bars/control_bar.h"
#include "framework/doc/frame.h"

struct FrameBarList {
  CFrameWnd* owner;
  std::vector<CControlBar*> bars;
  std::vector<bool> wasVisible;  // one flag a bar, as ToolbarsKeepVisibility(1) found it
};

// The frame's list, or null when it has none.
FrameBarList* GetFrameBarList(CFrameWnd* frame);
bool HasFrameBarList(CFrameWnd* frame);
// Appends the bar to its parent frame's list, making the list when the frame has none.
void AddToFrameList(CControlBar* bar);
// False when the bar was not in its dock site's list.
bool RemoveFromFrameList(CControlBar* bar);
// Forgets the frame's list; its toolbars go with their windows.
void UnregisterFrame(CFrameWnd* frame);
// Mode 1 remembers whether each toolbar of the frame shows; any other mode shows or hides
// each as remembered and lays the frame out again.
void ToolbarsKeepVisibility(int mode, CFrameWnd* frame);
// After a system notification: the frame's toolbars are laid out again.
void ForwardMessageToBarItems(CFrameWnd* frame);
