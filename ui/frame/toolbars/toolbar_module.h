// The toolbar module: its start and end and the frames' toolbars loaded and saved. The program
// makes no toolbar of its own yet, so a frame's toolbar set is empty: loading makes none and
// saving writes nothing.
#pragma once

class CFrameWnd;

// 1; a second call does nothing.
int InitToolbarModule();
void ShutdownToolbarModule();
// The frame's toolbars from the user's layout: 1.
int ToolbarsLoad(CFrameWnd* frame);
// The frame's toolbars into the user's layout: 1.
int ToolbarsSave(CFrameWnd* frame);
