// Ids of the texts the document records show or use, in the resource module.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT DOC_STR_UNTITLED = 254;        // the untitled name, with its number
inline constexpr UINT DOC_STR_COMPOSITE_BUSY = 438;  // status text while the composite is drawn
inline constexpr UINT DOC_STR_NATIVE_EXTENSION = 1006;
inline constexpr UINT DOC_STR_CANNOT_LIFT = 1309;  // warning: the selection cannot be lifted
inline constexpr UINT DOC_STR_REMOVE_EMPTY = 1346;  // question before empty objects go
inline constexpr UINT DOC_STR_NO_COMPOSITE = 2028;  // warning: no memory for the composite
inline constexpr UINT DOC_STR_OBJECT_NAME = 6471;   // an object's default name, with its number
inline constexpr UINT DOC_STR_BASE_NAME = 6474;     // the name of the base node
