// The text tool on the road: a click places a block, typed keys go into it and a click
// elsewhere commits it as one new object whose mask is the layout's own render of the block and
// whose pixels are the paint colour; undo and redo take it out and bring it back, the recorded
// calls play back to the same object, Esc leaves nothing and the editing keys edit the text.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "document/commands/command_strings.h"
#include "document/commands/align_command.h"
#include "document/commands/crop_commands.h"
#include "document/interaction/marquee.h"
#include "document/commands/text_tool_command.h"
#include "document/commands/undo_settings.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/caret.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "raster/image.h"
#include "tests/platform/user/clipboard_offer.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/text_layout.h"
#include "tools/text_tool.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

// Blue, green, red: a strong red.
const ColorRec kRed = ClrPlain(CLR_RGB, 20, 20, 220, 0);
constexpr int kPoints = 20;
constexpr POINT kAnchor = {20, 70};

class TextTool : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SelectCurrentColor(1, &kRed);
    Select(TOOL_TEXT);
    Settings(0);
  }
  void Settings(int antiAlias) {
    ToolState* s = GetToolState();
    lstrcpynA(s->textFont.lfFaceName, "DejaVu Sans", sizeof s->textFont.lfFaceName);
    s->textSize = kPoints;
    s->textAlign = TEXT_ALIGN_LEFT;
    s->textCharSpacing = 0;
    s->textLineSpacing = 100;
    s->textAntiAlias = antiAlias;
    RefreshCurrentTool();
  }
  CTextTool* Tool() { return static_cast<CTextTool*>(GetCurrentTool()); }
  // The objects above the base node.
  std::vector<ObjectNode*> Objects() const {
    std::vector<ObjectNode*> out;
    for (ObjectNode* n = Record()->objects->next; n; n = n->next) out.push_back(n);
    return out;
  }
  std::vector<uint8_t> MaskBytes(const ImageHeader* mask) const {
    std::vector<uint8_t> out;
    for (int y = 0; mask && y < mask->height; ++y)
      for (int x = 0; x < mask->width; ++x) {
        ColorRec c = {};
        ImgGetPixel(&c, mask, x, y);
        out.push_back(c.comp[0]);
      }
    return out;
  }
  // The layout's own render of the text at the anchor with the road's settings.
  std::vector<uint8_t> Expected(const char* text, int antiAlias, RectL* where) const {
    LOGFONTA font = GetToolState()->textFont;
    TextFontHeight(&font, kPoints, Record()->xResolution);
    TextEditBuffer block = {};
    block.align = TEXT_ALIGN_LEFT;
    block.lineSpacing = 100;
    block.anchor = kAnchor;
    const std::vector<uint16_t> codes = TextCodesFromUtf8(text);
    TextBlockReserve(&block, 256);
    TextBlockInsert(&block, codes.data(), int(codes.size()));
    ImageHeader* coverage = TextRenderCoverage(&font, &block, antiAlias, where);
    std::vector<uint8_t> bytes = MaskBytes(coverage);
    ImgFree(coverage);
    TextBlockFree(&block);
    return bytes;
  }
  // Checks the one object against the layout's render of the text.
  void ExpectOneTextObject(const char* text, int antiAlias) {
    const std::vector<ObjectNode*> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    const ObjectNode* node = objects[0];
    RectL where = {};
    const std::vector<uint8_t> want = Expected(text, antiAlias, &where);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(RectEqual(&node->rect, &where));
    EXPECT_EQ(MaskBytes(node->nodeMask), want);
    EXPECT_EQ(std::string(node->name), text);
    ASSERT_NE(node->textCodes, nullptr);
    EXPECT_EQ(TextCodesToUtf8(node->textCodes, int(TextCodesFromUtf8(text).size())), text);
    // Dark text where the glyphs are: the paint colour under a full mask, and glyphs at all.
    int full = 0;
    for (int y = 0; y < node->nodeMask->height; ++y)
      for (int x = 0; x < node->nodeMask->width; ++x) {
        ColorRec m = {}, c = {};
        ImgGetPixel(&m, node->nodeMask, x, y);
        if (m.comp[0] != 255) continue;
        ++full;
        ImgGetPixel(&c, node->bitmap, x, y);
        EXPECT_EQ(c.comp[0], kRed.comp[0]);
        EXPECT_EQ(c.comp[2], kRed.comp[2]);
      }
    EXPECT_GT(full, 20);
    // The text hangs below and right of the click, a line high.
    EXPECT_EQ(node->rect.top, kAnchor.y);
    EXPECT_GE(node->rect.x0, kAnchor.x - 2);
    EXPECT_LT(RectHeight(node->rect), 40);
  }
  void Type(const char* text) {
    HeadlessType(text);
    Pump();
  }
  // An image point on a glyph of the object, where a click opens it.
  POINT GlyphOf(const ObjectNode* node) const {
    const std::vector<uint8_t> mask = MaskBytes(node->nodeMask);
    for (int y = 0; y < node->nodeMask->height; ++y)
      for (int x = 0; x < node->nodeMask->width; ++x)
        if (mask[size_t(y * node->nodeMask->width + x)] == 255)
          return {node->rect.x0 + x, node->rect.bottom + y};
    ADD_FAILURE() << "no glyph";
    return {};
  }
  // "Limn" typed and committed: its object.
  ObjectNode* CommitLimn() {
    ClickAt(kAnchor);
    Type("Limn");
    ClickAt({80, 10});
    return Objects().size() == 1 ? Objects()[0] : nullptr;
  }
  // An "s" typed at the end of the open text, and the text committed.
  void AppendSAndCommit() {
    HeadlessPress(VK_END);
    Pump();
    Type("s");
    ClickAt({80, 10});
  }
};

