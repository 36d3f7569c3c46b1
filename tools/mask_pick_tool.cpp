/*
 * Runs the pick tools' transform cycle on the document's mask in place of an object. The bounds
 * and hit tests read the record's mask, BeginTransform takes two backups, ApplyPreview changes the
 * live mask, and RestoreOriginals or EndTransform puts the saved mask back or drops the backups.
 * Reshapes need BeginTransform first, since they read its copy.
 */
#include "tools/mask_pick_tool.h"

#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_ids.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/mask_transforms.h"
#include "raster/pixel.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CMaskPickTool, CTransformToolBase)

namespace {

constexpr int MASK_TOOL_MENU = 5;

// Without a mask this gives {0, 0, -1, 0}, whose right edge lies before its left, so RectIsEmpty
// tells callers there is nothing to act on.
RectL MaskBounds(const DocRecord* record) {
  return record && record->mask ? record->maskBounds : RectL{0, 0, -1, 0};
}

}  // namespace

CMaskPickTool::CMaskPickTool() {
  m_maskTarget = 1;
  m_contextMenu = MASK_TOOL_MENU;
  m_needsNoFloating = 1;
}

CMaskPickTool::~CMaskPickTool() { DocFree(&m_backupCopy); }

bool CMaskPickTool::GetTransformBounds(RectL* bounds) {
  *bounds = MaskBounds(Record());
  return !RectIsEmpty(bounds);
}

// Tests the mask's own pixel, so a hole inside the bounds is a miss, unlike in ClassifyPress.
bool CMaskPickTool::HitInside(POINT image) {
  if (!Record() || !Record()->mask) return false;
  ColorRec c = {};
  return ImgGetPixel(&c, Record()->mask, image.x, image.y) && c.comp[0] > 0;
}

bool CMaskPickTool::HasNoBackup() { return !Record() || !Record()->savedMask; }

bool CMaskPickTool::BeginTransform() {
  // A saved mask means a transform is already pending; its first backups are kept, so later steps
  // still go back to the same start.
  if (!HasNoBackup()) return true;
  DocFree(&m_backupCopy);
  DrawContext* ctx = ToolView()->m_ctx;
  m_backupCopy = DocCopyMaskAsRecord(ctx, Record());
  if (!m_backupCopy) return false;
  // Both backups exist or neither does: if the record can't save its mask, the copy made just
  // before goes too.
  if (DocSaveMask(ctx, Record())) return true;
  DocFree(&m_backupCopy);
  return false;
}

bool CMaskPickTool::EndTransform() {
  if (Record()) DocFreeSavedMask(Record());
  DocFree(&m_backupCopy);
  return true;
}

void CMaskPickTool::Redraw(const RectL& before) {
  CImageView* view = DocGetActiveView(Record());
  const RectL after = MaskBounds(Record());
  for (RectL r : {before, after}) {
    if (RectIsEmpty(&r)) continue;
    // The loop works on copies, so the margin of one pixel doesn't reach the caller's rect.
    RectInflate(&r, 1, 1);
    DocRedrawMask(view, Record(), &r, 0);
    ToolView()->InvalidateDocRect(&r, 0);
  }
}

bool CMaskPickTool::RestoreOriginals() {
  if (HasNoBackup()) return false;
  // Read before the restore changes the bounds, or the area the mask leaves would not be redrawn.
  const RectL before = MaskBounds(Record());
  if (!DocRestoreMask(ToolView()->m_ctx, Record())) return false;
  Redraw(before);
  return true;
}

bool CMaskPickTool::ApplyPreview() {
  if (!Record() || !Record()->mask) return false;
  const RectL before = MaskBounds(Record());
  const PickPreview kind = PreviewKind();
  // The reshapes start from the mask as it was before the pending transform.
  if (kind != PICK_PREVIEW_MOVE && !m_backupCopy) return false;
  int done = 0;
  switch (kind) {
    case PICK_PREVIEW_MOVE:
      // A move shifts the mask as it stands, so it needs no backup copy.
      done = DocMoveMask(Record(), m_moveOffset.x, m_moveOffset.y);
      break;
    case PICK_PREVIEW_DISTORT: {
      POINT points[4];
      DistortPoints(points);
      // Source and start bounds come from the backup, so repeated previews don't add up.
      done = DocDistortMask(Record(), points, m_envelope, 0, m_backupCopy->mask, &m_startBounds);
      break;
    }
    case PICK_PREVIEW_TRANSFORM: {
      const DocMaskTransformBlock block = {Record(),   m_totalMatrix, m_target.x,
                                           m_target.y, 0,             m_backupCopy->mask,
                                           m_startBounds};
      done = DocTransformMask(&block);
      break;
    }
    case PICK_PREVIEW_NONE:
      break;
  }
  if (done) Redraw(before);
  return done != 0;
}

bool CMaskPickTool::RunMoveCommand(int) {
  MtxIdentity(&m_totalMatrix);
  return Record() && DocRunMove(Record(), 1, m_moveOffset.x, m_moveOffset.y, m_scrolled) != 0;
}

void CMaskPickTool::OnDeleteKey() { ToolShell().sendFrameCommand(OBJ_ID_EDIT_DELETE); }

int CMaskPickTool::ClassifyPress(ObjectNode** node) {
  // Only a guide hit is taken from the base; its other answers are replaced by the tests below.
  if (CTransformToolBase::ClassifyPress(node) == PICK_GUIDE) return PICK_GUIDE;
  if (const int mode = HandleModeAt(m_pressDevice)) return mode;
  const RectL bounds = MaskBounds(Record());
  if (RectIsEmpty(&bounds)) return PICK_IDLE;
  const RECT d = DeviceRect(bounds);
  const POINT p = m_pressDevice;
  // Right and bottom are exclusive: with left 10 and right 20, a press at 19 is inside and one at
  // 20 is not.
  const bool inside = p.x >= d.left && p.x < d.right && p.y >= d.top && p.y < d.bottom;
  return inside ? PICK_ON_SELECTED : PICK_IDLE;
}
