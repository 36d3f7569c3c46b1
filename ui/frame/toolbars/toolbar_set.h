// A frame's set of toolbars kept between runs: built at the frame's creation from the user's
// toolbar file, the built-in layout or the registered descriptions; written to the user's file
// when the main frame closes; a user's file of an older layout version carried over to today's
// toolbars by comparing it with the built-in layout of its own version.
#pragma once
#include <vector>

#include "framework/core/archive.h"
#include "ui/frame/toolbars/toolbar_desc.h"

class CControlBar;
class CFrameWnd;
class CWnd;

// Set while a frame's toolbars are put in their rows after loading.
extern bool g_arrangingToolbars;

// The frame's toolbars; `owner` (the frame when null) routes their commands. Without the user's
// file (or `loadUser` 0) the built-in layout, and without that the registered descriptions. A
// user's file of today's version saved against an earlier revision of the registered buttons
// takes the changes since (a damaged one all changes). A damaged stream costs what follows the
// damage: message 21779 once, the toolbars read before it kept and every registered one it did
// not give built from its description. 1.
int ToolbarsLoad(CFrameWnd* frame, CWnd* owner = nullptr, int loadUser = 1);
// The frame's toolbars (null: the active dock frame) into the user's file; 0 when it could not
// be written (the store has said so and kept the old file).
int ToolbarsSave(CFrameWnd* frame);
// The body of the toolbar stream after its header: the margin, the floating-caption flag, the
// record of each listed toolbar of the frame and the revision of the registered buttons. Raises
// the archive's exceptions.
void ToolbarsWrite(CArchive& ar, CFrameWnd* frame);
// The user's changes in `old`, a stream of `oldVersion`, carried over to the frame's toolbars
// against the built-in layout of that version; false when that layout cannot be read.
bool ToolbarsMergeOld(CFrameWnd* frame, CArchive& old, int oldVersion);
// Every description of a toolbar stream's body, of version g_layoutVersion, into `descs` (owned
// by the caller until ToolbarDescsFree); raises the archive's exceptions on damage, the
// descriptions read before it kept.
void ToolbarDescsRead(CArchive& ar, std::vector<CToolbarDesc*>& descs);
// Every description of built-in layout `resourceId` into `descs` (owned by the caller until
// ToolbarDescsFree); false when the stream does not open with a known version.
bool ToolbarDescsReadBuiltin(std::vector<CToolbarDesc*>& descs, UINT resourceId);
void ToolbarDescsFree(std::vector<CToolbarDesc*>& descs);
// One toolbar of an old user file merged into the frame: a user-made toolbar is built floating
// at (100, 100) with a fresh id; a built-in one loses the default buttons the user removed and
// gains, at its end, those the user added. `user`'s sets are used up.
bool ToolbarMergeDesc(CFrameWnd* frame, const std::vector<CToolbarDesc*>& oldDefaults,
                      CToolbarDesc* user);
// The toolbar's description in the built-in layout of `version` (a version-30 layout only) into
// `desc`, sets and all; false when it holds none.
bool ToolbarFindDefaultDesc(int barId, int version, CToolbarDesc* desc);
// The frame's dock bar of the side, null for the floating side.
CControlBar* FrameDockBarForSide(CFrameWnd* frame, int side);
