// The recorded form of an effect: one automation call of 32-bit integers through the
// document's recording object, made by a class's Commit before the command base's.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/ole/dispatch.h"

class CImageDocument;

// The most values one recorded call carries: the five steps and the seed of a step list.
inline constexpr int FX_RECORD_MOST_VALUES = 16;

// Records call `id` with the values in order (at most FX_RECORD_MOST_VALUES).
void EffectRecord(CImageDocument* document, DISPID id, std::initializer_list<int32_t> values);
void EffectRecordValues(CImageDocument* document, DISPID id, const int32_t* values, int count);
