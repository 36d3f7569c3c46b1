// The menu layout stream as the program's layout store writes and reads it, for the resource
// compiler's built-in layouts: the resource type, the header's product text, stream name, key
// and version, and the strings of the application title and of the two markers.
#pragma once
#include <cstdint>

inline constexpr uint32_t RC_LAYOUT_TYPE = 21504;
inline constexpr const char RC_LAYOUT_PRODUCT[] = "Limner layout";
inline constexpr const char RC_LAYOUT_MENU_STREAM[] = "Menus";
inline constexpr uint32_t RC_LAYOUT_MENU_KEY = 196912130;
inline constexpr uint16_t RC_LAYOUT_MENU_VERSION = 12;
inline constexpr uint32_t RC_LAYOUT_APPLICATION_STRING = 10100;
inline constexpr uint32_t RC_LAYOUT_SEPARATOR_STRING = 21791;
inline constexpr uint32_t RC_LAYOUT_EMPTY_STRING = 21792;