TEST_F(TextTool, TypedTextBecomesOneObjectOfTheLayoutsRender) {
  for (int antiAlias : {0, 1}) {
    Settings(antiAlias);
    ClickAt(kAnchor);
    Type("Limn");
    EXPECT_TRUE(Objects().empty()) << "nothing is committed while typing";
    EXPECT_EQ(Tool()->m_block.count, 4);
    ClickAt({80, 10});
    ExpectOneTextObject("Limn", antiAlias);
    if (antiAlias) {
      // Soft edges: levels between none and full.
      int partial = 0;
      for (uint8_t b : MaskBytes(Objects()[0]->nodeMask)) partial += b > 0 && b < 255;
      EXPECT_GT(partial, 0);
    }
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

TEST_F(TextTool, UndoTakesTheObjectOutAndRedoBringsItBackByteForByte) {
  ClickAt(kAnchor);
  Type("Limn");
  ClickAt({80, 10});
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34524)));
  const std::vector<uint8_t> mask = MaskBytes(Objects().at(0)->nodeMask);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_TRUE(Objects().empty());
  ASSERT_EQ(doc_->Redo(), 1);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(MaskBytes(Objects()[0]->nodeMask), mask);
}

// Edit's Undo and Redo items name the text step, not their bare prefix.
TEST_F(TextTool, UndoAndRedoItemsNameTheTextStep) {
  ASSERT_NE(CommitLimn(), nullptr);
  const std::string name = std::string(" ") + ResLoadString(TEXT_TOOL_UNDO_TEXT);
  ASSERT_GT(name.size(), 1u) << "the step has a name";
  EXPECT_EQ(UpdatedState(CMD_ID_UNDO).text.rfind(ResLoadString(CMD_STR_UNDO) + name, 0), 0u);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(UpdatedState(CMD_ID_REDO).text.rfind(ResLoadString(CMD_STR_REDO) + name, 0), 0u);
}

TEST_F(TextTool, TheRecordedCallsPlayBackToTheSameObject) {
  const INT_PTR first = doc_->history->GetCount();
  ClickAt(kAnchor);
  Type("Limn");
  ClickAt({80, 10});
  const std::vector<uint8_t> mask = MaskBytes(Objects().at(0)->nodeMask);
  const RectL rect = Objects()[0]->rect;
  const INT_PTR calls = doc_->history->GetCount();
  ASSERT_GE(calls - first, 2) << "settings and text are entries of their own";
  const std::vector<int32_t> place = RecordedCall(doc_->history->EntryAt(calls - 1));
  EXPECT_EQ(place.at(0), AUTO_ID_PLACE_TEXT);
  EXPECT_EQ(place.at(1), kAnchor.x);
  EXPECT_EQ(place.at(2), 99 - kAnchor.y) << "y from the top";
  const std::unique_ptr<CCommandHistory> script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_TRUE(Objects().empty());
  // Other settings in the tool state: the script's own are played.
  GetToolState()->textSize = 40;
  PlayBack(*script);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_TRUE(RectEqual(&Objects()[0]->rect, &rect));
  EXPECT_EQ(MaskBytes(Objects()[0]->nodeMask), mask);
}

TEST_F(TextTool, EscapeEmptiesTheBlockAndAnEmptyBlockIsNotCommitted) {
  ClickAt(kAnchor);
  Type("Limn");
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(Tool()->m_block.count, 0);
  EXPECT_TRUE(Tool()->m_editing) << "the block stays open";
  ClickAt({80, 10});
  EXPECT_TRUE(Objects().empty());
  Select(TOOL_ELLIPSE);
  EXPECT_TRUE(Objects().empty());
}

TEST_F(TextTool, EditingKeysMoveTheCaretAndEditTheText) {
  ClickAt(kAnchor);
  // Backspace removes before the caret; Home, End and the arrows move it within a line.
  Type("imnx");
  Key(VK_BACK, true);
  Key(VK_BACK, false);
  HeadlessPress(VK_HOME);
  Pump();
  Type("L");
  HeadlessPress(VK_END);
  HeadlessPress(VK_LEFT);
  HeadlessPress(VK_DELETE);
  Pump();
  EXPECT_EQ(TextCodesToUtf8(Tool()->m_block.chars, Tool()->m_block.count), "Lim");
  Type("n");
  ClickAt({80, 10});
  ExpectOneTextObject("Limn", 0);
}

