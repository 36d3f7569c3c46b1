#include "color/pal_kind.h"

#include "color/cms_context.h"

namespace {

constexpr int DOCUMENT_KIND = 4, CUSTOM_KIND = 5, LAST_KIND = 16;

PalList* ListOf(ColorContext* context, int kind) {
  if (context == nullptr) return nullptr;
  if (kind == DOCUMENT_KIND) return &context->kind4List;
  if (kind == CUSTOM_KIND) return &context->customList;
  return context->sharedList.kind == kind ? &context->sharedList : nullptr;
}

}  // namespace

int PalSetCurrentKind(ColorContext* context, int kind) {
  if (context == nullptr || kind < 1 || kind > LAST_KIND) return 0;
  context->currentKind = static_cast<uint8_t>(kind);
  return 1;
}

int PalKindClear(ColorContext* context, int kind) {
  PalList* list = ListOf(context, kind);
  if (list == nullptr) return 0;
  MemBlockFree(list->storage);
  list->storage = nullptr;
  list->count = 0;
  list->touched = 1;
  return 1;
}
