/*
 * Carries out changes to the record's current path collection and records them for scripts as a
 * list of nodes. Execute drives a run: Do makes the change, a postponed Commit is then recorded
 * from the changed path, and Done refreshes what depends on it. Commands that can be undone call
 * BeginChange inside Do before touching a node, since the undo copies the collection as it stands.
 * Two helpers at the end supply an empty collection where one is needed.
 */
#include "document/commands/path_command.h"

#include <cmath>
#include <new>

#include "automation/dispatch_ids.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "document/commands/path_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/wait_cursor.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"

IMPLEMENT_DYNAMIC(CPathCommand, CCommand)
IMPLEMENT_DYNAMIC(CPathAppendCommand, CPathCommand)
IMPLEMENT_DYNAMIC(CPathCommand7939, CPathCommand)
IMPLEMENT_DYNAMIC(CPathCopyCommand, CPathCommand)

namespace {

constexpr UINT STR_APPEND = 7937, STR_MOVE = 7939;
// The bounds a drag redraws: the nodes with their handles.
constexpr int DRAG_BOUNDS = 2;
constexpr UINT STR_DEFAULT_NAME = 6560;

void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

}  // namespace

CPathCommand::CPathCommand(CImageDocument* doc, UINT textId)
    : CCommand(doc), undoTextId(textId) {
  keepRepeats = 0;
}

CPathCollection* CPathCommand::Paths() const {
  return document && document->record ? document->record->currentPaths : nullptr;
}

void CPathCommand::Commit() {
  // The run commits before Do; what a script must replay is the path after the change.
  if (!m_changed && (runFlags & RUN_COMMIT) && !MacroRecordOnly()) {
    m_commitLater = true;
    return;
  }
  RecordPath();
}

// Works on a joined copy, so the document's own collection stays split into its paths. When there
// is nothing to join, the base commit is skipped too.
void CPathCommand::RecordPath() {
  const CPathCollection* current = Paths();
  if (!current) return;
  CPathCollection joined;
  joined.Copy(*current);
  if (!joined.CombinePaths()) return;
  const CPathPoints* all = joined.paths;
  const int32_t h = document->record->height;
  CRecordingDriver* to = &document->recorder;
  AutoInvoke(to, AUTO_ID_PATH_BEGIN, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, all->count);
  for (int i = 0; i < all->count; ++i) {
    const uint8_t t = all->types[i];
    // Scripts count rows from the bottom: with a height of 100, y 0 is recorded as 99. The type
    // byte is taken apart into a closed flag, a kind and a role, the last two shifted down to
    // small numbers.
    AutoInvoke(to, AUTO_ID_PATH_NODE, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, all->points[i].x, (h - 1) - all->points[i].y,
               (t & NODE_CLOSED) ? 1 : 0, NodeKind(t) >> NODE_KIND_SHIFT, NodeRole(t) >> 6);
  }
  AutoInvoke(to, AUTO_ID_PATH_END, DISPATCH_METHOD, VT_EMPTY, nullptr, "");
  CCommand::Commit();
}

// A change that failed drops its postponed recording, so a script never gets a path the command
// did not make. Done runs either way, and the result of Do goes to it, not to the caller.
int CPathCommand::Execute() {
  WaitCursorBegin();
  const int value = Do();
  m_changed = true;
  if (m_commitLater && value) RecordPath();
  m_commitLater = false;
  Done(value);
  WaitCursorEnd();
  return 0;
}

bool CPathCommand::BeginChange() {
  // Keeping no undo counts as success, so the change goes ahead; false is left for an undo that
  // was wanted and could not be set up.
  if (!ReleaseUndo()) return true;
  undoRecord = MakeUndo();
  if (!undoRecord) return false;
  return PrepareUndo();
}

CUndoRecord* CPathCommand::MakeUndo() {
  return new (std::nothrow) CPathCollectionUndo(document, nullptr, undoTextId);
}

void CPathCommand::Done(int value) {
  if (CPathCollection* current = Paths()) {
    if (current->changed) DocHooksOf().notifyPanels1233();
    const CPathPoints* used = current->FirstUsedPath();
    // insertAt is an index: a path of 5 nodes gives 4. The -1 for no path makes the append command
    // add at the end.
    current->tool.insertAt = used ? used->count - 1 : -1;
  }
  CCommand::Done(value);
}

CPathAppendCommand::CPathAppendCommand(CImageDocument* doc, int32_t px, int32_t py, int32_t a,
                                       int32_t i)
    : CPathCommand(doc, STR_APPEND), x(px), y(py), append(a), index(i) {}

int CPathAppendCommand::Do() {
  if (!BeginChange()) return 0;
  CPathCollection* current = Paths();
  CPathPoints* path = current ? current->FirstUsedPath() : nullptr;
  if (!path) return 0;
  int done = 0;
  // An index moves nodes and adds none: index 3 puts nodes 3 and 2 on the same point, while index
  // 0 moves node 0 alone. An index at or past the count changes nothing.
  if (index >= 0) {
    if (index >= path->count) return 0;
    path->points[index] = GeoPoint{x, y};
    if (index > 0) path->points[index - 1] = GeoPoint{x, y};
    done = 1;
  } else if (append || current->tool.insertAt < 0) {
    done = path->AppendPoint(x, y);
  } else {
    done = path->InsertNodes(current->tool.insertAt, GeoPoint{x, y});
  }
  if (done) current->changed = 1;
  return done;
}

