/*
 * Builds a new document record holding an image list made from a document's selected objects. The
 * caller takes the group boxes, turns them into a layout of equal cells, and passes that layout
 * back with the same record to have the cells rendered, turned if asked, and pasted into the
 * list's image and mask. The groups are collected afresh in both record calls, so the selection
 * must not change between them. Rendering briefly clears the selected flag of other objects.
 */
#include "tools/settings/pages/image_list_make.h"

#include <algorithm>
#include <cmath>

#include "color/color_rec.h"
#include "document/doc_hooks.h"
#include "document/doc_list_grid.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/render.h"
#include "foundation/report.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/row_access.h"
#include "raster/transforms/rotate.h"

namespace {

constexpr int ERROR_NO_MEMORY = 1000;
constexpr double SIDE_FACTOR = 2.0;  // twice the corner's distance to the centre: the diagonal

// The selected groups, each its lowest and highest node, bottom first.
struct Group {
  ObjectNode* first;
  ObjectNode* last;
};

// Walks the chain from the node after `objects`, whose own bitmap serves as the base image. A
// selected node joins the last group only if it directly follows that group's last node and has
// the same groupId; an unselected node in between starts a new group, even for equal ids.
std::vector<Group> SelectedGroups(const DocRecord* record) {
  std::vector<Group> groups;
  if (!record || !record->objects) return groups;
  for (ObjectNode* node = record->objects->next; node; node = node->next) {
    if (!node->selected) continue;
    if (!groups.empty() && groups.back().last == node->prev &&
        groups.back().last->groupId == node->groupId)
      groups.back().last = node;
    else
      groups.push_back({node, node});
  }
  return groups;
}

// Starts from the first node's rectangle and stops at the node whose prev is the group's last, so
// a group of one node skips the loop.
RectL BoxOf(const Group& group) {
  RectL box = group.first->rect;
  for (ObjectNode* node = group.first->next; node && node->prev != group.last; node = node->next)
    RectUnion(&box, &box, &node->rect);
  return box;
}

// Renders only the group: the other selected objects are left out for the while.
struct RenderedGroup {
  ImageHeader* image = nullptr;
  ImageHeader* mask = nullptr;
  ~RenderedGroup() {
    ImgFree(image);
    ImgFree(mask);
  }
};

bool RenderGroup(DocRecord* record, const Group& group, const ImageHeader* like,
                 RenderedGroup* out) {
  const RectL box = BoxOf(group);
  out->image = ImgCreateLike(like, RectWidth(box), RectHeight(box));
  out->mask = ImageNewFilled(IMG_MASK8, RectWidth(box), RectHeight(box), 0);
  // Leaves before any selected flag has been changed, so there is nothing to restore.
  if (!out->image || !out->mask) return false;
  std::vector<ObjectNode*> others;
  bool inGroup = false;
  for (ObjectNode* node = record->objects->next; node; node = node->next) {
    inGroup |= node == group.first;
    if (node->selected && !inGroup) {
      node->selected = 0;
      others.push_back(node);
    }
    // Tested after the deselecting step, so the group's last node still counts as inside.
    if (node == group.last) inGroup = false;
  }
  const int ok = DocRenderObjectsEx(out->image, out->mask, 0, 0, record, &box,
                                    DOC_RENDER_SELECTED, DOC_BACK_PAPER);
  // Done whether or not the render worked, or a failure would cost the user part of the selection.
  for (ObjectNode* node : others) node->selected = 1;
  return ok != 0;
}

// A turned copy takes the place of the rendered group; the corners it uncovers are paper.
bool Turn(DrawContext* ctx, RenderedGroup* group, int angle, const ColorRec& paper) {
  if (angle == 0) return true;
  ImageHeader* image = ImgRotateFill(ctx, group->image, angle, 0, &paper);
  ImageHeader* mask = ImgRotate(ctx, group->mask, angle, 0);
  // Both turned copies must exist before either original goes, so that image and mask stay a pair
  // at the same angle.
  if (!image || !mask) {
    ImgFree(image);
    ImgFree(mask);
    return false;
  }
  ImgFree(group->image);
  ImgFree(group->mask);
  group->image = image;
  group->mask = mask;
  return true;
}

// The drawn group centred in the cell whose lower-left corner is (x, y); a drawing larger
// than the cell gives up its edges.
bool Place(DrawContext* ctx, ImageHeader* dst, ImageHeader* drawn, int x, int y,
           const ImageListLayout& layout) {
  const int w = std::min(drawn->width, layout.cellWidth);
  const int h = std::min(drawn->height, layout.cellHeight);
  // On each axis at least one of the two offsets is zero. In a cell 50 wide, a drawing 60 wide
  // loses 5 on each side (sx 5), and one 30 wide starts 10 in (sx 0, dx x + 10).
  const int sx = (drawn->width - w) / 2, sy = (drawn->height - h) / 2;
  const int dx = x + (layout.cellWidth - w) / 2, dy = y + (layout.cellHeight - h) / 2;
  return ImgComposite(ctx, dst, dx, dy, w, h, nullptr, drawn, sx, sy, w, h, nullptr,
                      COMP_PLAIN) != 0;
}

}  // namespace

