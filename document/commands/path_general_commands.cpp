/*
 * Traces the mask into the current paths, swaps the current collection for an empty one, or fills
 * the paths into the mask. Prepare opens the undoable change and measures the area the paths
 * cover, Do edits the document's record, and Done repaints from the bounds Prepare measured before
 * handing over to the base class. Those bounds have to be taken before Do, which may replace the
 * collection they describe. Commit sends the parameters to the document's recorder as a call that
 * a script can play back.
 */
#include "document/commands/path_general_commands.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "automation/automation_server.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/mask_command.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_undo.h"
#include "document/commands/path_undo.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/mask_edit.h"
#include "document/mask_outline.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "geometry/paths/path_points.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"

IMPLEMENT_DYNAMIC(CPathCommand293, CPathCommand)
IMPLEMENT_DYNAMIC(CPathCommand289, CPathCommand)
IMPLEMENT_DYNAMIC(CPathRenderCommand, CPathCommand)

namespace {

constexpr UINT STR_TO_MASK = 7940, STR_FROM_MASK = 7941, STR_DELETE = 7942;
constexpr UINT STR_DELETE_FILE = 1344, STR_CAPTION_QUESTION = 1301, STR_DEFAULT_NAME = 6560;
constexpr int32_t FIT_MIN = 1, FIT_MAX = 10;
constexpr uint32_t COMP_MASK_SHAPE = 0x80000;
constexpr int AA_MARGIN = 2;
constexpr int DIALOG_NUMBERS = 0, DIALOG_CHECK = 1;

// The caller passes its own __LINE__, since one taken here would name this line for every failure.
void NoMemory(int line) { ReportError(1000, __FILE__, line, nullptr, 0); }

// Without a collection the starting value comes back, the same one the commands' bounds fields
// hold before Prepare.
GeoRect BoundsOf(const CPathCollection* c) {
  GeoRect r = {0, 0, -1, 0};
  if (c) c->GetBounds(&r);
  return r;
}

// VTS_I4 describes the single integer that follows; a second argument needs a second VTS_I4, as in
// CPathCommand293::Commit.
void RecordInts(CImageDocument* doc, DISPID id, int32_t a) {
  AutoInvoke(&doc->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, a);
}

}  // namespace

// Paths from the mask.

CPathCommand293::CPathCommand293(CImageDocument* doc, int32_t a, int32_t b)
    : CPathCommand(doc, STR_FROM_MASK), first(a), second(b) {}

// Covers a command destroyed before Done has released the outline.
CPathCommand293::~CPathCommand293() { PolyListFree(&outline); }

CUndoRecord* CPathCommand293::MakeUndo() {
  return new (std::nothrow) CPathFromMaskUndo(document, nullptr, undoTextId);
}

bool CPathCommand293::AskParameters() {
  // The check box form uses this value; here it only fills the parameter and is dropped.
  int32_t flag = 0;
  return DocHooksOf().runPathParamsDialog(DIALOG_NUMBERS, &first, &second, &flag) != 0;
}

bool CPathCommand293::Prepare() {
  DocRecord* record = document->record;
  if (!record || !record->mask || !record->currentPaths) return false;
  // Comes after the guards, so that no change is opened when there is nothing to trace or to
  // replace.
  if (!BeginChange()) return false;
  before = BoundsOf(record->currentPaths);
  return true;
}

int CPathCommand293::Do() {
  // PathFromMask refuses the same range for scripts; this test also covers values set by the
  // dialog or by a direct caller. With first 1 and second 11, 0 is returned before anything is
  // traced.
  if (first < FIT_MIN || first > FIT_MAX || second < FIT_MIN || second > FIT_MAX) return 0;
  DocRecord* record = document->record;
  CPathCollection* paths = record->currentPaths;
  if (!paths) return 0;
  // The paths go only once the outline is there, so a failed trace loses nothing.
  outline = DocTraceMaskOutline(record, nullptr, 0);
  if (!outline) return 0;
  paths->RemoveAll();
  return paths->SetFromOutline(outline, first, second);
}

void CPathCommand293::Done(int value) {
  // Old and new bounds are both passed, because the traced paths may cover a different area from
  // the ones they replace.
  if (value) PathsInvalidate(document, before, BoundsOf(Paths()));
  // Runs whatever the result, since the outline is still held when SetFromOutline fails.
  PolyListFree(&outline);
  CPathCommand::Done(value);
}

