// The revision of the toolbar stream's buttons: the built-in toolbars' registered sets change
// within one layout version, so a saved stream ends with the revision of the sets it was saved
// against, and a stream of an earlier revision takes on loading the changes made since, while
// what the user changed stays.
#pragma once
#include "framework/core/archive.h"
#include "ui/frame/toolbars/toolbar_desc.h"

class CFrameWnd;

// The changes of the registered toolbar `barId`'s buttons; nothing when it is not registered.
void RegisterBarEntryChanges(int barId, const BarEntryChange* changes, int count);
// The newest revision of the registered changes; 0 without any.
int ToolbarRevisionCurrent();
// The stream's closing block: a tag and the current revision.
void ToolbarRevisionWrite(CArchive& ar);
// The revision of the block at the stream's end, 0 when the stream ends without one (a stream
// saved before there were revisions, or whose end is not the block).
int ToolbarRevisionRead(CArchive& ar);
// The changes of revisions after `revision` made in the frame's built-in toolbars: an added
// command goes into each set whose registered list holds it and the bar's set lacks it, behind
// the nearest command before it in the list that the set holds (first without one); a dropped
// command leaves each set whose registered list lacks it.
void ToolbarsTakeEntryChanges(CFrameWnd* frame, int revision);
