// The frames' toolbar lists: which toolbars each frame carries, remembering and restoring
// which of them are visible, and passing system notifications on to them. The program's
// toolbars join their frame's list as they are made.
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
// Makes the frame's list (empty), its toolbars' commands going to `owner`.
void SetFrameBarList(CFrameWnd* frame, CFrameWnd* owner);
// Appends the bar to its parent frame's list, making the list when the frame has none.
void AddToFrameList(CControlBar* bar);
// Whether the bar shows when the frame first shows (and after print preview).
void SetFrameBarShown(CControlBar* bar, bool shown);
// False when the bar was not in its dock site's list.
bool RemoveFromFrameList(CControlBar* bar);
// Forgets the frame's list; the program's toolbars in it are destroyed and deleted.
void UnregisterFrame(CFrameWnd* frame);
// Mode 1 remembers whether each toolbar of the frame shows; any other mode shows or hides
// each as remembered, lays the frame out again and wraps the rows that overhang.
void ToolbarsKeepVisibility(int mode, CFrameWnd* frame);
// The message being processed (a system notification) goes to both twins of every item of
// every set of the frame's toolbars, which are then laid out again; after a system colour
// change the glyph renderer reloads its strips.
void ForwardMessageToBarItems(CFrameWnd* frame);