void CPathCommand293::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_PATH_FROM_MASK, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, first, second);
  CCommand::Commit();
}

// Deleting the current path.

CPathCommand289::CPathCommand289(CImageDocument* doc, int32_t flag)
    : CPathCommand(doc, STR_DELETE), deleteFile(flag) {}

CUndoRecord* CPathCommand289::MakeUndo() {
  return new (std::nothrow) CPathDeleteUndo(document, nullptr, undoTextId);
}

// Do does not repeat the node test: run directly, it replaces an empty collection as well.
bool CPathCommand289::CanRun(CImageDocument* doc) {
  if (!CanEditDocument(doc) || !doc->record) return false;
  const CPathCollection* paths = doc->record->currentPaths;
  return paths && paths->paths && paths->paths->count > 0;
}

bool CPathCommand289::AskParameters() {
  const CPathCollection* paths = Paths();
  // With no file there is nothing to ask. confirmed stays false, and Do tests hasFile again before
  // it touches the disk.
  if (!paths || !paths->hasFile) return true;
  CString question;
  question.Format(ResLoadString(STR_DELETE_FILE), paths->name.GetString());
  const int answer = ReportMessageBox(0, question, ResLoadString(STR_CAPTION_QUESTION),
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
  if (answer == IDCANCEL) return false;
  deleteFile = answer == IDYES;
  // Set for yes and for no, so that Do does not put the same question twice.
  confirmed = true;
  return true;
}

bool CPathCommand289::Prepare() {
  if (!Paths()) return false;
  before = BoundsOf(Paths());
  return BeginChange();
}

int CPathCommand289::Do() {
  DocRecord* record = document->record;
  CPathCollection* paths = record ? record->currentPaths : nullptr;
  if (!paths || !record->pathCollections) return 0;
  // Allocated before anything is removed, so that running out of memory leaves the file, the list
  // and the current collection as they were.
  auto* fresh = new (std::nothrow) CPathCollection;
  if (!fresh) {
    NoMemory(__LINE__);
    return 0;
  }
  // A file is never deleted on a flag alone: a played flag is asked about first, and where
  // nobody may be asked (a batch run) the file stays.
  const AutoServerHooks& server = AutoServerHooksOf();
  // A server without a mayAsk hook counts as one where the user may be asked.
  const bool mayAsk = !server.mayAsk || server.mayAsk();
  // For a played flag of 1, AskParameters itself writes the answer into deleteFile, so no gives 0.
  // Cancel also gives 0 here: the file stays, but the collection still leaves the list.
  if (deleteFile && paths->hasFile && !confirmed && !(mayAsk && AskParameters())) deleteFile = 0;
  std::error_code error;
  // The error_code overloads report failure without throwing, so a file that cannot be removed
  // does not stop the command.
  if (deleteFile && paths->hasFile && std::filesystem::is_regular_file(paths->name.GetString(), error))
    std::filesystem::remove(paths->name.GetString(), error);
  // Follows the file step, which needs the collection's name; nothing below reads paths again.
  CPathCollectionList::Remove(record->pathCollections, paths);
  fresh->name = ResLoadString(STR_DEFAULT_NAME);
  CPathCollectionList::AddHead(record->pathCollections, fresh);
  record->currentPaths = fresh;
  // Matches the head position that fresh has just taken.
  record->currentPathIndex = 0;
  return 1;
}

void CPathCommand289::Done(int value) {
  if (value) {
    DocHooksOf().notifyPanels1233();
    // The new collection is empty, so the old area serves as both rectangles.
    if (DocIsIdle(document->record)) PathsInvalidate(document, before, before);
  }
  CPathCommand::Done(value);
}

void CPathCommand289::Commit() {
  // After the question deleteFile holds the user's answer, not the constructor's flag. Playing
  // back a 1 asks again where asking is possible, because confirmed starts false in a new command.
  RecordInts(document, AUTO_ID_PATH_DELETE, deleteFile);
  CCommand::Commit();
}

// Paths into the mask.

CPathRenderCommand::CPathRenderCommand(CImageDocument* doc, int32_t aa)
    : CPathCommand(doc, STR_TO_MASK), antiAlias(aa) {}

CPathRenderCommand::~CPathRenderCommand() { CtxFree(ctx); }

CUndoRecord* CPathRenderCommand::MakeUndo() {
  // The mask's undo record is used because this command changes the mask and leaves the paths
  // alone.
  return new (std::nothrow) CMaskUndo(document, nullptr, undoTextId);
}

bool CPathRenderCommand::AskParameters() {
  // Placeholders for the numbers form; only antiAlias is read after the dialog.
  int32_t first = FIT_MIN, second = FIT_MIN;
  return DocHooksOf().runPathParamsDialog(DIALOG_CHECK, &first, &second, &antiAlias) != 0;
}

bool CPathRenderCommand::Prepare() {
  DocRecord* record = document->record;
  if (!record || !record->currentPaths) return false;
  // The mask is kept before the mask mode readies it, so that the undo gives it back whole (or
  // takes away a mask the command made).
  if (!BeginChange()) return false;
  ColorRec colour{};
  int merge = 0;
  // Supplies the colour and the merge mode for the fill, and the rectangle that Done later passes
  // to the view as the mask's earlier extent.
  if (!DocPrepareMaskRect(record, &colour, &merge, &maskBefore)) return false;
  combineOp = merge;
  ctx = CtxCreate();
  if (!ctx) {
    NoMemory(__LINE__);
    return false;
  }
  CtxSetForeColor(nullptr, ctx, &colour);
  // All colour slots get the one colour, which makes the fill uniform; steps and fillRule are
  // passed back in with the values they already have.
  ImgFillSet(ctx->fill, FILL_UNIFORM, ctx->fill->steps, 1, &colour, nullptr, &colour, &colour, 0,
             0, 0, 0, nullptr, nullptr, ctx->fill->fillRule);
  bounds = BoundsOf(record->currentPaths);
  return true;
}

int CPathRenderCommand::Do() {
  DocRecord* record = document->record;
  CPathCollection* paths = record->currentPaths;
  ImageHeader* mask = record->mask;
  if (!paths || !mask || !ctx) return 0;
  // Paths that cover no area count as done: the mask is left alone and no image of zero or
  // negative size is requested.
  if (bounds.right < bounds.left || bounds.top < bounds.bottom) return 1;
  // Both edges are inclusive and y grows upwards. Left 10 and right 19 give w = 10; top and bottom
  // both 5 give h = 1.
  const int32_t w = bounds.right - bounds.left + 1, h = bounds.top - bounds.bottom + 1;
  // Antialiasing gets a border around the shape. A 10 by 1 area is rendered in a 14 by 5 image,
  // and the composite reads 10 by 1 from (2, 2), so the border itself never reaches the mask.
  const int32_t margin = antiAlias ? AA_MARGIN : 0;
  const int32_t quality = ctx->qualityMode;
  if (antiAlias) ctx->qualityMode = 2;
  ImageHeader* image = ImgCreate(mask->type, w + 2 * margin, h + 2 * margin, mask->resolutionX,
                                 mask->resolutionY, 2, nullptr, nullptr);
  int done = 0;
  if (image) {
    // The mask is touched only when the rendering succeeded.
    done = paths->RenderToImage(ctx, image) &&
           ImgCompositeOp(ctx, mask, bounds.left, bounds.bottom, w, h, image, margin, margin, w, h,
                          uint32_t(combineOp) | COMP_MASK_SHAPE);
    ImgFree(image);
  } else {
    NoMemory(__LINE__);
  }
  // Restored on success and failure alike; the earlier returns happen before the mode is changed.
  ctx->qualityMode = quality;
  return done;
}

void CPathRenderCommand::Done(int value) {
  DocRecord* record = document->record;
  if (value && record) {
    DocHooksOf().notifyPanels1233();
    DocSetModified(record, 1);
    const RectL drawn = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    // An active view is given the filled area and the earlier rectangle; without one the mask is
    // redrawn through the record and the change is announced separately.
    if (CImageView* view = DocGetActiveView(record)) {
      ViewMaskChanged(view, &drawn, &maskBefore);
    } else {
      DocRedrawMaskAnew(nullptr, record, 1);
      MaskTellChanged(record);
    }
  }
  CtxFree(ctx);
  // Cleared so that the destructor does not free the same context again.
  ctx = nullptr;
  CPathCommand::Done(value);
}

void CPathRenderCommand::Commit() {
  RecordInts(document, AUTO_ID_PATH_TO_MASK, antiAlias);
  CCommand::Commit();
}
