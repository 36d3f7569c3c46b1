// The progress of an effect's application: the document's phase with its callback on the
// drawing context, and the engine's progress record made from that callback.
#pragma once
#include "effects/engine/effect_desc.h"

struct DocRecord;
struct DrawContext;

// The record's phase at base 0, mode 1 and `span` percent, reported through
// DocProgressCallbackPart on the context.
void EffectProgressBegin(DrawContext* ctx, DocRecord* record, double span);
// Takes the callback off the context.
void EffectProgressEnd(DrawContext* ctx);

// The engine's record for the context's callback, in `out`: span 100, start 0, granularity 5
// and the record's span divided by 5 (at least 1) as its steps; null when the context has no
// callback.
FxProgress* EffectEngineProgress(DrawContext* ctx, const DocRecord* record, FxProgress* out);
