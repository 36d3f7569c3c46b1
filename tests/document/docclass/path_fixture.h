// What the path command tests share: documents whose current collection is built from test
// paths, and a collection written out node by node for exact comparison.
#pragma once
#include <initializer_list>
#include <string>

#include "tests/document/docclass/pixel_fixture.h"
#include "tests/geometry/path_fixture.h"

class CPathCollection;

namespace cmd_test {

// Every path of the collection in list order: its points and node bytes; "none" for null.
std::string PathsText(const CPathCollection* c);

// The calls of a history with their integer arguments, a group's calls after its opening one:
// "286(2) 287(1,2,0,0,0) 288".
std::string FlatCalls(CCommandHistory* history);

class PathCommandTest : public PixelUndoTest {
 protected:
  void SetUp() override;
  // A document of the size whose current collection (at the head of the list) holds the
  // paths in order, the first one the used path.
  CImageDocument* WithPaths(std::initializer_list<TestPath> paths, int32_t width = 60,
                            int32_t height = 100);
  static CPathCollection* Current(CImageDocument* doc);
  // Runs committed; a command whose run failed is deleted.
  static int Run(CCommand* command, int flags = RUN_COMMIT);
};

}  // namespace cmd_test
