// The base of the commands that change the document's objects or their selection: the common
// enable rule, the undo record of the object list, and the refreshes queued while the objects
// change and carried out at the end of Done. Commands are owned as command.h says.
#pragma once
#include <vector>

#include "document/commands/command.h"
#include "document/commands/pending_refresh.h"
#include "raster/rect.h"

class CImageView;

class CObjectCommand : public CImageCommand {
  DECLARE_DYNAMIC(CObjectCommand)
 public:
  explicit CObjectCommand(CImageDocument* document);

  // The document may be edited and an object is selected.
  static bool CanEditSelection(CImageDocument* document);
  bool IsEnabled() override;
  // False when no object is selected; else the floating object's merge when it is needed.
  bool Prepare() override;
  // ReleaseUndo's answer; no record is made here.
  bool BeginChange() override;
  // The member's undo record (NewUndo) with the text, saved; 0 without one (not undoable, out
  // of memory, or the save failed).
  int MakeUndo(UINT textId);

  // Queue a refresh of the view's object outlines (nothing without view), and an invalidation
  // of the rect grown by the handle margin in the document's views (nothing without rect or
  // active view).
  void AddOutlineRefresh(CImageView* view, const RectL* rect, int flag);
  void AddInvalidation(const RectL* rect, int flag);
  // The queued outline refreshes, then the invalidations; the OR of their answers.
  int RunPending();

  RectL changedArea = {0, 0, -1, 0};
  CPendingQueue outlineRefreshes;
  CPendingQueue viewInvalidations;

 protected:
  // The record MakeUndo makes: a CObjectListUndo; members that keep other state make another.
  virtual CUndoRecord* NewUndo(UINT textId);
  // The common end of Done: while idle, the active view's outlines and the views over
  // `changedArea`; the current tool told; panel notification 1233; the queues run; then the
  // base Done.
  void DoneRedraw(int result);
};

// The selection as recording calls, made by the commands whose effect depends on it before
// their own call, which their commit takes together with these: 136 (deselect all), then 80
// (index, 1) for every selected node, counting from the base node as 0. The command's run
// keeps the places it recorded; its redo, which finds the objects as the change left them,
// records those again, and a repeat records the selection it finds.
void RecordObjectSelection(CCommand* command);
// The calls of RecordObjectSelection for the given places.
void RecordSelectionPlaces(CImageDocument* document, const std::vector<int32_t>& places);
// One history entry of its own: call 80 (index from the base, selected) for an object selected
// or deselected outside a command, or call 82 for the objects not selected made not editable.
void RecordSelectObject(CImageDocument* document, int index, int selected);
void RecordLockUnselected(CImageDocument* document);
// Whether the tool is one of the two whose display follows the objects (34527, 34528), and the
// refresh of the current tool when it is.
void RefreshObjectTool(CImageDocument* document);
