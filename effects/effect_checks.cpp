/*
 * Answers whether a document can take an effect by combining three questions: whether it may be
 * edited now, whether it has a floating or editable object, and whether its base image is of an
 * accepted type. The Image checks leave out the first question, and the Effect checks add it
 * through EffectCheckWork.
 */
#include "effects/effect_checks.h"

#include "document/commands/command.h"
#include "document/doc_info.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "raster/image_rec.h"

namespace {

const DocRecord* RecordOf(const CImageDocument* document) {
  return document ? document->record : nullptr;
}

}  // namespace

int32_t EffectBaseType(const CImageDocument* document) {
  const DocRecord* record = RecordOf(document);
  const ImageHeader* base = record ? NodeGetBitmap(record, record->objects) : nullptr;
  // Type 0 is in neither FX_TYPES list, so a document without a base image fails the type checks
  // without a test of its own.
  return base ? base->type : 0;
}

bool EffectTypeIn(int32_t type, const int32_t* types, int count) {
  for (int i = 0; i < count; ++i)
    if (types[i] == type) return true;
  return false;
}

bool EffectHasWork(const CImageDocument* document) {
  const DocRecord* record = RecordOf(document);
  return record && (record->floating || DocCountEditable(record) > 0);
}

// The null test comes first, so CanEditDocument is asked only about a real document.
bool EffectCheckWork(CImageDocument* document) {
  return document && CCommand::CanEditDocument(document) && EffectHasWork(document);
}

bool SourceEffectCheck(CImageDocument* document) { return EffectCheckWork(document); }

bool InPlaceImageCheck(const CImageDocument* document) {
  return EffectHasWork(document) && EffectTypeIn(EffectBaseType(document), FX_TYPES_WITH_PALETTE);
}

bool InPlaceEffectCheck(CImageDocument* document) {
  return EffectCheckWork(document) && InPlaceImageCheck(document);
}

bool HistogramEffectCheck(CImageDocument* document) {
  return InPlaceEffectCheck(document) &&
         EffectTypeIn(EffectBaseType(document), FX_TYPES_WITH_PALETTE);
}

bool StepImageCheck(const CImageDocument* document) {
  return EffectTypeIn(EffectBaseType(document), FX_TYPES_PIXELS);
}

bool StepEffectCheck(CImageDocument* document) {
  return EffectCheckWork(document) && StepImageCheck(document);
}
