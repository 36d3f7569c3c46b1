#include "document/merge_names.h"

namespace {

struct Name {
  int id, code;
};
constexpr Name NAMES[] = {
    {6364, 1},  {6365, 2},  {6366, 3},  {6363, 6},  {6351, 7},  {6352, 8},  {6354, 9},
    {6355, 10}, {6356, 11}, {6357, 12}, {6358, 13}, {6359, 14}, {6360, 15}, {6361, 16},
    {6362, 17}, {6369, 18}, {6370, 18}, {6368, 19}, {6371, 19}, {6367, 20}, {6372, 20},
    {6373, 21}, {6353, 22},
};

// The names of codes 18 to 21 in colour mode 5.
constexpr Name CMYK_NAMES[] = {{6370, 18}, {6371, 19}, {6372, 20}, {6373, 21}};
constexpr int COLOUR_MODE_CMYK = 5;

}  // namespace

int MergeModeFromStringId(int stringId) {
  for (const Name& n : NAMES)
    if (n.id == stringId) return n.code;
  return 0;
}

int MergeModeToStringId(int code, int colourMode) {
  if (colourMode == COLOUR_MODE_CMYK) {
    for (const Name& n : CMYK_NAMES)
      if (n.code == code) return n.id;
  }
  // The first name of a code in the table is its name in every mode; 21 has none there.
  for (const Name& n : NAMES)
    if (n.code == code && code != 21) return n.id;
  return 6350;
}
