// The recorded form of an effect: one automation call of 32-bit integers through the
// document's recording object, made by a class's Commit before the command base's.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/ole/dispatch.h"

class CImageDocument;

// Records call `id` with the values in order (at most fifteen).
void EffectRecord(CImageDocument* document, DISPID id, std::initializer_list<int32_t> values);
void EffectRecordValues(CImageDocument* document, DISPID id, const int32_t* values, int count);
