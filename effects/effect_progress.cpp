/*
 * Carries the engine's progress to the document. The engine calls ToContext with the drawing
 * context as its user data, and that passes the numbers to the callback EffectProgressBegin placed
 * there. Ask for the engine's record between begin and end, since without a callback the answer is
 * null.
 */
#include "effects/effect_progress.h"

#include <algorithm>

#include "document/doc_owner.h"
#include "raster/draw_context.h"

namespace {

// The engine reports percentages; the context's callback takes them as done of 100.
int ToContext(uint32_t done, uint32_t, uint32_t total, void* data) {
  auto* ctx = static_cast<DrawContext*>(data);
  return ctx->progress ? ctx->progress(done, total, ctx->progressData) : 1;
}

}  // namespace

void EffectProgressBegin(DrawContext* ctx, DocRecord* record, double span) {
  DocSetProgressBase(record, 0);
  DocSetProgressMode(record, 1);
  DocSetProgressSpan(record, span);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
}

void EffectProgressEnd(DrawContext* ctx) {
  ctx->progress = nullptr;
  ctx->progressData = nullptr;
}

FxProgress* EffectEngineProgress(DrawContext* ctx, const DocRecord* record, FxProgress* out) {
  if (!ctx || !ctx->progress) return nullptr;
  *out = {};
  out->callback = ToContext;
  out->userData = ctx;
  // A span of 50 gives 10 steps; one below 5 would give 0 and is raised to 1.
  out->stepCount = std::max(1, int32_t(DocGetProgressSpan(record)) / 5);
  out->span = 100;
  out->start = 0;
  out->granularity = 5;
  return out;
}
