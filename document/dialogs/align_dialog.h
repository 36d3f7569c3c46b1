// The align dialog (template 12043): eight check boxes give the align command's flag word (the
// ALIGN_* bits of document/commands/align_command.h): left, centre or right across, top, centre
// or bottom down, snap to the grid, align to the image; six small pictures show the modes.
#pragma once
#include <cstdint>

inline constexpr int ALIGN_BOX_LEFT = 10;
inline constexpr int ALIGN_BOX_CENTRE_X = 11;
inline constexpr int ALIGN_BOX_RIGHT = 12;
inline constexpr int ALIGN_BOX_TOP = 13;
inline constexpr int ALIGN_BOX_CENTRE_Y = 14;
inline constexpr int ALIGN_BOX_BOTTOM = 15;
inline constexpr int ALIGN_BOX_GRID = 16;
inline constexpr int ALIGN_BOX_IMAGE = 17;

// The boxes: bit (id - 10) for each box that is on, and whether the grid box is enabled.
struct AlignBoxes {
  uint32_t on;
  bool gridEnabled;
};

// The boxes after a click on box `id`. Each row of three is a choice that may be empty; the
// grid box is usable only while one of the six is on, and excludes the image box, which turns
// both centres on.
AlignBoxes AlignBoxesClick(AlignBoxes boxes, int id);
// The flag word of the boxes; 0 when none of the six mode boxes is on.
int32_t AlignFlagsOf(uint32_t on);

// Runs the dialog over the active window; its flag word, 0 when cancelled or nothing chosen.
int32_t AlignDialog();
