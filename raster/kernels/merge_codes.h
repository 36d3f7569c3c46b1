// Merge codes: how a new value (a source pixel or a painter colour) combines with a destination
// pixel. A code is the row of every kernel table; any code of MERGE_CODES or above paints
// nothing.
#pragma once

enum MergeCode {
  MERGE_NORMAL = 0,
  MERGE_AND = 1,
  MERGE_OR = 2,
  MERGE_XOR = 3,
  MERGE_AND_NOT = 4,
  MERGE_INVERT = 5,
  MERGE_INVERTED_SOURCE = 6,
  MERGE_ADD = 7,
  MERGE_SUBTRACT = 8,
  MERGE_MULTIPLY = 9,
  MERGE_DIVIDE = 10,
  MERGE_IF_LIGHTER = 11,
  MERGE_IF_DARKER = 12,
  MERGE_TEXTURIZE = 13,
  MERGE_LIGHTEN = 14,
  MERGE_HUE = 15,
  MERGE_SATURATION = 16,
  MERGE_LIGHTNESS = 17,
  MERGE_CHANNEL_0 = 18,
  MERGE_CHANNEL_1 = 19,
  MERGE_CHANNEL_2 = 20,
  MERGE_CHANNEL_3 = 21,
  MERGE_DIFFERENCE = 22,
  MERGE_SUBTRACT_RAW = 23,
  MERGE_MULTIPLY_INVERSE = 24,
  MERGE_CODES = 25,
};
