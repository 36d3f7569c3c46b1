// The object links dialog (template 12180): for each object above the base image, the link, the
// alternative text and the hot-spot shape that the HTML image-map writer gives it. The dialog
// edits entries that its caller made and owns; it never touches the objects.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/core/fw_string.h"

struct ObjectNode;

// Hot-spot shapes: 1 a rectangle, 3 a circle, any other the object's outline as a polygon.
inline constexpr int32_t HOT_SPOT_RECT = 1;
inline constexpr int32_t HOT_SPOT_CIRCLE = 3;

struct ImageMapEntry {
  ObjectNode* node;
  int32_t shape;
  CString link;
  CString altText;
};

// Runs the dialog over the active window with the first entry of a selected object (the last
// such, else the first entry) shown. 1 for OK, the entries then holding what the user gave; 0
// for Cancel, with the entries of the objects the user looked at changed all the same.
int ObjectLinksDialog(std::vector<ImageMapEntry>* entries);