TEST_F(TextTool, LeftAndRightStopAtLineBreaksAndUpKeepsTheColumn) {
  ClickAt(kAnchor);
  Type("ab");
  HeadlessPress(VK_RETURN);
  Type("cdefg");
  Pump();
  CTextTool* tool = Tool();
  ASSERT_EQ(tool->m_block.count, 8);
  EXPECT_EQ(tool->m_block.chars[2], TEXT_LINE_BREAK);
  HeadlessPress(VK_UP);  // column 5 onto a line of 2: its end
  Pump();
  EXPECT_EQ(tool->m_block.caret, 2);
  HeadlessPress(VK_RIGHT);  // not across the break
  Pump();
  EXPECT_EQ(tool->m_block.caret, 2);
  HeadlessPress(VK_UP);  // on the first line: stays
  HeadlessPress(VK_DOWN);
  Pump();
  EXPECT_EQ(tool->m_block.caret, 5);
  HeadlessPress(VK_HOME);
  HeadlessPress(VK_LEFT);  // not back across the break
  Pump();
  EXPECT_EQ(tool->m_block.caret, 3);
  HeadlessPress(VK_DOWN);  // on the last line: stays
  Pump();
  EXPECT_EQ(tool->m_block.caret, 3);
  HeadlessPress(VK_ESCAPE);
  Pump();
}

// What is typed shows at once: the preview draws the glyphs in the paint colour inside the
// block's frame and nothing of that colour outside it.
TEST_F(TextTool, TheTypedTextShowsInThePaintColourInsideItsFrame) {
  ClickAt(kAnchor);
  Type("Limn");
  CTextTool* tool = Tool();
  const RECT frame = tool->m_block.frame;
  ASSERT_GT(frame.right - frame.left, 10);
  RECT client = {};
  GetClientRect(view_->m_hWnd, &client);
  HDC screen = GetDC(view_->m_hWnd);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
  tool->DrawFeedback(dc);
  int inside = 0, outside = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (GetRValue(c) < 150 || GetGValue(c) > 100 || GetBValue(c) > 100) continue;
      const bool in = x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
      ++(in ? inside : outside);
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(view_->m_hWnd, screen);
  HeadlessPress(VK_ESCAPE);
  Pump();
}

