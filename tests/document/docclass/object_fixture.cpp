/*
 * Makes documents whose objects are named by single letters, and turns their state and the calls a
 * history recorded into short strings that a test can compare with a literal. The base is the head
 * of the object list, so the walks that report letters start at the node after it.
 */
#include "tests/document/docclass/object_fixture.h"

#include "automation/recorded_command.h"
#include "document/commands/undo_settings.h"
#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/image.h"

namespace cmd_test {

std::string Calls(CCommandHistory* history) {
  std::string out;
  CRecordedCommandList& list = history->GetList();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CRecordedCommand* record = list.GetNext(pos);
    if (!out.empty()) out += ' ';
    out += std::to_string(record->DispatchId());
    if (record->ArgumentCount() == 0) continue;
    out += '(';
    for (UINT i = 0; i < record->ArgumentCount(); ++i) {
      VARIANT value;
      VariantInit(&value);
      if (i) out += ',';
      if (record->GetArgument(i, &value) && value.vt == VT_I4) {
        out += std::to_string(value.lVal);
      } else {
        out += '?';
      }
      // VariantInit makes this valid even when GetArgument fails; it releases whatever a
      // non-integer argument held.
      VariantClear(&value);
    }
    out += ')';
  }
  return out;
}

void ObjectCommandTest::SetUp() {
  PixelUndoTest::SetUp();
  Shell().toolId = 34501;
  SetUndoDepth(8);
}

CImageDocument* ObjectCommandTest::Lettered(const std::string& letters) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 60, 40);
  for (size_t k = 0; k < letters.size(); ++k) {
    const int32_t x = int32_t(10 * k), bottom = int32_t(30 + k);
    // The rect runs x0, top, x1, bottom with y upwards: k = 1 gives {10, 37, 18, 31}. The seed
    // depends on k alone, so two documents of the same letters start with equal pixels.
    ObjectNode* node = AddRandomObject(doc->record, {x, bottom + 6, x + 8, bottom}, 10 + k, false);
    const char name[2] = {letters[k], 0};
    NodeSetName(node, name);
    node->visible = 1;
  }
  return doc;
}

ObjectNode* ObjectCommandTest::Named(CImageDocument* doc, char letter) {
  // The lowest match wins, so with a copy of the same name on top this still finds the original.
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next) {
    if (n->name[0] == letter) return n;
  }
  return nullptr;
}

std::string ObjectCommandTest::Order(CImageDocument* doc) {
  std::string out;
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next) {
    // Only neighbours are compared: ids 1, 2, 1 read "A|B|C" although A and C share an id.
    if (!out.empty() && n->prev->groupId != n->groupId) out += '|';
    out += n->name[0] ? n->name[0] : '?';
  }
  return out;
}

namespace {
template <typename Flag>
std::string Letters(CImageDocument* doc, Flag flag) {
  std::string out;
  for (ObjectNode* n = doc->record->objects->next; n; n = n->next) {
    if (flag(n)) out += n->name[0];
  }
  return out;
}
}  // namespace

std::string ObjectCommandTest::Selected(CImageDocument* doc) {
  return Letters(doc, [](ObjectNode* n) { return n->selected != 0; });
}
std::string ObjectCommandTest::Visible(CImageDocument* doc) {
  return Letters(doc, [](ObjectNode* n) { return n->visible != 0; });
}
std::string ObjectCommandTest::Editable(CImageDocument* doc) {
  return Letters(doc, [](ObjectNode* n) { return n->editable != 0; });
}

void ObjectCommandTest::Select(CImageDocument* doc, const std::string& letters) {
  // The walk includes the base so that it is deselected too; empty letters clear the whole
  // selection.
  for (ObjectNode* n = doc->record->objects; n; n = n->next)
    n->selected = n != doc->record->objects && letters.find(n->name[0]) != std::string::npos;
}

void ObjectCommandTest::Group(CImageDocument* doc, const std::string& letters) {
  // Each letter has to name an object, since the result of Named is dereferenced at once.
  const int32_t id = Named(doc, letters[0])->id;
  for (char c : letters) Named(doc, c)->groupId = id;
}

}  // namespace cmd_test
