/*
 * Runs the node tool's edits on the document's current path collection as undoable commands. Do
 * measures the old bounds and begins the change through BeginEdit, then hands the collection to
 * the derived command's Apply; Done redraws the old and new area, except for the delete command,
 * and ends in the base. The add and delete commands also work on a single hit or drawn segment and
 * keep the tool's insertion index in step with the node count.
 */
#include "document/commands/path_node_commands.h"

#include "document/commands/path_undo.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/paths/path_collection.h"
#include "geometry/paths/path_points.h"

IMPLEMENT_DYNAMIC(CPathNodeCommand, CPathCommand)
IMPLEMENT_DYNAMIC(CPathAddNodeCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathDeleteNodeCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathJoinCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathBreakCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathRefitCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathToLineCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathToCurveCommand, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathNodeKind0Command, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathNodeKind1Command, CPathNodeCommand)
IMPLEMENT_DYNAMIC(CPathNodeKind2Command, CPathNodeCommand)

namespace {

constexpr UINT STR_EDIT_NODES = 7938;
// The tolerance the node tool reduces with.
constexpr float REFIT_TOLERANCE = 4.0f;

}  // namespace

// The callbacks pointer is kept as it is, so what it points to must outlive the command.
CPathNodeCommand::CPathNodeCommand(CImageDocument* doc, const PathEditCallbacks* cb)
    : CPathCommand(doc, STR_EDIT_NODES), callbacks(cb) {}

bool CPathNodeCommand::BeginEdit() {
  // Measured before anything changes, because Apply edits the collection in place. Without a
  // collection, before stays an empty rect and adds nothing to the redraw.
  if (const CPathCollection* paths = Paths()) before = paths->GetBoundsOpt(boundsOption);
  return BeginChange();
}

// Only a refused BeginEdit gives 0. A missing collection, or an Apply that found nothing to do,
// still counts as done.
int CPathNodeCommand::Do() {
  if (!BeginEdit()) return 0;
  if (CPathCollection* paths = Paths()) Apply(paths);
  return 1;
}

void CPathNodeCommand::Done(int value) {
  if (const CPathCollection* paths = Paths())
    PathsInvalidate(document, before, paths->GetBoundsOpt(boundsOption));
  CPathCommand::Done(value);
}

void CPathAddNodeCommand::Apply(CPathCollection* paths) {
  CPathPoints* marked = paths->FirstMarkedPath();
  // A hit segment decides the case alone: when AddNodeAt fails, the method returns and does not
  // fall back on AddNodes.
  if (marked && marked->hitSegment >= 0) {
    if (marked->AddNodeAt(callbacks, marked->hitSegment, marked->hitParam) >= 0) {
      // The insertion index becomes that of the path's last node, so 4 for a path that now has 5
      // nodes.
      paths->tool.insertAt = marked->count - 1;
      paths->changed = 1;
    }
    return;
  }
  paths->AddNodes(callbacks);
}

void CPathDeleteNodeCommand::Apply(CPathCollection* paths) {
  // The curve being drawn goes first. Both calls get the address of the tool's segment, so they
  // can update it.
  if (CPathPoints* used = paths->FirstUsedPath(); used && paths->tool.segment >= 0) {
    if (callbacks) {
      used->RemoveCurve(callbacks, &paths->tool.segment);
    } else {
      used->DeleteCurveAt(&paths->tool.segment);
    }
  }
  paths->DeleteNodes(callbacks);
  // Looked up again, since DeleteNodes can remove paths and the earlier pointer may no longer be
  // valid. With no used path left, the index is -1.
  const CPathPoints* used = paths->FirstUsedPath();
  paths->tool.insertAt = used ? used->count - 1 : -1;
}

// Goes past CPathNodeCommand::Done straight to its base, so the bounds kept in before are not used
// here.
void CPathDeleteNodeCommand::Done(int value) { CPathCommand::Done(value); }

void CPathJoinCommand::Apply(CPathCollection* paths) { paths->JoinNodes(callbacks); }
void CPathBreakCommand::Apply(CPathCollection* paths) { paths->BreakAtNodes(callbacks); }
void CPathRefitCommand::Apply(CPathCollection* paths) {
  paths->ReduceNodes(callbacks, REFIT_TOLERANCE);
}
void CPathToLineCommand::Apply(CPathCollection* paths) { paths->NodesToLines(callbacks); }
void CPathToCurveCommand::Apply(CPathCollection* paths) { paths->NodesToCurves(callbacks); }
void CPathNodeKind0Command::Apply(CPathCollection* paths) { paths->SetNodesKind0(callbacks); }
void CPathNodeKind1Command::Apply(CPathCollection* paths) { paths->SetNodesKind1(callbacks); }
void CPathNodeKind2Command::Apply(CPathCollection* paths) { paths->SetNodesKind2(callbacks); }