// Goes straight to CCommand, passing over the path base, so insertAt is not reset to the last node
// after an insertion in the middle.
void CPathAppendCommand::Done(int value) { CCommand::Done(value); }

CPathCommand7939::CPathCommand7939(CImageDocument* doc, const PathEditCallbacks* cb, int32_t x,
                                   int32_t y, int32_t e)
    : CPathCommand(doc, STR_MOVE), dx(x), dy(y), elastic(e), callbacks(cb) {}

int CPathCommand7939::Do() {
  CPathCollection* current = Paths();
  if (!current) return 0;
  // Taken before the edit, because Done needs the old place of the nodes to redraw what they leave
  // behind.
  before = current->GetBoundsOpt(DRAG_BOUNDS);
  if (!BeginChange()) return 0;
  current->BeginEdit(elastic);
  current->ApplyEdit(callbacks, dx, dy);
  current->FreeWork();
  // A drag of (0, 0) still succeeds but does not mark the collection as changed.
  if (dx || dy) current->changed = 1;
  return 1;
}

void CPathCommand7939::Done(int value) {
  if (const CPathCollection* current = Paths())
    PathsInvalidate(document, before, current->GetBoundsOpt(DRAG_BOUNDS));
  CCommand::Done(value);
}

CPathCopyCommand::CPathCopyCommand(CImageDocument* doc, CPathPoints* p)
    : CPathCommand(doc, 0), path(p) {}

// Converts the caller's points in place, so it must run just once for a path. Scaling comes before
// the flip: with height 100 and both scales 2, (10, 10) becomes (20, 79).
void CPathCopyCommand::ApplyArguments() {
  if (!path || !document->record) return;
  const int32_t h = document->record->height;
  for (int i = 0; i < path->count; ++i) {
    GeoPoint& p = path->points[i];
    p = GeoPoint{int32_t(std::lround(p.x * document->scaleX)),
                 int32_t(std::lround(h - 1 - p.y * document->scaleY))};
  }
}

// Builds the new collection fully before the old one is removed, so running out of memory leaves
// the current collection in place. BeginChange is not called, hence no undo.
int CPathCopyCommand::Do() {
  DocRecord* record = document->record;
  if (!path || !record || !record->pathCollections) return 0;
  auto* fresh = new (std::nothrow) CPathCollection;
  auto* copy = new (std::nothrow) CPathPoints(0);
  if (!fresh || !copy) {
    delete fresh;
    delete copy;
    NoMemory(__LINE__);
    return 0;
  }
  copy->Copy(*path);
  // A short count is how a copy that ran out of memory shows itself.
  if (copy->count != path->count) {
    delete fresh;
    delete copy;
    NoMemory(__LINE__);
    return 0;
  }
  if (record->currentPaths) CPathCollectionList::Remove(record->pathCollections, record->currentPaths);
  fresh->name = ResLoadString(STR_DEFAULT_NAME);
  fresh->AddPath(copy);
  // The copy holds all subpaths in one path, so the collection is marked as joined before
  // SplitPaths takes it apart.
  fresh->combined = 1;
  fresh->SplitPaths();
  fresh->changed = 1;
  CPathCollectionList::AddHead(record->pathCollections, fresh);
  record->currentPaths = fresh;
  record->currentPathIndex = 0;
  made = fresh;
  return 1;
}

void CPathCopyCommand::Done(int value) {
  if (value && made && DocIsIdle(document->record)) {
    GeoRect bounds = {0, 0, -1, 0};
    made->GetBounds(&bounds);
    // Only the new path's area is redrawn; it is passed for both rectangles.
    PathsInvalidate(document, bounds, bounds);
  }
  if (value) DocHooksOf().notifyPanels1233();
  path = nullptr;  // the caller's, and no longer needed
  CPathCommand::Done(value);
}

// The record must already have its list of collections; this is not checked here, but
// PathsCurrentOrMade does so before calling.
CPathCollection* PathsAddEmpty(DocRecord* record) {
  auto* made = new (std::nothrow) CPathCollection;
  if (!made) {
    NoMemory(__LINE__);
    return nullptr;
  }
  made->name = ResLoadString(STR_DEFAULT_NAME);
  CPathCollectionList::AddHead(record->pathCollections, made);
  record->currentPaths = made;
  record->currentPathIndex = 0;
  return made;
}

CPathCollection* PathsCurrentOrMade(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !record->pathCollections) return nullptr;
  if (record->currentPaths) return record->currentPaths;
  CPathCollection* made = PathsAddEmpty(record);
  // The panels are told only when a collection was really added; returning the existing one
  // changes nothing.
  if (made) DocHooksOf().notifyPanels1233();
  return made;
}