// The caret stands where the preview draws: for each alignment and zoom, with a negative
// spacing and an italic face whose first and last glyphs overhang, the preview equals every
// glyph drawn alone at the caret of its index, and a click at a caret puts the caret there.
TEST_F(TextTool, TheCaretStandsWhereThePreviewDrawsItsGlyphs) {
  struct Case {
    int align, anchorX, device, image;
  };
  const Case cases[] = {
      {TEXT_ALIGN_LEFT, 10, 1, 1},  {TEXT_ALIGN_CENTRE, 50, 1, 1}, {TEXT_ALIGN_RIGHT, 90, 1, 1},
      {TEXT_ALIGN_LEFT, 10, 3, 2},  {TEXT_ALIGN_CENTRE, 50, 3, 2}, {TEXT_ALIGN_RIGHT, 90, 3, 2},
  };
  const char* const kText = "jif\rjWolf";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.align << " at " << c.device << ":" << c.image);
    SetZoom(view_, c.device, c.image, nullptr);
    Pump();
    ToolState* s = GetToolState();
    s->textAlign = c.align;
    s->textCharSpacing = -8;
    s->textFont.lfItalic = 1;
    RefreshCurrentTool();
    ClickAt({c.anchorX, 90});
    Type("jif");
    HeadlessPress(VK_RETURN);
    Type("jWolf");
    CTextTool* tool = Tool();
    ASSERT_EQ(TextCodesToUtf8(tool->m_block.chars, tool->m_block.count), kText);
    ASSERT_GT(tool->m_block.overhangLeft, 0);
    if (c.align != TEXT_ALIGN_LEFT) {
      ASSERT_GT(tool->m_block.overhangRight, 0);
    }

    // The caret at each index, walked with the keys.
    std::vector<POINT> carets(size_t(tool->m_block.count) + 1);
    auto press = [&](UINT vk) {
      HeadlessPress(vk);
      Pump();
    };
    press(VK_UP);
    press(VK_HOME);
    for (int i = 0;; ++i) {
      ASSERT_EQ(tool->m_block.caret, i);
      carets[size_t(i)] = tool->m_block.caretPos;
      if (i == tool->m_block.count) break;
      if (tool->m_block.chars[i] == TEXT_LINE_BREAK) {
        press(VK_DOWN);
        press(VK_HOME);
        carets[size_t(++i)] = tool->m_block.caretPos;
      }
      press(VK_RIGHT);
    }

    // The preview against the glyphs drawn one by one at their carets, inside the frame.
    const RECT frame = tool->m_block.frame;
    RECT client = {};
    GetClientRect(view_->m_hWnd, &client);
    HDC screen = GetDC(view_->m_hWnd);
    HDC papers[2];
    HBITMAP sheets[2];
    HGDIOBJ blank[2];
    for (int k = 0; k < 2; ++k) {
      papers[k] = CreateCompatibleDC(screen);
      sheets[k] = CreateCompatibleBitmap(screen, client.right, client.bottom);
      blank[k] = SelectObject(papers[k], sheets[k]);
      FillRect(papers[k], &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    HDC preview = papers[0], alone = papers[1];
    tool->DrawFeedback(preview);
    const DrawContext* ctx = view_->m_ctx;
    HFONT font = CreateFontIndirectA(&tool->m_font);
    HGDIOBJ oldFont = SelectObject(alone, font);
    SetMapMode(alone, MM_ANISOTROPIC);
    SetWindowExtEx(alone, std::abs(ctx->imageExtentX), std::abs(ctx->imageExtentY), nullptr);
    SetViewportExtEx(alone, std::abs(ctx->deviceExtentX), std::abs(ctx->deviceExtentY), nullptr);
    SetBkMode(alone, TRANSPARENT);
    SetTextAlign(alone, TA_LEFT | TA_TOP);
    for (int i = 0; i < tool->m_block.count; ++i) {
      if (tool->m_block.chars[i] == TEXT_LINE_BREAK) continue;
      SetViewportOrgEx(alone, carets[size_t(i)].x, carets[size_t(i)].y, nullptr);
      const std::string glyph = TextCodesToUtf8(tool->m_block.chars + i, 1);
      TextOutA(alone, 0, 0, glyph.c_str(), int(glyph.size()));
    }
    SetMapMode(alone, MM_TEXT);
    SetViewportOrgEx(alone, 0, 0, nullptr);
    int ink = 0, differ = 0;
    for (int y = frame.top - 3; y < frame.bottom + 3; ++y)
      for (int x = frame.left - 3; x < frame.right + 3; ++x) {
        const bool drawn = GetPixel(preview, x, y) != RGB(255, 255, 255);
        ink += drawn;
        differ += drawn != (GetPixel(alone, x, y) != RGB(255, 255, 255));
      }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(differ, 0);
    SelectObject(alone, oldFont);
    DeleteObject(font);
    for (int k = 0; k < 2; ++k) {
      SelectObject(papers[k], blank[k]);
      DeleteObject(sheets[k]);
      DeleteDC(papers[k]);
    }
    ReleaseDC(view_->m_hWnd, screen);

    // A click at a caret away from the frame's grab band puts the caret at that index, also
    // on the top pixel of the caret's line.
    int clicked = 0;
    for (int i = 0; i <= tool->m_block.count; ++i) {
      for (const int dy : {tool->m_caretHeight / 2, 0}) {
        const POINT at = {carets[size_t(i)].x, carets[size_t(i)].y + dy};
        if (at.x < frame.left + 7 || at.x >= frame.right - 7 || at.y < frame.top + 7) continue;
        HeadlessClockAdvance(1000);
        MoveTo(at.x, at.y);
        Button(1, true);
        Button(1, false);
        EXPECT_EQ(tool->m_block.caret, i) << dy;
        EXPECT_EQ(tool->m_block.caretPos.x, carets[size_t(i)].x) << i;
        ++clicked;
      }
    }
    EXPECT_GT(clicked, 4);
    press(VK_ESCAPE);
  }
}

// At a zoom whose line step is not a whole number of device pixels, the hit test takes a
// point on either side of the place where a line is drawn to the line drawn there, however many
// lines come before.
TEST_F(TextTool, TheHitTestFindsTheLineDrawnAtAZoom) {
  SetZoom(view_, 3, 2, nullptr);
  Pump();
  ClickAt(kAnchor);
  constexpr int LINES = 6;
  for (int k = 0; k < LINES; ++k) {
    if (k > 0) HeadlessPress(VK_RETURN);
    Type("Wide");
  }
  CTextTool* tool = Tool();
  HDC dc = GetDC(view_->m_hWnd);
  ASSERT_EQ(TextSelectFont(dc, view_->m_ctx, &tool->m_font, &tool->m_block), 1);
  std::vector<int> tops = {0};
  for (int k = 1, index = 0; k < LINES; ++k) {
    while (tool->m_block.chars[index] != TEXT_LINE_BREAK) ++index;
    ++index;  // the first character of line k
    std::vector<int> pens;
    int top = 0;
    ASSERT_EQ(TextLinePens(dc, &tool->m_font, &tool->m_block, index, &pens, &top), 1);
    tops.push_back(top);
    EXPECT_EQ(TextLineAt(dc, &tool->m_font, &tool->m_block, top), k) << k;
    EXPECT_EQ(TextLineAt(dc, &tool->m_font, &tool->m_block, top - 1), k - 1) << k;
  }
  TextDeselectFont(dc, &tool->m_block);
  ReleaseDC(view_->m_hWnd, dc);
  // The lines stand unevenly apart: the step is a fraction of a device pixel off.
  std::set<int> steps;
  for (size_t k = 1; k < tops.size(); ++k) steps.insert(tops[k] - tops[k - 1]);
  EXPECT_EQ(steps.size(), 2u);
  HeadlessPress(VK_ESCAPE);
  Pump();
}

