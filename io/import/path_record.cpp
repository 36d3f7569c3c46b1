/*
 * Turns a block of points and node types into a path collection and makes it the record's current
 * one. The block is checked first, then everything new is built, and only then is the record
 * changed, so both early returns leave its old collections in place.
 */
#include "io/import/path_record.h"

#include <new>
#include <vector>

#include "document/doc_record.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "framework/core/list.h"
#include "geometry/paths/path_points.h"
#include "platform/base/bytes.h"

namespace {

constexpr UINT STR_CLIP_NAME = 6560;
constexpr int32_t PATH_DISPLAY_PLAIN = 350;  // the display option that shows the clipping path

}  // namespace

int ImportApplyPathRecord(DocRecord* record, const void* block) {
  if (block == nullptr) return 1;
  const auto* bytes = static_cast<const uint8_t*>(block);
  const uint32_t size = LeGetU32(bytes), n = LeGetU32(bytes + 4);
  // The head size is tested first so that the unsigned subtraction cannot wrap. A size of 35
  // leaves 27 bytes, room for 3 nodes, so a count of 4 is passed over.
  if (size < PATH_RECORD_HEAD_BYTES || n == 0 || n > uint32_t(PATH_FILE_MAX_NODES) ||
      (size - PATH_RECORD_HEAD_BYTES) / PATH_RECORD_NODE_BYTES < n)
    return 1;
  std::vector<GeoPoint> points(n);
  const uint8_t* at = bytes + PATH_RECORD_HEAD_BYTES;
  for (uint32_t i = 0; i < n; ++i, at += 8) points[i] = {int32_t(LeGetU32(at)), int32_t(LeGetU32(at + 4))};
  auto* path = new (std::nothrow) CPathPoints(int(n), points.data(), at);
  auto* collection = path && path->count == int(n) ? new (std::nothrow) CPathCollection : nullptr;
  auto* list = collection ? new (std::nothrow) CObList : nullptr;
  // A null list stands for a failure of any of the three allocations, or a path whose count is not
  // n.
  if (list == nullptr) {
    delete collection;
    delete path;
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  collection->name = ResLoadString(STR_CLIP_NAME);
  collection->AddPath(path);
  collection->combined = 1;
  collection->SplitPaths();
  CPathCollectionList::AddHead(list, collection);
  if (record->pathCollections) {
    CPathCollectionList::RemoveAll(record->pathCollections);
    delete record->pathCollections;
  }
  record->pathCollections = list;
  record->currentPaths = collection;
  record->currentPathIndex = 0;
  record->pathDisplayMode = PATH_DISPLAY_PLAIN;
  return 1;
}
