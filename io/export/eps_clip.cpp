/*
 * Builds the path collection an EPS export clips to, and draws an image through such a collection.
 * ExportMakeClipPath copies one of the record's collections or fits curves to its traced mask,
 * then passes every path through ClosePath; the caller owns the result and deletes it.
 * ExportRenderPathMask turns a collection into an 8-bit mask that sits on the target for one
 * composite only.
 */
#include "io/export/eps_clip.h"

#include <cmath>
#include <new>
#include <string>

#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/mask_outline.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/composite/composite.h"
#include "raster/image.h"

namespace {

constexpr UINT STR_OPTIONS_SECTION = 4155;
constexpr UINT STR_KEY_NAMED_PATHS = 4161;
constexpr UINT STR_KEY_PATHS_INDEX = 4163;
constexpr int FIT_TOLERANCE = 1, FIT_SMOOTHNESS = 5;

// Closes the path's last subpath when its first or last node is open: its start point is added
// after the last node and the two ends joined.
bool ClosePath(CPathPoints* path) {
  if (path->count == 0) return true;
  // The last subpath begins at the nearest move going back, or at node 0 when none is met.
  int start = path->count - 1;
  while (start > 0 && NodeRole(path->types[start]) != NODE_MOVE) --start;
  if ((path->types[start] & NODE_CLOSED) && (path->types[path->count - 1] & NODE_CLOSED)) return true;
  // The insertion lengthens the path, so count - 1 in the join means the added node: with nodes 0
  // to 4 and start 0, node 5 gets node 0's point and is joined to it.
  if (!path->InsertNodes(path->count - 1, path->points[start])) return false;
  int joined = 0, reversedI = 0, reversedJ = 0;
  path->JoinAtPoints(start, path->count - 1, &joined, &reversedI, &reversedJ);
  return true;
}

}  // namespace

CPathCollection* ExportMakeClipPath(DocRecord* record) {
  const std::string section = ResLoadString(STR_OPTIONS_SECTION);
  auto* clip = new (std::nothrow) CPathCollection;
  if (clip == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  if (IniGetInt(section.c_str(), ResLoadString(STR_KEY_NAMED_PATHS), 0)) {
    const int index = IniGetInt(section.c_str(), ResLoadString(STR_KEY_PATHS_INDEX), 0);
    const CPathCollection* named =
        record->pathCollections ? CPathCollectionList::GetAt(record->pathCollections, index) : nullptr;
    if (named == nullptr) {
      delete clip;
      return nullptr;
    }
    // ClosePath adds nodes, so it must work on a copy and leave the record's own paths alone.
    clip->Copy(*named);
  } else {
    // The trace takes one more share of the phases the span stands for.
    const double span = DocGetProgressSpan(record);
    // A span of 100 gives 1 + 1 = 2 phases and a new span of 50; a span of 50 gives 3 phases and,
    // by whole division, 33.
    const long phases = span > 0 ? std::lround(100 / span) + 1 : 2;
    DocSetProgressSpan(record, double(100 / phases));
    PolyList* outline = DocTraceMaskOutline(record, nullptr, 0);
    if (outline == nullptr) {
      delete clip;
      return nullptr;
    }
    clip->SetFromOutline(outline, FIT_TOLERANCE, FIT_SMOOTHNESS);
    PolyListFree(&outline);
  }
  for (CPathPoints* path = clip->paths; path; path = path->next)
    if (!ClosePath(path)) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      delete clip;
      return nullptr;
    }
  return clip;
}

int ExportRenderPathMask(ImageHeader* source, ImageHeader* target, CPathCollection* paths) {
  GeoRect bounds{};
  paths->GetBounds(&bounds);
  ImageHeader* mask = ImgCreate(IMG_MASK8, target->width, target->height, target->resolutionX,
                                target->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (mask == nullptr) return ReportNoMemoryAt(__FILE__, __LINE__), 0;
  // The collection draws itself from its bounds' corner.
  int ok = paths->RenderToImage(nullptr, mask);
  ImageHeader* previous = nullptr;
  RectL previousRect{};
  // The target's own mask and its rectangle are kept aside here, to be put back after the
  // composite.
  ImgSetMask(&previous, &previousRect, target, mask, nullptr);
  ok = ok && ImgComposite(nullptr, target, 0, 0, target->width, target->height, nullptr, source, bounds.left,
                          bounds.bottom, target->width, target->height, nullptr, 0);
  ImageHeader* ours = nullptr;
  RectL ourRect{};
  // Runs after a failure too: the target must let go of the mask before it is freed.
  ImgSetMask(&ours, &ourRect, target, previous, previous ? &previousRect : nullptr);
  ImgFree(mask);
  return ok ? 1 : 0;
}
