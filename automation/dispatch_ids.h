// Dispatch ids of recording calls that the command layer makes itself.
#pragma once
#include "platform/ole/dispatch.h"

inline constexpr DISPID AUTO_ID_TOGGLE_SETTING = 38;
inline constexpr DISPID AUTO_ID_PAPER_COLOUR = 61;
inline constexpr DISPID AUTO_ID_PAINT_COLOUR = 62;
inline constexpr DISPID AUTO_ID_UNIFORM_FILL = 163;
inline constexpr DISPID AUTO_ID_FOUNTAIN_STOP = 164;
inline constexpr DISPID AUTO_ID_FOUNTAIN_FILL = 165;
inline constexpr DISPID AUTO_ID_STROKE_SETTINGS = 193;  // opens the group of a stroke
inline constexpr DISPID AUTO_ID_FOUNTAIN_BEGIN = 283;
inline constexpr DISPID AUTO_ID_ACTIVATE_WINDOW = 344;
