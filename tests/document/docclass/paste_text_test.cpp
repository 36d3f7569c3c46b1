// Text other programs put on the clipboard: read no further than its block and cut at 1000
// bytes with a warning, its line feeds dropped, laid out by the text tool into one text object
// on the target or on a new document of the text's size; a picture offered beside it wins,
// and the paste (also into the selection) undoes, records its text and replays it without the
// clipboard; an enhanced metafile the program holds comes after text, rasterised at the size
// of its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "document/commands/clipboard_commands.h"
#include "document/commands/clipboard_methods.h"
#include "document/commands/pending_paste.h"
#include "document/commands/text_tool_command.h"
#include "document/doc_info.h"
#include "document/doc_record.h"
#include "document/object_node.h"
#include "document/transfer/clip_reader.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/paste_metafile.h"
#include "document/transfer/paste_place.h"
#include "document/transfer/paste_text.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/gdi/metafile.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "raster/image_rec.h"
#include "tests/automation/variants.h"
#include "tests/document/docclass/opened_windows.h"
#include "tests/document/docclass/pixel_fixture.h"
#include "tools/text_layout.h"
#include "tools/tool_state.h"

namespace cmd_test {
namespace {

constexpr UINT STR_TEXT_TOO_LONG = 1327;

HGLOBAL Block(const void* bytes, size_t size) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

// The formats go on the clipboard, owned by no window of the program.
void ClipboardOffer(const std::vector<std::pair<UINT, HGLOBAL>>& formats) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  for (const auto& [format, block] : formats) SetClipboardData(format, block);
  CloseClipboard();
}

// The text as CF_TEXT, its 0 after it unless the block is to end without one.
HGLOBAL TextBlock(const std::string& text, bool terminated = true) {
  return Block(text.c_str(), text.size() + (terminated ? 1 : 0));
}

// A 24-bit packed DIB of one grey level.
HGLOBAL GreyDib(int32_t width, int32_t height) {
  const uint32_t stride = (uint32_t(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(40 + stride * uint32_t(height), 0x80);
  std::memset(dib.data(), 0, 40);
  LePutU32(&dib[0], 40);
  LePutU32(&dib[4], uint32_t(width));
  LePutU32(&dib[8], uint32_t(height));
  LePutU16(&dib[12], 1);
  LePutU16(&dib[14], 24);
  return Block(dib.data(), dib.size());
}

std::string TextOf(const ObjectNode* node) {
  if (!node || !node->textCodes) return "";
  int n = 0;
  while (node->textCodes[n]) ++n;
  return TextCodesToUtf8(node->textCodes, n);
}

int ObjectCount(const DocRecord* record) { return DocCountObjects(record) - 1; }

// Calls the method through the server's dispatch interface with the arguments in parameter
// order (each cleared after): 0 when it ran.
int Invoke(CAutomationServer* server, DISPID id, std::vector<VARIANT> args) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.data(), nullptr, UINT(reversed.size()), 0};
  EXCEPINFO info = {};
  const HRESULT status = server->GetIDispatch(FALSE)->Invoke(id, IID_NULL, 0, DISPATCH_METHOD,
                                                             &params, nullptr, &info, nullptr);
  for (VARIANT& v : args) VariantClear(&v);
  return status == S_OK ? 0 : -1;
}

class PasteText : public PixelUndoTest {
 protected:
  void TearDown() override {
    if (g_clipRecord) DocFree(&g_clipRecord);
    if (server_) server_->GetIDispatch(FALSE)->Release();
    PixelUndoTest::TearDown();
  }

  // The last recorded command of the document, which must be `id`, and its arguments; with
  // the text tool's settings recorded before it.
  std::vector<VARIANT> RecordedPaste(CImageDocument* doc, DISPID id, UINT count) {
    std::vector<VARIANT> args(count);
    for (VARIANT& v : args) VariantInit(&v);
    CRecordedCommandList& list = doc->history->GetList();
    EXPECT_GE(list.GetCount(), 2);
    if (list.GetCount() < 2) return args;
    CRecordedCommand* paste = list.GetTail();
    EXPECT_EQ(paste->DispatchId(), id);
    for (UINT i = 0; i < count; ++i) EXPECT_TRUE(paste->GetArgument(i, &args[i]));
    bool settings = false;
    for (POSITION pos = list.GetHeadPosition(); pos;)
      if (list.GetNext(pos)->DispatchId() == AUTO_ID_TEXT_SETTINGS) settings = true;
    EXPECT_TRUE(settings) << "the text tool's settings go before the paste";
    return args;
  }

