#include "document/transfer/clip_native.h"

#include <cstring>

#include "color/color_rec.h"
#include "color/tone_curves.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "framework/core/exceptions.h"
#include "framework/core/mem_file.h"
#include "io/export/export_run.h"
#include "io/filter/filter_request.h"
#include "io/import/object_pages.h"
#include "io/import/transfer_import.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "platform/user/data_object.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"

UINT g_clipFormat125 = 0;

namespace {

// The export's target: the bytes in memory.
struct MemoryTarget : FltStreamTarget {
  std::vector<uint8_t>* bytes;
  size_t at = 0;
  explicit MemoryTarget(std::vector<uint8_t>* out) : FltStreamTarget{Write, Seek}, bytes(out) {}
  static int32_t Write(FltStreamTarget* t, const void* data, uint32_t count) {
    auto* m = static_cast<MemoryTarget*>(t);
    if (m->bytes->size() < m->at + count) m->bytes->resize(m->at + count);
    std::memcpy(m->bytes->data() + m->at, data, count);
    m->at += count;
    return 1;
  }
  static int32_t Seek(FltStreamTarget* t, int64_t offset, int32_t origin) {
    auto* m = static_cast<MemoryTarget*>(t);
    const int64_t base = origin == FILE_BEGIN  ? 0
                         : origin == FILE_END ? int64_t(m->bytes->size())
                                              : int64_t(m->at);
    if (base + offset < 0) return 0;
    m->at = size_t(base + offset);
    return 1;
  }
};

// Mode 2 of the import and 3 of the export: a transfer, shown on no progress bar.
constexpr int IMPORT_MODE_TRANSFER = 2;
constexpr int EXPORT_MODE_TRANSFER = 3;

// The nodes over a 2 x 2 base like the first one's bitmap, painted with the paper colour, the
// record multi-ink when curves came with grey nodes (dropped with others); null (the nodes and
// curves freed) when it cannot be made. The base shows a copy of the first node's palette (the
// one it is made like stays that node's), which the record takes over.
DocRecord* OverSmallBase(ObjectNode* nodes, ToneCurveSet* curves, const ColorRec& paper) {
  ImageHeader* base = CreateImageLike(nodes->bitmap, 2, 2);
  DrawContext* ctx = base && ImageOwnPalette(base) ? DocNewContext() : nullptr;
  const bool painted = ctx && ImgPaintBox(ctx, base, 0, 0, 2, 2, &paper);
  if (ctx) CtxFree(ctx);
  if (!painted) ImgFree(base);
  // The record takes the base over, also when it cannot be made.
  DocRecord* record = painted ? DocFromBitmap(base) : nullptr;
  if (!record) {
    if (curves) ToneCurvesFree(curves);
    NodeFreeList(&nodes);
    DocNoMemory();
    return nullptr;
  }
  if (!DocTakeToneCurves(record, curves)) {
    NodeFreeList(&nodes);
    DocFree(&record);
    return nullptr;
  }
  while (ObjectNode* node = nodes) {
    nodes = node->next;
    node->next = node->prev = nullptr;
    DocAppendObject(record, node);
  }
  return record;
}

}  // namespace

bool ClipWriteNativeObjects(DocRecord* record, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (!record || !record->objects || !record->objects->next) return false;
  MemoryTarget target(bytes);
  // The export reads the objects as a list from the first one above the base.
  return ExportObjectsToStream(nullptr, record->objects->next, record->toneCurves,
                               DOC_FORMAT_NATIVE, 0, &target, 0, EXPORT_MODE_TRANSFER) == 1;
}

DocRecord* PasteReadNative(const IDataObject& data, int whole) {
  if (!g_clipFormat125 || !data.Offers(g_clipFormat125)) return nullptr;
  const HGLOBAL block = data.Get(g_clipFormat125);
  const SIZE_T size = block ? GlobalSize(block) : 0;
  auto* bytes = size && size <= UINT32_MAX ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) return nullptr;
  ToneCurveSet* curves = nullptr;
  ObjectNode* nodes = nullptr;
  try {
    CMemFile file(bytes, UINT(size));
    nodes = ImportObjectsFromData(&file, &curves, IMPORT_MODE_TRANSFER);
  } catch (const CException&) {
    nodes = nullptr;
  }
  GlobalUnlock(block);
  if (!nodes) {
    if (curves) ToneCurvesFree(curves);
    return nullptr;
  }
  ColorRec paper;
  DocHooksOf().getCurrentColor(0, &paper);
  DocRecord* record = nullptr;
  if (!whole) {
    record = OverSmallBase(nodes, curves, paper);
  } else if (!(record = MakeDocumentFromNodes(nodes, curves, paper))) {
    NodeFreeList(&nodes);
  }
  // The objects show the record's palette, as those of a file opened do.
  if (record) ImportShareRecordPalette(record);
  return record;
}