// Typing and moving the caret keep the block's font; a changed setting lays the block out
// anew at once, and the view repaints the old frame and the new one.
TEST_F(TextTool, TheBlockKeepsItsFontWhileTypedAndLaysOutAnewWhenASettingChanges) {
  ClickAt(kAnchor);
  Type("Li");
  CTextTool* tool = Tool();
  const HFONT font = tool->m_block.font;
  ASSERT_NE(font, HFONT(0));
  Type("mn");
  HeadlessPress(VK_HOME);
  Pump();
  EXPECT_EQ(tool->m_block.font, font);
  struct Case {
    const char* what;
    void (*change)(ToolState*);
  };
  const Case cases[] = {
      {"spacing", [](ToolState* s) { s->textCharSpacing = 50; }},
      {"size", [](ToolState* s) { s->textSize = 30; }},
      {"weight", [](ToolState* s) { s->textFont.lfWeight = 700; }},
  };
  for (const Case& c : cases) {
    const RECT before = tool->m_block.frame;
    Pump();
    c.change(GetToolState());
    RefreshCurrentTool();
    const RECT after = tool->m_block.frame;
    EXPECT_GT(after.right - after.left, before.right - before.left) << c.what;
    RECT dirty = {}, client = {};
    EXPECT_TRUE(GetUpdateRect(view_->m_hWnd, &dirty, FALSE)) << c.what;
    GetClientRect(view_->m_hWnd, &client);
    for (const RECT& frame : {before, after}) {
      RECT shown = {};
      IntersectRect(&shown, &frame, &client);
      EXPECT_TRUE(dirty.left <= shown.left && dirty.top <= shown.top &&
                  dirty.right >= shown.right && dirty.bottom >= shown.bottom)
          << c.what;
    }
  }
  HeadlessPress(VK_ESCAPE);
  Pump();
}

// A block holds at most 1000 characters: a typed character past them changes nothing and an
// inserted run is cut to what fits.
TEST_F(TextTool, TheBlockHoldsAtMostAThousandCharacters) {
  ClickAt(kAnchor);
  CTextTool* tool = Tool();
  const std::vector<uint16_t> run(980, uint16_t('x'));
  tool->TextInsertString(run.data(), int(run.size()));
  const std::vector<uint16_t> more(50, uint16_t('y'));
  tool->TextInsertString(more.data(), int(more.size()));
  ASSERT_EQ(tool->m_block.count, 1000);
  EXPECT_EQ(tool->m_block.caret, 1000);
  EXPECT_EQ(tool->m_block.chars[979], 'x');
  EXPECT_EQ(tool->m_block.chars[999], 'y');
  Type("z");
  EXPECT_EQ(tool->m_block.count, 1000);
  EXPECT_EQ(tool->m_block.chars[999], 'y');
  HeadlessPress(VK_ESCAPE);
  Pump();
}

// Codes past 16 bits and malformed sequences become '?'; a lone surrogate goes out as '?'.
TEST(TextCodes, Utf8BothWays) {
  EXPECT_EQ(TextCodesFromUtf8("a\xC3\xA9\xF0\x9F\x98\x80\xFF"),
            (std::vector<uint16_t>{'a', 0xE9, '?', '?'}));
  const uint16_t codes[] = {'L', 0xE9, 0xD800, 13};
  EXPECT_EQ(TextCodesToUtf8(codes, 4), "L\xC3\xA9?\r");
  EXPECT_EQ(TextCodesFromUtf8(std::string(1200, 'a').c_str()).size(), 1000u);
}

// Typed characters arrive one UTF-8 byte a message: an accented letter is one character of the
// text, a byte that starts no character is '?', and a sequence cut off by the next character
// is dropped.
TEST(TextCodes, TypedBytesMakeOneCodeACharacter) {
  const struct {
    const char* bytes;
    std::vector<uint16_t> codes;
  } cases[] = {
      {"a\xC3\xA9", {'a', 0xE9}},
      {"\xE2\x82\xAC\r", {0x20AC, 13}},
      {"\xA9\xFFz", {'?', '?', 'z'}},
      {"\xC3z", {'z'}},
      {"\xC3\xC3\xBC", {0xFC}},
      {"\xF0\x9F\x98\x80", {'?'}},
      {"\xE0\x80\x80", {'?'}},
  };
  for (const auto& c : cases) {
    CharTypedUtf8 pending = {};
    std::vector<uint16_t> got;
    for (const char* p = c.bytes; *p; ++p) {
      uint16_t code = 0;
      if (TextTakeTypedByte(&pending, uint8_t(*p), &code)) got.push_back(code);
    }
    EXPECT_EQ(got, c.codes) << c.bytes;
  }
}

TEST_F(TextTool, AccentedLettersTypedIntoTheViewBecomeTheirCharacters) {
  ClickAt(kAnchor);
  for (const char* p = "Caf\xC3\xA9 \xC3\xBC"; *p; ++p)
    ::SendMessageA(view_->m_hWnd, WM_CHAR, WPARAM(uint8_t(*p)), 0);
  EXPECT_EQ(Tool()->m_block.count, 6);
  ClickAt({80, 10});
  ExpectOneTextObject("Caf\xC3\xA9 \xC3\xBC", 0);
}