  // The real server on a new document, the clipboard emptied, to play recorded calls on.
  CAutomationServer* ReplayServer(CImageDocument* doc) {
    ClipboardOffer({});
    g_automationServerClass = nullptr;
    ClipboardRegisterMethods();
    server_ = AutoServerCreate();
    if (server_) {
      server_->SetDocument(doc);
      server_->SetExternal(0);
    }
    return server_;
  }

 private:
  CAutomationServer* server_ = nullptr;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  bool terminated;
  size_t codes;
  bool warned;
};

TEST_F(PasteText, TheTextIsReadUpToItsEndAndCutAt1000Bytes) {
  const ReadCase cases[] = {
      {"short", "Limn", true, 4, false},
      {"no 0 in its block", "Limn", false, 4, false},
      {"up to its first 0", std::string("Li\0mn", 5), true, 2, false},
      {"1000 bytes", std::string(1000, 'a'), true, 1000, false},
      {"1500 bytes", std::string(1500, 'a'), true, 1000, true},
      {"a character across byte 1000", std::string(999, 'a') + "\xC3\xA9", true, 999, true},
  };
  for (const ReadCase& c : cases) {
    ClipboardOffer({{CF_TEXT, TextBlock(c.bytes, c.terminated)}});
    Shell().warnings.clear();
    CClipReader clip;
    EXPECT_EQ(ReadClipboardText(clip, 1).size(), c.codes) << c.name;
    EXPECT_EQ(Shell().warnings.size(), c.warned ? 1u : 0u) << c.name;
    if (c.warned && !Shell().warnings.empty()) {
      EXPECT_EQ(Shell().warnings[0], ResLoadString(STR_TEXT_TOO_LONG));
    }
  }
  // Read for a drop, the cut text shows no warning.
  ClipboardOffer({{CF_TEXT, TextBlock(std::string(1500, 'a'))}});
  Shell().warnings.clear();
  CClipReader clip;
  EXPECT_EQ(ReadClipboardText(clip, 0).size(), 1000u);
  EXPECT_TRUE(Shell().warnings.empty());
}

struct BlockCase {
  const char* name;
  std::string text;
  std::vector<uint16_t> codes;  // empty: no block
};

TEST_F(PasteText, LineFeedsAreDroppedAndTheToolsAlignmentTaken) {
  const BlockCase cases[] = {
      {"carriage return, line feed", "AB\r\nC", {'A', 'B', 13, 'C'}},
      {"two line feeds", "A\n\nB", {'A', 'B'}},
      {"line feeds alone", "\n\n", {}},
  };
  ToolState state = {};
  for (const BlockCase& c : cases) {
    TextEditBuffer block = {};
    const int made = TextBlockFromCodes(TextCodesFromUtf8(c.text.c_str()), &state, &block);
    EXPECT_EQ(made, c.codes.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(std::vector<uint16_t>(block.chars, block.chars + block.count), c.codes) << c.name;
    if (made) { EXPECT_EQ(block.chars[block.count], 0) << c.name; }
    TextBlockFree(&block);
  }
  // At most 1000 codes are kept; the alignment is the tool's, one it does not know is left.
  const std::vector<uint16_t> many(1500, 'a');
  const struct {
    int tool, block;
  } aligns[] = {{TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE},
                {TEXT_ALIGN_RIGHT, TEXT_ALIGN_RIGHT},
                {12345, TEXT_ALIGN_LEFT}};
  for (const auto& a : aligns) {
    state.textAlign = a.tool;
    TextEditBuffer block = {};
    ASSERT_EQ(TextBlockFromCodes(many, &state, &block), 1);
    EXPECT_EQ(block.count, 1000);
    EXPECT_EQ(block.align, a.block);
    EXPECT_EQ(block.lineSpacing, 100);
    TextBlockFree(&block);
  }
}

TEST_F(PasteText, TextPastesAsOneTextObjectCentredOnTheTargetAndUndoes) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  DocRecord* record = doc->record;
  ClipboardOffer({{CF_TEXT, TextBlock("Limn")}});
  EXPECT_TRUE(CPasteCommand::CanRun(doc)) << "text alone enables Paste";
  EXPECT_TRUE(CPasteObjectCommand::CanRun(doc));
  ObjectNode* alone = PasteTextAsObject(TextCodesFromUtf8("Limn"), record, nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->rect.x0, 0);
  EXPECT_EQ(alone->rect.bottom, 0);
  EXPECT_EQ(ObjectCount(record), 0) << "the reader adds nothing to the target";
  const std::vector<uint8_t> glyphs =
      AreaBytes(alone->nodeMask, {0, alone->rect.top, alone->rect.x1, 0});
  EXPECT_NE(std::count(glyphs.begin(), glyphs.end(), 0), std::ptrdiff_t(glyphs.size()))
      << "the glyphs show";

  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(record), 1);
  const ObjectNode* pasted = record->objects->next;
  const POINT corner = CentreRectAt(alone->rect, {60, 40});
  EXPECT_EQ(pasted->rect.x0, corner.x);
  EXPECT_EQ(pasted->rect.bottom, corner.y);
  EXPECT_EQ(RectWidth(pasted->rect), RectWidth(alone->rect));
  EXPECT_EQ(RectHeight(pasted->rect), RectHeight(alone->rect));
  EXPECT_EQ(AreaBytes(pasted->nodeMask, {0, alone->rect.top, alone->rect.x1, 0}), glyphs);
  // A text object as the text tool makes one, its anchor moved with it.
  EXPECT_EQ(TextOf(pasted), "Limn");
  ASSERT_NE(pasted->textStyle, nullptr);
  EXPECT_EQ(pasted->textValue1 - pasted->rect.x0, alone->textValue1 - alone->rect.x0);
  EXPECT_EQ(pasted->textValue2 - pasted->rect.bottom, alone->textValue2 - alone->rect.bottom);
  NodeFree(&alone);

  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ObjectCount(record), 0);
  ASSERT_EQ(doc->Redo(), 1);
  ASSERT_EQ(ObjectCount(record), 1);
  EXPECT_EQ(TextOf(record->objects->next), "Limn");

  // As an object, the text floats.
  CImageDocument* floated = NewImageDocument(IMG_GRAY8, 90, 60, 2);
  floated->OnEditPasteObject();
  ASSERT_NE(floated->record->floating, nullptr);
  EXPECT_EQ(TextOf(floated->record->floating), "Limn");
  EXPECT_EQ(floated->record->floating->bitmap->type, IMG_GRAY8);
}

