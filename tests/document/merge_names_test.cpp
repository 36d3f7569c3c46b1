// The merge codes of the merge mode names and back.
#include <gtest/gtest.h>

#include "document/merge_names.h"

namespace {

TEST(MergeNames, CodesOfNamesAndNamesOfCodes) {
  struct FromName {
    int id, code;
  };
  // Names come in pairs for one code, such as 6367 and 6372 for 20; 6400 gives 0, as 6350 does.
  const FromName from[] = {
      {6367, 20}, {6372, 20}, {6368, 19}, {6371, 19}, {6369, 18}, {6370, 18},
      {6373, 21}, {6350, 0},  {6400, 0},  {6351, 7},  {6353, 22}, {6363, 6},
  };
  for (const FromName& c : from) EXPECT_EQ(MergeModeFromStringId(c.id), c.code) << c.id;
  struct ToName {
    int code, mode, id;
  };
  // The mode picks the name within a pair: 18 gives 6370 in mode 5 and 6369 in mode 1. Codes
  // without a name, such as 99, fall back to 6350.
  const ToName to[] = {
      {21, 5, 6373}, {21, 1, 6350}, {18, 5, 6370}, {18, 1, 6369}, {19, 1, 6368},
      {20, 5, 6372}, {7, 5, 6351},  {0, 1, 6350},  {4, 1, 6350},  {99, 5, 6350},
  };
  for (const ToName& c : to) EXPECT_EQ(MergeModeToStringId(c.code, c.mode), c.id) << c.code;
}

}  // namespace