// Ctrl with a letter or Tab sends a control code: none of them is text, which would show as a
// missing-glyph box; Backspace, Enter and Esc keep their edits.
TEST_F(TextTool, ControlCodesAreNotTypedIntoTheText) {
  ClickAt(kAnchor);
  for (const WPARAM code : {WPARAM('a'), WPARAM(2), WPARAM(9), WPARAM(26), WPARAM(31),
                            WPARAM(127), WPARAM('b'), WPARAM(13), WPARAM('c'), WPARAM('x'),
                            WPARAM(8)})
    ::SendMessageA(view_->m_hWnd, WM_CHAR, code, 0);
  CTextTool* tool = Tool();
  EXPECT_EQ(TextCodesToUtf8(tool->m_block.chars, tool->m_block.count), "ab\rc");
  ::SendMessageA(view_->m_hWnd, WM_CHAR, 27, 0);
  EXPECT_EQ(tool->m_block.count, 0);
}

// A click on a text object takes it back into the block with its own settings and out of the
// document; committing puts the edited object in its place in one step, which undo takes back
// to the old object even when the undo list holds one step.
TEST_F(TextTool, ClickingATextObjectReopensItWithItsOwnSettings) {
  const int32_t depth = g_undoDepth;
  SetUndoDepth(1);
  const ObjectNode* node = CommitLimn();
  ASSERT_NE(node, nullptr);
  const std::vector<uint8_t> mask = MaskBytes(node->nodeMask);
  const POINT glyph = GlyphOf(node);
  GetToolState()->textSize = 40;
  GetToolState()->textAlign = TEXT_ALIGN_RIGHT;
  RefreshCurrentTool();
  ClickAt(glyph);
  CTextTool* tool = Tool();
  EXPECT_TRUE(Objects().empty()) << "out of the document while it is edited";
  ASSERT_TRUE(tool->m_editing);
  EXPECT_EQ(TextCodesToUtf8(tool->m_block.chars, tool->m_block.count), "Limn");
  EXPECT_EQ(GetToolState()->textSize, kPoints);
  EXPECT_EQ(GetToolState()->textAlign, TEXT_ALIGN_LEFT);
  EXPECT_EQ(tool->m_block.anchor.x, kAnchor.x);
  EXPECT_EQ(tool->m_block.anchor.y, kAnchor.y);
  AppendSAndCommit();
  ExpectOneTextObject("Limns", 0);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(Objects().size(), 1u) << "the old object is back";
  EXPECT_EQ(MaskBytes(Objects()[0]->nodeMask), mask);
  EXPECT_EQ(std::string(Objects()[0]->name), "Limn");
  ASSERT_EQ(doc_->Redo(), 1);
  ExpectOneTextObject("Limns", 0);
  SetUndoDepth(depth);
}

// A text object's style comes from files and a script's settings from their text: a point size
// and spacings past what the settings page offers are held to its ranges, so that the layout's
// sums stay in range and the frame stays a frame.
TEST_F(TextTool, StylesFromFilesAndScriptsAreHeldToThePagesRanges) {
  ObjectNode* node = CommitLimn();
  ASSERT_NE(node, nullptr);
  auto* style = static_cast<TextObjectRec*>(node->textStyle);
  style->pointSize = 5000;
  style->charSpacing = INT32_MIN;
  style->lineSpacing = INT32_MAX;
  node->textFlag = 0;
  ClickAt(GlyphOf(node));
  CTextTool* tool = Tool();
  ASSERT_TRUE(tool->m_editing);
  EXPECT_EQ(tool->m_pointSize, 1024);
  EXPECT_EQ(tool->m_block.charSpacing, -10);
  EXPECT_EQ(tool->m_block.lineSpacing, 500);
  EXPECT_EQ(GetToolState()->textCharSpacing, -10);
  EXPECT_EQ(GetToolState()->textLineSpacing, 500);
  HeadlessPress(VK_END);
  Type("\rs");
  EXPECT_GT(tool->m_block.frame.right, tool->m_block.frame.left);
  EXPECT_GT(tool->m_block.frame.bottom, tool->m_block.frame.top);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  ClickAt({80, 10});

  ToolState* s = GetToolState();
  s->textSize = 100000;
  s->textCharSpacing = INT32_MAX;
  s->textLineSpacing = 10;
  RefreshCurrentTool();
  EXPECT_EQ(tool->m_pointSize, 1024);
  EXPECT_EQ(tool->m_block.charSpacing, 500);
  EXPECT_EQ(tool->m_block.lineSpacing, 50);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
}

