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

}  // namespace

int MergeModeFromStringId(int stringId) {
  for (const Name& n : NAMES)
    if (n.id == stringId) return n.code;
  return 0;
}