TEST_F(PasteText, APictureBesideTheTextWins) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  ClipboardOffer({{CF_TEXT, TextBlock("Limn")}, {CF_DIB, GreyDib(7, 5)}});
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 1);
  const ObjectNode* pasted = doc->record->objects->next;
  EXPECT_EQ(pasted->textCodes, nullptr);
  EXPECT_EQ(RectWidth(pasted->rect), 7);
  EXPECT_EQ(RectHeight(pasted->rect), 5);
}

TEST_F(PasteText, TextPastesAsANewDocumentOfItsMeasuredSize) {
  OpenedWindows windows;
  std::vector<DocRecord*>& opened = OpenedWindows::Records();
  ClipboardOffer({{CF_TEXT, TextBlock("Limn\r\nText")}});
  ASSERT_EQ(PasteAsNewDocument(), 1);
  ASSERT_EQ(opened.size(), 1u);
  DocRecord* made = opened[0];
  EXPECT_EQ(made->yResolution, 2834646) << "the new-image settings: 72 dots per inch";
  EXPECT_STREQ(made->objects->name, ResLoadString(6474));
  ASSERT_EQ(ObjectCount(made), 1);
  const ObjectNode* text = made->objects->next;
  EXPECT_EQ(TextOf(text), "Limn\rText");
  EXPECT_EQ(text->rect.x0, 0);
  EXPECT_EQ(text->rect.bottom, 0);
  EXPECT_EQ(RectWidth(text->rect), made->width);
  EXPECT_EQ(RectHeight(text->rect), made->height);
  // Two lines: the same text on one line is as high as one of them.
  ObjectNode* oneLine = PasteTextAsObject(TextCodesFromUtf8("Limn"), made, nullptr);
  ASSERT_NE(oneLine, nullptr);
  EXPECT_GT(made->height, RectHeight(oneLine->rect) * 3 / 2);
  NodeFree(&oneLine);

  // Text that shows nothing opens no document.
  ClipboardOffer({{CF_TEXT, TextBlock("\n\n")}});
  EXPECT_EQ(PasteAsNewDocument(), 0);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(PasteText, APasteOfTextRecordsItsTextAndReplaysWithoutTheClipboard) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  ClipboardOffer({{CF_TEXT, TextBlock("Li\r\nmn")}});
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 1);
  const RectL placed = doc->record->objects->next->rect;
  std::vector<VARIANT> args = RecordedPaste(doc, AUTO_ID_PASTE, 3);
  ASSERT_EQ(args[2].vt, VT_BSTR);
  EXPECT_EQ(BstrToUtf8(args[2].bstrVal), "Li\r\nmn");

  // Played onto another document while the clipboard holds nothing, the text comes back.
  CImageDocument* again = NewImageDocument(IMG_RGB24, 120, 80, 4);
  CAutomationServer* server = ReplayServer(again);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(Invoke(server, AUTO_ID_PASTE, args), 0);
  ASSERT_EQ(ObjectCount(again->record), 1);
  const ObjectNode* replayed = again->record->objects->next;
  EXPECT_EQ(TextOf(replayed), "Li\rmn");
  EXPECT_TRUE(RectEqual(&replayed->rect, &placed));
}

