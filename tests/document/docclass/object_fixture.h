// What the object command tests share: documents of lettered objects over a random base, their
// order, group ids and flags as text, selection by letters, and the calls a history recorded.
#pragma once
#include <string>

#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {

// The calls of the top level of a history with their integer arguments: "136 80(1,1) 20".
std::string Calls(CCommandHistory* history);

class ObjectCommandTest : public PixelUndoTest {
 protected:
  void SetUp() override;

 public:
  // A 60 x 40 RGB document with one editable object per letter, named by it, from the bottom
  // up; object k (from 0) lies at x = 10 k, bottom 30 + k, 8 x 6 pixels.
  CImageDocument* Lettered(const std::string& letters);
  static ObjectNode* Named(CImageDocument* doc, char letter);
  // The objects above the base from the bottom up, with "|" between groups: "AB|C".
  static std::string Order(CImageDocument* doc);
  // The letters of the selected (or visible, editable) objects from the bottom up.
  static std::string Selected(CImageDocument* doc);
  static std::string Visible(CImageDocument* doc);
  static std::string Editable(CImageDocument* doc);
  // Exactly the letters selected.
  static void Select(CImageDocument* doc, const std::string& letters);
  // The letters become one group (the id of the first).
  static void Group(CImageDocument* doc, const std::string& letters);
};

}  // namespace cmd_test
