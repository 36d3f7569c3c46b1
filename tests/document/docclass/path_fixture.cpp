/*
 * Builds documents with known paths and turns paths and recorded histories into text, so that a
 * test can compare a whole state with one string. WithPaths sets up the collection that Current
 * returns and PathsText writes out, Run carries a command through and disposes of it on failure,
 * and FlatCalls lists what the history recorded. The collection pointer, its place in the list and
 * the current index describe the same thing and are set together.
 */
#include "tests/document/docclass/path_fixture.h"

#include <cstdio>
#include <vector>

#include "automation/recorded_command.h"
#include "document/commands/undo_settings.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "document/paths/path_collection_list.h"
#include "geometry/paths/path_points.h"
#include "raster/image_rec.h"

namespace cmd_test {

std::string PathsText(const CPathCollection* c) {
  // Null gives "none" while a collection without paths gives an empty string, so tests can tell a
  // missing collection from an emptied one.
  if (!c) return "none";
  std::string out;
  for (const CPathPoints* p = c->paths; p; p = p->next) {
    out += '[';
    for (int i = 0; i < p->count; ++i) {
      // The longest node is a space, two hex digits, a colon, a comma and two numbers of up to 11
      // characters, 27 in all, so 48 leaves room to spare.
      char node[48];
      std::snprintf(node, sizeof node, "%s%02x:%d,%d", i ? " " : "", p->types[i], p->points[i].x,
                    p->points[i].y);
      out += node;
    }
    out += ']';
  }
  return out;
}

namespace {

// Appends to the same string at each depth, so the separating space depends on what is already
// written and not on the position in this list. A call without arguments gets no brackets, and an
// argument that is not a 32-bit integer, such as a file name, shows as "?".
void AddCalls(const CRecordedCommandList& list, std::string* out) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CRecordedCommand* record = list.GetNext(pos);
    if (!out->empty()) *out += ' ';
    *out += std::to_string(record->DispatchId());
    if (record->ArgumentCount() > 0) {
      *out += '(';
      for (UINT i = 0; i < record->ArgumentCount(); ++i) {
        VARIANT value;
        VariantInit(&value);
        if (i) *out += ',';
        *out += record->GetArgument(i, &value) && value.vt == VT_I4 ? std::to_string(value.lVal)
                                                                    : std::string("?");
        VariantClear(&value);
      }
      *out += ')';
    }
    // A group's own call is written before its sublist, which puts 286 ahead of its 287 calls.
    if (record->SubList()) AddCalls(*record->SubList(), out);
  }
}

}  // namespace

std::string FlatCalls(CCommandHistory* history) {
  std::string out;
  AddCalls(history->GetList(), &out);
  return out;
}

void PathCommandTest::SetUp() {
  PixelUndoTest::SetUp();
  SetUndoDepth(8);
}

CImageDocument* PathCommandTest::WithPaths(std::initializer_list<TestPath> paths, int32_t width,
                                           int32_t height) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, width, height);
  auto* c = new CPathCollection;
  c->name = "Paths";
  const std::vector<TestPath> list(paths);
  // Goes from last to first because AddPath puts each path at the head; the list then ends up in
  // the order the test wrote.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    c->AddPath(new CPathPoints(it->Count(), it->pts.data(), it->types.data()));
  }
  if (c->paths) c->paths->drawing = 1;
  CPathCollectionList::AddHead(doc->record->pathCollections, c);
  doc->record->currentPaths = c;
  doc->record->currentPathIndex = 0;
  return doc;
}

CPathCollection* PathCommandTest::Current(CImageDocument* doc) { return doc->record->currentPaths; }

int PathCommandTest::Run(CCommand* command, int flags) {
  const int result = command->Run(flags);
  // A failed command is gone when this returns, so a caller must not keep using its pointer. A
  // successful one is left alone here.
  if (!result) delete command;
  return result;
}

}  // namespace cmd_test