ImageListLayout ImageListLayoutOf(const std::vector<RectL>& groupBoxes, int turns) {
  ImageListLayout layout = {};
  for (const RectL& box : groupBoxes) {
    layout.cellWidth = std::max(layout.cellWidth, RectWidth(box));
    layout.cellHeight = std::max(layout.cellHeight, RectHeight(box));
  }
  layout.cells = int(groupBoxes.size());
  // Turns count only for a single group. A 30 x 40 box with 8 turns gives a square cell of side
  // 50, angles from 270 in steps of 45, and one row of 8. Steps are whole degrees, so 7 turns go
  // by 51.
  if (turns > 0 && groupBoxes.size() == 1) {
    const double half = std::hypot(layout.cellWidth, layout.cellHeight) / 2;
    layout.cellWidth = layout.cellHeight = int(std::lround(half * SIDE_FACTOR));
    layout.turned = true;
    layout.cells = turns;
    layout.firstAngle = turns > 2 ? 270 : 0;
    layout.angleStep = int(std::lround(360.0 / turns)) % 360;
  }
  layout.columns = std::min(layout.cells, LIST_COLUMNS_MAX);
  // Rounds up: 10 cells in 8 columns need 2 rows. No boxes give 0 columns, and the test avoids
  // dividing by it.
  layout.rows = layout.columns ? (layout.cells + layout.columns - 1) / layout.columns : 0;
  return layout;
}

int ImageListAngle(const ImageListLayout& layout, int cell) {
  if (!layout.turned) return 0;
  // For 8 turns, cell 3 is 270 + 135 = 405, which wraps to 45.
  return int((int64_t(layout.firstAngle) + int64_t(cell) * layout.angleStep) % 360);
}

std::vector<RectL> ImageListGroupBoxes(const DocRecord* record) {
  std::vector<RectL> boxes;
  for (const Group& group : SelectedGroups(record)) boxes.push_back(BoxOf(group));
  return boxes;
}

DocRecord* ImageListFromGroups(DocRecord* source, const ImageListLayout& layout) {
  const std::vector<Group> groups = SelectedGroups(source);
  const ImageHeader* base = source ? NodeGetBitmap(source, source->objects) : nullptr;
  // These cases return null without a report; the failures further down report code 1000.
  if (groups.empty() || !base || layout.cells < 1 || layout.columns < 1) return nullptr;
  ColorRec paper = ClrPlain(CLR_BW, 255, 0, 0, 0);
  DocHooksOf().getCurrentColor(0, &paper);

  // The list's image over the paper colour, a new document with the grid and a cleared mask.
  DrawContext* ctx = CtxCreate();
  ImageHeader* image = ImgCreateLike(base, layout.columns * layout.cellWidth,
                                     layout.rows * layout.cellHeight);
  bool ok = ctx && image &&
            ImgPaintBox(ctx, image, 0, 0, image->width, image->height, &paper);
  DocRecord* list = ok ? DocFromBitmap(image) : nullptr;
  if (!ok) ImgFree(image);
  ImageHeader* mask = list ? DocGetMask(list, 1, 0) : nullptr;
  ok = mask != nullptr;
  if (ok)
    DocSetListGrid(list, {layout.rows, layout.columns, layout.cells,
                          layout.turned ? LIST_KIND_TURNED : LIST_KIND_PLAIN});

  // Each cell, row by row from the top and left to right, takes the next group or copy; the
  // source document's progress runs from 0 to 100 for each.
  for (int cell = 0; ok && cell < layout.cells; ++cell) {
    RenderedGroup drawn;
    const Group& group = groups[layout.turned ? 0 : size_t(cell) % groups.size()];
    DocProgressCallback(0, source);
    ok = RenderGroup(source, group, base, &drawn) &&
         Turn(ctx, &drawn, ImageListAngle(layout, cell), paper);
    DocProgressCallback(50, source);
    const int x = (cell % layout.columns) * layout.cellWidth;
    // y grows upwards while cells are counted from the top: with 10 cells in 2 rows of 8, cell 0
    // lies at y = cellHeight and cell 9 at x = cellWidth, y = 0.
    const int y = (layout.rows - 1 - cell / layout.columns) * layout.cellHeight;
    ok = ok && Place(ctx, NodeGetBitmap(list, list->objects), drawn.image, x, y, layout) &&
         Place(ctx, mask, drawn.mask, x, y, layout);
    DocProgressCallback(100, source);
  }
  if (ctx) CtxFree(ctx);
  if (ok) return list;
  DocFree(&list);
  ReportError(ERROR_NO_MEMORY, __FILE__, __LINE__, nullptr, 0);
  return nullptr;
}
