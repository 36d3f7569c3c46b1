/*
 * Parses the packed document block held by the request, then carries its sections to the record
 * and, if asked, to the owner's document. Parsing fills a plain structure and sets a section's bit
 * only once that section was read whole; the applying step takes a value only where its bit is
 * set. Tone curves and guides stay pointers into the block, which must outlive the structure.
 */
#include "io/import/native_block.h"

#include <cstring>
#include <new>

#include "color/tone_curve_files.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_record.h"
#include "document/markers.h"
#include "document/object_node.h"
#include "io/filter/filter_request.h"
#include "io/import/block_cursor.h"

namespace {

bool ReadSection(BlockCursor* c, uint32_t flag, NativeDocBlock* out) {
  uint32_t count = 0, length = 0;
  int32_t word = 0;
  switch (flag) {
    case NB_DOC_PATHS:  // path collections come with their own reader
      return c->U32(&count) && c->U32(&length) && c->Skip(length);
    case NB_DOC_TONE_CURVES:
      out->toneCurves = c->data + c->at;
      return c->Skip(NB_TONE_BYTES);
    case NB_DOC_LAYOUT:
      return c->F64(&out->originX) && c->F64(&out->originY) && c->I32(&out->unitX) && c->I32(&out->unitY);
    case NB_DOC_GUIDES:
      if (!c->U32(&length)) return false;
      out->guides = c->data + c->at;
      out->guideBytes = length;
      return c->Skip(length);
    case NB_DOC_LAYOUT_TIFF:
      // One check up front covers the fixed-size section, so the reads below drop their results.
      // The single unit stored here serves both axes.
      if (c->Left() < NB_LAYOUT_TIFF_BYTES) return false;
      c->Skip(4);
      c->F64(&out->originX);
      c->F64(&out->originY);
      c->I32(&out->unitX);
      out->unitY = out->unitX;
      return c->Skip(4);
    case NB_DOC_BASE_NAME:
      if (c->Left() == 0) return false;
      out->baseName = c->Text();
      return true;
    case NB_DOC_SETTINGS:
      return c->Bytes(out->toolBlock, NB_SETTINGS_BYTES);
    case NB_DOC_OBJECT_MODES: {
      int32_t first = 0, second = 0;
      if (!(c->I32(&word) && c->I32(&first) && c->I32(&second))) return false;
      // The first word is read only to step over it. Any nonzero value counts as set: 0 and 5 give
      // 2, 1 and 1 give 3.
      out->objectModes = (first ? 1 : 0) | (second ? 2 : 0);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

bool NativeDocBlockRead(const void* block, NativeDocBlock* out) {
  *out = {};
  BlockCursor c;
  // A block that yields no cursor still counts as present, without sections; only null gives
  // false.
  if (!BlockCursorOf(block, &c)) return block != nullptr;
  uint32_t flags = 0;
  if (!c.U32(&flags)) return true;
  // The sections in the order the writer puts them.
  const uint32_t order[] = {NB_DOC_PATHS, NB_DOC_TONE_CURVES, NB_DOC_LAYOUT, NB_DOC_GUIDES,
                            NB_DOC_LAYOUT_TIFF, NB_DOC_BASE_NAME, NB_DOC_SETTINGS,
                            NB_DOC_OBJECT_MODES};
  // No tag or offset is read per section: each starts where the one before ended, so after a
  // failed one the next start is unknown and reading stops.
  for (uint32_t flag : order) {
    if (!(flags & flag)) continue;
    if (!ReadSection(&c, flag, out)) {
      out->damaged = true;
      break;
    }
    out->sections |= flag;
  }
  return true;
}

int ImportApplyNativeBlock(DocRecord* owner, DocRecord* record, FilterRequest* request,
                           int applySettings) {
  NativeDocBlock b;
  if (request->extraBlock == nullptr || !NativeDocBlockRead(request->extraBlock, &b)) return 0;
  // A 0 returned for the tone curves below does not undo the name and settings copied here, and
  // leaves the document untouched.
  if ((b.sections & NB_DOC_BASE_NAME) && record->objects) NodeSetName(record->objects, b.baseName.c_str());
  if (b.sections & NB_DOC_SETTINGS) std::memcpy(record->toolBlock, b.toolBlock, sizeof record->toolBlock);
  // A set the block does not hold well gives the default set.
  if ((b.sections & NB_DOC_TONE_CURVES) && !DocSetToneCurves(record, ToneCurvesFromBlock(b.toneCurves)))
    return 0;
  CImageDocument* document = owner ? owner->document : nullptr;
  if (document && applySettings) {
    if (b.sections & (NB_DOC_LAYOUT | NB_DOC_LAYOUT_TIFF))
      DocHooksOf().setRulerOriginUnits(document, b.originX, b.originY, b.unitX, b.unitY);
    if (b.sections & NB_DOC_OBJECT_MODES) DocHooksOf().setObjectModeFlags(document, b.objectModes);
    // A guide block that does not hold its count leaves the document's guides as they are.
    if (b.sections & NB_DOC_GUIDES) {
      auto* guides = new (std::nothrow) CMarkerList;
      // Only a list that unpacked whole reaches the document; a failed one is freed here.
      if (guides && guides->Unpack(b.guides, b.guideBytes))
        DocHooksOf().setMarkers(document, guides);
      else
        delete guides;
    }
  }
  return 1;
}
