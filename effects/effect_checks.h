// Whether an effect can run on a document: the availability checks that the menu's update
// handlers, the automation layer and the effect classes ask, and the image-type sets they
// accept. Each takes the document (null answers false).
#pragma once
#include <cstdint>

class CImageDocument;

// The type of the document's base bitmap; 0 without one.
int32_t EffectBaseType(const CImageDocument* document);
// Whether the type is among the `count` listed.
bool EffectTypeIn(int32_t type, const int32_t* types, int count);
template <int N>
bool EffectTypeIn(int32_t type, const int32_t (&types)[N]) {
  return EffectTypeIn(type, types, N);
}

// The record has a floating object or at least one editable object.
bool EffectHasWork(const CImageDocument* document);
// The document can be edited now (CCommand::CanEditDocument) and has work.
bool EffectCheckWork(CImageDocument* document);
// The base check of source, masked and filter effects: EffectCheckWork.
bool SourceEffectCheck(CImageDocument* document);
// Work, and a base image of type 1, 3, 5, 10, 11 or 99.
bool InPlaceImageCheck(const CImageDocument* document);
bool InPlaceEffectCheck(CImageDocument* document);
bool HistogramEffectCheck(CImageDocument* document);
// A base image of type 1, 3, 5, 11 or 99 (no palette images).
bool StepImageCheck(const CImageDocument* document);
bool StepEffectCheck(CImageDocument* document);

// The types most effects accept, and the same with palette images.
inline constexpr int32_t FX_TYPES_PIXELS[] = {1, 3, 5, 11, 99};
inline constexpr int32_t FX_TYPES_WITH_PALETTE[] = {1, 3, 5, 10, 11, 99};