// Paste while a text is open puts the clipboard's text into it at the caret, a carriage return
// and line feed breaking the line once; nothing is committed or asked, and Paste with no text
// open still pastes a text object.
TEST_F(TextTool, PasteIntoAnOpenTextTypesTheClipboardsText) {
  const ToolShellHooks app = ToolShell();
  ToolShellHooks hooks = app;
  static int asked = 0;
  hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                       const char*) { return ++asked, IDYES; };
  ToolShellSetHooks(&hooks);
  const std::string pasted = "\xC3\xA9t\xC3\xA9\r\nmi";
  ClipboardOffer(CF_TEXT, std::vector<uint8_t>(pasted.c_str(), pasted.c_str() + pasted.size() + 1));
  ClickAt(kAnchor);
  Type("Lx");
  Key(VK_LEFT, true);
  Key(VK_LEFT, false);
  doc_->OnEditPaste();
  Pump();
  CTextTool* tool = Tool();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(Objects().empty());
  ASSERT_TRUE(tool->m_editing);
  EXPECT_EQ(TextCodesToUtf8(tool->m_block.chars, tool->m_block.count),
            "L\xC3\xA9t\xC3\xA9\rmix");
  EXPECT_EQ(tool->m_block.caret, 7);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Select(TOOL_ELLIPSE);
  doc_->OnEditPaste();
  Pump();
  EXPECT_EQ(Objects().size(), 1u);
  ToolShellSetHooks(&app);
}

// Whatever moves a text object moves its anchor with it: opened again and committed, the text
// stands where it stood.
TEST_F(TextTool, AMovedTextObjectOpensWhereItStands) {
  struct Case {
    const char* how;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"a crop",
       [this] {
         ASSERT_EQ((new CCropToolCommand(doc_, RectL{10, 90, 89, 20}))->Run(RUN_COMMIT), 1);
       }},
      {"align to the image's left",
       [this] {
         ASSERT_EQ((new CAlignCommand(doc_, ALIGN_LEFT | ALIGN_IMAGE))->Run(RUN_COMMIT), 1);
       }},
      {"copy and paste",
       [this] {
         Select(TOOL_OBJECT_PICK);
         doc_->OnEditCopy();
         doc_->OnEditPaste();
         Select(TOOL_TEXT);
         Settings(0);
       }},
  };
  const int32_t depth = g_undoDepth;
  SetUndoDepth(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NE(CommitLimn(), nullptr);
    const ObjectNode* typed = Objects()[0];
    const POINT offset = {typed->textValue1 - typed->rect.x0, typed->textValue2 - typed->rect.top};
    c.move();
    while (doc_->IsBusy()) AppPumpMessage();
    Pump();
    // Undone and redone, the anchor keeps to its object.
    for (int step = 0; step < 2; ++step) {
      const ObjectNode* n = Objects().back();
      EXPECT_EQ(n->textValue1 - n->rect.x0, offset.x) << step;
      EXPECT_EQ(n->textValue2 - n->rect.top, offset.y) << step;
      ASSERT_EQ(step ? doc_->Redo() : doc_->Undo(), 1);
    }
    const ObjectNode* moved = Objects().back();
    EXPECT_EQ(moved->textValue1 - moved->rect.x0, offset.x);
    EXPECT_EQ(moved->textValue2 - moved->rect.top, offset.y);
    const RectL place = moved->rect;
    ClickAt(GlyphOf(moved));
    ASSERT_TRUE(Tool()->m_editing);
    HeadlessPress(VK_END);
    Pump();
    Type(" ");
    ClickAt({70, 5});
    EXPECT_TRUE(RectEqual(&Objects().back()->rect, &place));
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
    while (doc_->Undo() == 1) {
    }
  }
  SetUndoDepth(depth);
}

int g_answer = IDYES;

// However a reopened block ends without a commit, the object comes back as it was, and neither
// the opening nor the closing leaves a step on the undo lists or a call in the history.
TEST_F(TextTool, AReopenedObjectClosedWithoutCommitComesBack) {
  const ToolShellHooks app = ToolShell();
  ToolShellHooks hooks = app;
  hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                       const char*) { return g_answer; };
  ToolShellSetHooks(&hooks);
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Esc, a click elsewhere",
       [this] {
         Key(VK_ESCAPE, true);
         Key(VK_ESCAPE, false);
         ClickAt({80, 10});
       }},
      {"Esc, another tool",
       [this] {
         Key(VK_ESCAPE, true);
         Key(VK_ESCAPE, false);
         Select(TOOL_ELLIPSE);
       }},
      {"No to the question on leaving",
       [this] {
         Type("s");
         g_answer = IDNO;
         Select(TOOL_ELLIPSE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Select(TOOL_TEXT);
    Settings(0);
    const ObjectNode* node = CommitLimn();
    ASSERT_NE(node, nullptr);
    const std::vector<uint8_t> mask = MaskBytes(node->nodeMask);
    CCommand* made = doc_->GetUndoTop();
    ASSERT_NE(made, nullptr);
    const INT_PTR calls = doc_->history->GetCount();
    ClickAt(GlyphOf(node));
    ASSERT_TRUE(Objects().empty());
    EXPECT_EQ(doc_->GetUndoTop(), made) << "opening is no step";
    c.close();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(MaskBytes(Objects()[0]->nodeMask), mask);
    EXPECT_EQ(doc_->GetUndoTop(), made);
    EXPECT_NE(made->undoRecord, nullptr);
    EXPECT_EQ(doc_->GetRedoTop(), nullptr);
    EXPECT_EQ(doc_->history->GetCount(), calls);
    ASSERT_EQ(doc_->Undo(), 1) << "the undo takes the text back";
    EXPECT_TRUE(Objects().empty());
    g_answer = IDYES;
  }
  ToolShellSetHooks(&app);
}

// An emptied block from a text object gives the object back before any command acts on the
// document: an undo then takes back the step before, the text's own.
TEST_F(TextTool, AnEmptiedReopenedObjectComesBackBeforeACommand) {
  const ObjectNode* node = CommitLimn();
  ASSERT_NE(node, nullptr);
  ClickAt(GlyphOf(node));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  ASSERT_TRUE(Objects().empty());
  doc_->OnEditUndo();
  Pump();
  EXPECT_TRUE(Objects().empty());
  EXPECT_FALSE(Tool()->m_editing);
  ASSERT_NE(doc_->GetRedoTop(), nullptr);
  EXPECT_TRUE(doc_->GetRedoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34524)));
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Objects().size(), 1u);
}