TEST_F(PasteText, APasteOfTextIntoTheSelectionReplaysWithoutTheClipboard) {
  const RectL selection = {20, 59, 99, 20};
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  MaskRect(doc->record, selection);
  ClipboardOffer({{CF_TEXT, TextBlock("Limn")}});
  doc->OnEditPasteInto();
  ASSERT_NE(doc->pendingPaste, nullptr);
  const RectL placed = doc->pendingPaste->node->rect;
  std::vector<VARIANT> args = RecordedPaste(doc, AUTO_ID_PASTE_INTO, 1);
  ASSERT_EQ(args[0].vt, VT_BSTR);
  EXPECT_EQ(BstrToUtf8(args[0].bstrVal), "Limn");

  CImageDocument* again = NewImageDocument(IMG_RGB24, 120, 80, 4);
  MaskRect(again->record, selection);
  CAutomationServer* server = ReplayServer(again);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(Invoke(server, AUTO_ID_PASTE_INTO, args), 0);
  ASSERT_NE(again->pendingPaste, nullptr);
  const ObjectNode* replayed = again->pendingPaste->node;
  EXPECT_EQ(TextOf(replayed), "Limn");
  EXPECT_TRUE(RectEqual(&replayed->rect, &placed)) << "centred in the selection";
}

// An enhanced metafile of a header with the bounds and the end record, nothing drawn.
HENHMETAFILE EmptyEmf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::vector<uint8_t> bytes(108 + 20, 0);
  LePutU32(&bytes[0], EMR_HEADER);
  LePutU32(&bytes[4], 108);
  const int32_t bounds[4] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) LePutU32(&bytes[8 + 4 * i], uint32_t(bounds[i]));
  LePutU32(&bytes[40], ENHMETA_SIGNATURE);
  LePutU32(&bytes[44], 0x10000);
  LePutU32(&bytes[48], uint32_t(bytes.size()));
  LePutU32(&bytes[52], 2);
  LePutU16(&bytes[56], 1);
  LePutU32(&bytes[108], EMR_EOF);
  LePutU32(&bytes[112], 20);
  LePutU32(&bytes[120], 16);
  LePutU32(&bytes[124], 20);
  return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
}

TEST_F(PasteText, AnEnhancedMetafileIsReadAfterTextAtTheSizeOfItsBounds) {
  const HENHMETAFILE picture = EmptyEmf(10, 20, 109, 69);
  const HENHMETAFILE huge = EmptyEmf(0, 0, 2000000000, 2000000000);
  ASSERT_NE(picture, 0u);
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 80);
  ClipboardOffer({{CF_TEXT, TextBlock("Limn")}, {CF_ENHMETAFILE, picture}});
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 1);
  EXPECT_EQ(TextOf(doc->record->objects->next), "Limn") << "text goes first";

  ClipboardOffer({{CF_ENHMETAFILE, picture}});
  EXPECT_TRUE(CPasteCommand::CanRun(doc));
  Shell().warnings.clear();
  doc->OnEditPaste();
  ASSERT_EQ(ObjectCount(doc->record), 2);
  const ObjectNode* pasted = NodeTop(doc->record->objects);
  EXPECT_EQ(RectWidth(pasted->rect), 100);
  EXPECT_EQ(RectHeight(pasted->rect), 50);
  const std::vector<uint8_t> area = AreaBytes(pasted->bitmap, {0, 49, 99, 0});
  EXPECT_EQ(area, std::vector<uint8_t>(area.size(), 255)) << "white where nothing is drawn";

  // Bounds too large for memory are refused before anything is made.
  Shell().warnings.clear();
  EXPECT_EQ(NodeFromEnhMetafile(huge), nullptr);
  ASSERT_EQ(Shell().warnings.size(), 1u);
  EXPECT_EQ(Shell().warnings[0], ResLoadString(2039));
  ClipboardOffer({});
  DeleteEnhMetaFile(picture);
  DeleteEnhMetaFile(huge);
}

}  // namespace
}  // namespace cmd_test
