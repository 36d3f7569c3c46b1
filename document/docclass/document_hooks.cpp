// The record hooks the document answers.
#include <new>

#include "document/commands/background_job.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/pending_paste.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "document/markers.h"

namespace {

void SetModified(CImageDocument* doc, int flag) { doc->SetModifiedFlag(flag); }
void SetPanelsStale(CImageDocument* doc, int value) { doc->panelsStale = value; }
double GetProgressBase(CImageDocument* doc) { return doc->progressBase; }
void SetProgressBase(CImageDocument* doc, double percent) { doc->progressBase = percent; }
double GetProgressSpan(CImageDocument* doc) { return doc->progressSpan; }
void SetProgressSpan(CImageDocument* doc, double percent) { doc->progressSpan = percent; }
void SetProgressMode(CImageDocument* doc, int mode) { doc->SetProgressMode(mode); }
int IsBusy(CImageDocument* doc) { return doc->IsBusy(); }
// Null when the calling thread has no job in this document's block; Report then turns to the
// status bar and DocIsIdle answers 1.
CBackgroundJob* FindJob(CImageDocument* doc) { return ProgressFindThread(doc->jobBlock); }
// This flag, not the mere existence of a job, makes DocIsIdle answer 0.
int JobInWorker(CBackgroundJob* job) { return job->threaded; }
int JobReport(CBackgroundJob* job, int percent, int flag) {
  return ProgressReport(job, percent, WPARAM(flag));
}
int JobCancelled(CBackgroundJob* job) { return JobCancelRequested(job); }
int ObjectModeFlags(CImageDocument* doc) { return doc->objectModeFlags; }
void SetObjectModeFlags(CImageDocument* doc, int flags) { doc->objectModeFlags = flags; }
// The origin is stored as given, without conversion to the units that come with it.
void SetRulerOriginUnits(CImageDocument* doc, double x, double y, int unitX, int unitY) {
  doc->origin[0] = x;
  doc->origin[1] = y;
  doc->SetUnitX(unitX);
  doc->SetUnitY(unitY);
}
void GetLayout(CImageDocument* doc, double origin[2], int units[2]) {
  origin[0] = doc->origin[0];
  origin[1] = doc->origin[1];
  units[0] = doc->GetUnitX();
  units[1] = doc->GetUnitY();
}
CMarkerList* Markers(CImageDocument* doc) { return doc->markers; }
// The lines of the guides that go and of those that come are redrawn.
void SetMarkers(CImageDocument* doc, CMarkerList* list) {
  // The document owns its list. The new one must be a different object, since the old one is
  // deleted before the pointer changes.
  delete doc->markers;
  doc->markers = list;
  doc->InvalidateViews(nullptr, 0);
}
// Returns the number before counting up: a counter at 3 gives 3 and then stands at 4. Numbers are
// not handed back.
int TakeObjectNumber(CImageDocument* doc) { return doc->objectNameCounter++; }
int InvalidateViews(CImageDocument* doc, const RectL* rect, int erase) {
  return doc->InvalidateViews(rect, erase);
}
int FreeUndoData(CImageDocument* doc) {
  doc->ClearUndo(1);
  return 1;
}
int DropPendingPaste(CImageDocument* doc, RectL* rect) {
  // Without a pending paste the caller's rect is left untouched.
  if (!doc->pendingPaste) return 0;
  // Copied by value because the rect is still needed for the redraw after PendingPasteFree. A
  // paste without a node gives an empty rect, its right edge at -1.
  const RectL dropped = doc->pendingPaste->node ? doc->pendingPaste->node->rect : RectL{0, 0, -1, 0};
  if (rect) *rect = dropped;
  PendingPasteFree(&doc->pendingPaste);
  // Redrawing is window work, so on a worker thread the paste is dropped without it.
  if (DocIsIdle(doc->record)) {
    DocRedrawPendingPaste(doc);
    doc->InvalidateViews(&dropped, 0);
  }
  return 1;
}

// Points into the document itself: valid only as long as the document lives, and to be emptied
// with DocTileLoadFree, never deleted.
DocTileLoad* TileLoad(CImageDocument* doc) { return &doc->tileLoad; }

// Not undoable: the run is not committed, and the command goes when it succeeded.
int DeleteObject(CImageDocument* doc, ObjectNode* node) {
  auto* command = new (std::nothrow) CDeleteObjectsCommand(doc, node);
  // Only a failed allocation answers 0; the result of Run does not reach the caller.
  if (!command) return 0;
  if (!command->Run(0)) delete command;
  return 1;
}

}  // namespace

void DocClassFillHooks(DocHooks* hooks) {
  hooks->setModified = SetModified;
  hooks->setPanelsStale = SetPanelsStale;
  hooks->getProgressBase = GetProgressBase;
  hooks->setProgressBase = SetProgressBase;
  hooks->getProgressSpan = GetProgressSpan;
  hooks->setProgressSpan = SetProgressSpan;
  hooks->setProgressMode = SetProgressMode;
  hooks->isBusy = IsBusy;
  hooks->findJob = FindJob;
  hooks->jobInWorker = JobInWorker;
  hooks->jobReport = JobReport;
  hooks->jobCancelled = JobCancelled;
  hooks->objectModeFlags = ObjectModeFlags;
  hooks->setObjectModeFlags = SetObjectModeFlags;
  hooks->setRulerOriginUnits = SetRulerOriginUnits;
  hooks->getLayout = GetLayout;
  hooks->markers = Markers;
  hooks->setMarkers = SetMarkers;
  hooks->takeObjectNumber = TakeObjectNumber;
  hooks->invalidateViews = InvalidateViews;
  hooks->freeUndoData = FreeUndoData;
  hooks->deleteObject = DeleteObject;
  hooks->dropPendingPaste = DropPendingPaste;
  hooks->tileLoad = TileLoad;
}
