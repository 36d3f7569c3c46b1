// Messages of the script reader and player: a string resource with its values filled in, as
// long as the values make it.
#pragma once
#include <cstdio>
#include <string>

#include "foundation/res_string.h"
#include "framework/core/fw_string.h"

// The text of string `id` as it stands.
inline CString ResMessage(UINT id) { return CString(ResLoadString(id)); }

// The text of string `id` with the values filled in.
template <typename... Values>
CString ResMessage(UINT id, Values... values) {
  const std::string format = ResLoadString(id);
  const int size = std::snprintf(nullptr, 0, format.c_str(), values...);
  std::string text(size_t(size > 0 ? size : 0) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), values...);
  return CString(text.c_str());
}