// The history of an edit removes the old object where it stands and places the new text: played
// on the document as it was before, it gives the same one object.
TEST_F(TextTool, AnEditedTextObjectPlaysBackInItsPlace) {
  const ObjectNode* node = CommitLimn();
  ASSERT_NE(node, nullptr);
  const INT_PTR first = doc_->history->GetCount();
  ClickAt(GlyphOf(node));
  AppendSAndCommit();
  ExpectOneTextObject("Limns", 0);
  const std::unique_ptr<CCommandHistory> script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(Objects().size(), 1u);
  PlayBack(*script);
  ExpectOneTextObject("Limns", 0);
}

// A redo records the edit again as it was first recorded: the old object's delete included.
TEST_F(TextTool, ARedoneEditOfATextObjectPlaysBackInItsPlace) {
  const ObjectNode* node = CommitLimn();
  ASSERT_NE(node, nullptr);
  const INT_PTR first = doc_->history->GetCount();
  ClickAt(GlyphOf(node));
  AppendSAndCommit();
  const INT_PTR recorded = doc_->history->GetCount();
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(doc_->history->GetCount(), recorded);
  const std::unique_ptr<CCommandHistory> script = Script(first);
  ASSERT_EQ(doc_->Undo(), 1);
  PlayBack(*script);
  ExpectOneTextObject("Limns", 0);
}

int g_asked = 0;

TEST_F(TextTool, LeavingTheToolAsksWhetherAnOpenBlockIsKept) {
  const ToolShellHooks app = ToolShell();
  ToolShellHooks hooks = app;
  hooks.askAgainYesNo = hooks.askAgainYesNoCancel = [](const char*, UINT, const char*,
                                                       const char*) {
    ++g_asked;
    return g_answer;
  };
  ToolShellSetHooks(&hooks);
  struct Case {
    int answer;
    size_t objects;
  };
  for (const Case c : {Case{IDNO, 0}, Case{IDYES, 1}}) {
    Select(TOOL_TEXT);
    Settings(0);
    g_asked = 0;
    g_answer = c.answer;
    ClickAt(kAnchor);
    Type("Limn");
    Select(TOOL_ELLIPSE);
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(Objects().size(), c.objects) << c.answer;
  }
  ExpectOneTextObject("Limn", 0);
  ToolShellSetHooks(&app);
}

// The question is a dialog: it takes the focus and gives it back to the view while the block is
// still open. Whatever the answer, the tool that is left keeps no caret in the view.
TEST_F(TextTool, LeavingAfterTheQuestionLeavesNoCaretInTheView) {
  const ToolShellHooks app = ToolShell();
  ToolShellHooks hooks = app;
  hooks.askAgainYesNo = [](const char*, UINT, const char*, const char*) {
    const HWND view = ::GetFocus();
    ::SetFocus(0);
    ::SetFocus(view);
    return g_answer;
  };
  ToolShellSetHooks(&hooks);
  for (int answer : {IDYES, IDNO}) {
    Select(TOOL_TEXT);
    Settings(0);
    g_answer = answer;
    ClickAt(kAnchor);
    Type("Limn");
    POINT at = {};
    ASSERT_TRUE(::GetCaretPos(&at)) << "typing shows a caret";
    Select(TOOL_ELLIPSE);
    Pump();
    EXPECT_FALSE(::GetCaretPos(&at)) << answer;
  }
  ToolShellSetHooks(&app);
}

// The committed text is the selected object, and the view outlines it at once, as it does after
// a redo.
TEST_F(TextTool, TheCommittedTextIsOutlinedAsTheSelectedObject) {
  ASSERT_EQ(g_marquee.owner, view_);
  ClickAt(kAnchor);
  Type("Limn");
  ClickAt({80, 10});
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_TRUE(Objects()[0]->selected);
  EXPECT_TRUE(g_marquee.slots[MARQUEE_OBJECTS].hasOutline);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_FALSE(g_marquee.slots[MARQUEE_OBJECTS].hasOutline);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_TRUE(g_marquee.slots[MARQUEE_OBJECTS].hasOutline);
}

}  // namespace
