// Where the main frame's toolbars stand in a frame of the headless run, from the frame window's
// top-left corner: the toolbox, the New and Open buttons, the tip of Open from the pointer, and
// the standard bar's border, a point at the frame's left edge and where the bar stands once
// dragged there by its border; the shape group's flyout beside its button and the ellipse on
// that button.
// The X server's cases read the same parts back.
#pragma once
#include "platform/base/types.h"

inline constexpr RECT TOOLBOX_STRIP = {4, 69, 32, 381};
inline constexpr RECT FILE_STRIP = {4, 42, 54, 68};
inline constexpr int TIP_BELOW_POINTER = 20;  // the tip's top-left: the pointer's x, 20 below it
inline constexpr POINT STANDARD_GRIP = {5, 43};
inline constexpr POINT LEFT_EDGE_DROP = {6, 200};
inline constexpr RECT STANDARD_LEFT_STRIP = {4, 42, 32, 642};
inline constexpr RECT SHAPE_FLYOUT_STRIP = {29, 159, 153, 185};
inline constexpr RECT SHAPE_BUTTON_STRIP = {6, 159, 30, 181};
