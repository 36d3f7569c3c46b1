// The path stamp tool's figure files, the list of path files kept in its settings: adding one
// the user chooses, making one from the stroke of the active document's newest undo entry, and
// taking the current one off the list (and from the disk when the user says so). Each step
// that changes the list makes the tool read its figure again and asks the property bar's list
// to refill. And the placement of the figure's copies along the active document's paths. GUI
// thread only.
#pragma once
#include "platform/base/types.h"

class CImageDocument;
class CStrokeCommand;
struct ToolState;

// The menu of the figure files and its commands.
inline constexpr UINT MENU_PATH_FILES = 10227, CMD_PATH_FILE_DELETE = 34030,
                      CMD_PATH_FILE_FROM_UNDO = 34031, CMD_PATH_FILE_ADD = 34032;
// The question before the current file is taken off, and the title of the open dialog.
inline constexpr UINT STR_PATH_FILE_DELETE = 1344, STR_PATH_FILE_OPEN = 6558;

// The stroke the document's newest undo entry painted: a stroke command's own, or the figure a
// placement of the path stamp tool stamped; null for any other entry or none.
CStrokeCommand* PathFileUndoStroke(CImageDocument* doc);
// `path` selected in the list, added at its end when it is not there yet: the figure is read
// anew from it. 1.
int PathFileUse(ToolState* state, const char* path);
// The open dialog's file used as PathFileUse does; 0 when cancelled.
int PathFileAdd(ToolState* state);
// The stroke of the newest undo entry saved as a path file where the user says, used as
// PathFileUse does, its brush becoming the tool's; 0 without such a stroke, when the file is
// not saved or memory runs out (reported).
int PathFileFromUndo(ToolState* state, CImageDocument* doc);
// Asks (Yes, No, Cancel) whether the current file goes from the disk too; Yes and No take it off
// the list, the entries behind moving up, and make the first one current. 0 for Cancel or an
// empty list.
int PathFileDelete(ToolState* state);

// The current tool's copies placed along the paths of the active view's document, as a command
// that may run in the background; 0 without a view or when it does not run (no memory:
// reported).
int PathStrokeRun();
