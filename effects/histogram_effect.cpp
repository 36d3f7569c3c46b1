/*
 * Counts the pixels of the work area into tables of 256 entries, from which derived in-place
 * effects can take their parameters. A command that asks counts at the end of AskParameters, one
 * without an ask in Prepare. Both go through ComputeHistograms, which fills the shared tables that
 * the lookups then read and the reversal changes in place.
 */
#include "effects/histogram_effect.h"

#include <algorithm>

#include "document/composite.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "effects/effect_checks.h"
#include "raster/image.h"

IMPLEMENT_DYNAMIC(CHistogramEffectCommand, CInPlaceEffectCommand)

namespace {

constexpr int kTables = HIST_COUNTERS / 256;

}  // namespace

bool CHistogramEffectCommand::IsEnabled() { return HistogramEffectCheck(document); }

bool CHistogramEffectCommand::AskParameters() {
  return CInPlaceEffectCommand::AskParameters() && ComputeHistograms();
}

bool CHistogramEffectCommand::Prepare() {
  if (CInPlaceEffectCommand::Prepare()) return asked || ComputeHistograms();
  // The count after the ask left the composite in mode 0, so a failed prepare has to put the
  // command's own mode back.
  if (asked) DocBuildComposite(Record(), compositeMode);
  return false;
}

bool CHistogramEffectCommand::ComputeHistograms() {
  DocRecord* record = Record();
  if (!DocBuildComposite(record, 0) || !record->composite) return false;
  ImageHeader* composite = record->composite;
  HistogramRequest request = {};
  request.image = composite;
  request.area = workRect;
  request.mask1 = workMask;
  request.mask1Rect = editBounds;
  // Without a work mask, a single editable object lends its own mask and rectangle, so the count
  // is limited to that object instead of the whole area.
  if (!workMask && DocCountEditable(record) == 1 && !record->objects->editable &&
      !record->floating) {
    if (const ObjectNode* only = DocObjectAtPoint(record, nullptr, 0)) {
      request.mask1 = only->nodeMask;
      request.mask1Rect = only->rect;
    }
  }
  request.mask2 = record->mask;
  RectOfImage(&request.mask2Rect, composite);
  request.counts = histogram;
  request.total = &pixelCount;
  const int ok = hsbFlag ? ImgHistogramHsb(request) : ImgHistogram(request);
  if (DocIsIdle(record)) {
    DocHooksOf().statusProgressStep(100);
    ShellHooksOf().statusProgressEnd();
  }
  if (!ok) DocBuildComposite(record, compositeMode);
  return ok != 0;
}

int CHistogramEffectCommand::FirstHistogramEntry(int table) const {
  if (table < 0 || table >= kTables) return 0;
  const uint32_t* counts = histogram + table * 256;
  for (int i = 0; i < 256; ++i)
    if (counts[i]) return i;
  return 0;
}

int CHistogramEffectCommand::LastHistogramEntry(int table) const {
  if (table < 0 || table >= kTables) return 255;
  const uint32_t* counts = histogram + table * 256;
  for (int i = 255; i >= 0; --i)
    if (counts[i]) return i;
  return 255;
}

bool CHistogramEffectCommand::ReverseHistogram(int first) {
  // The sign needs its own test because -256 % 256 is also 0. A start of 512 reverses entries 512
  // to 767; 300 leaves remainder 44 and is refused.
  if (first < 0 || first % 256 != 0 || first / 256 >= kTables) return false;
  std::reverse(histogram + first, histogram + first + 256);
  return true;
}
