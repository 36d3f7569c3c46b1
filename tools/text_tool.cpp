/*
 * Runs the on-image text editor: pointer and key actions change the characters, caret or anchor in
 * m_block, and a finished block goes to the document as a command. After a change the frame is
 * placed from the anchor, then the caret from the frame, then the view is scrolled and repainted;
 * each step reads what the one before stored. An existing text object being edited is held out of
 * the object list by m_original until the block is committed or closed. RenderText works apart
 * from the open block: it builds its own from the text and anchor it is given and takes only font
 * and style from the tool.
 */
#include "tools/text_tool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "color/convert.h"
#include "document/commands/command.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/object_redraw.h"
#include "document/commands/text_tool_command.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "foundation/report.h"
#include "foundation/shell_services.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/user/caret.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "raster/draw_context.h"
#include "raster/image_color.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/view_map.h"
#include "tools/tool_cursor.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CTextTool, CToolBase)

namespace {

constexpr int TEXT_CONTEXT_MENU = 12;
// Bytes, not characters: room for 128 codes of 16 bits.
constexpr int BLOCK_BYTES = 256;
constexpr int GRAB_BAND = 7;
constexpr UINT STR_TEXT_TOO_LONG = 1327;
constexpr UINT STR_TEXT_OBJECT_CHANGED = 1317;
constexpr int BOLD = 700, REGULAR = 400;
constexpr UINT STR_TEXT_FINISH = 296;
constexpr UINT STR_PREFS_SECTION = 2604;
constexpr UINT STR_KEY_TEXT_FINISH = 7189;

// Works on a copy, so the caller's rect stays as it is; negative amounts shrink it.
RECT Grown(RECT r, int dx, int dy) {
  InflateRect(&r, dx, dy);
  return r;
}

// PtInRect counts the left and top edges in and the right and bottom out: a left edge at 100 gives
// a band from x 93 to 106. A frame at most 14 pixels wide or high has no inner rect left, so every
// point in it is on the band.
bool OnGrabBand(const RECT& frame, POINT p) {
  const RECT outer = Grown(frame, GRAB_BAND, GRAB_BAND);
  const RECT inner = Grown(frame, -GRAB_BAND, -GRAB_BAND);
  return PtInRect(&outer, p) && !PtInRect(&inner, p);
}

// Any value but centre and right becomes left, so a style read from an object cannot bring in an
// unknown alignment.
int ValidAlign(int align) {
  return align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_RIGHT ? align : TEXT_ALIGN_LEFT;
}

void WarnTooLong() { FrameWarning(ResLoadString(STR_TEXT_TOO_LONG)); }

// Ctrl with a letter, Tab and Delete send codes no font draws: they are not text.
bool IsControlCode(uint16_t code) { return code < 32 || code == 127; }

}  // namespace

// Takes the paint colour through the top image's colour type, and its palette if it has one, so
// the text being typed shows a colour that image can hold. With no record or no top image the
// paint colour is only converted to RGB.
COLORREF TextPreviewColor(const DrawContext* ctx, DocRecord* record) {
  ColorRec paint = {}, held = {};
  CtxGetForeColor(&paint, ctx);
  held = paint;
  const ImageHeader* top = record ? NodeTop(record->objects)->bitmap : nullptr;
  if (top) ClrToImageColor(&held, top, &paint);
  ClrConvert(&held, CLR_RGB, &held);
  // After the conversion the components run blue, green, red, the reverse of what the RGB macro
  // takes.
  uint8_t bgr[3] = {held.comp[0], held.comp[1], held.comp[2]};
  if (top && top->type == IMG_PALETTED && top->palette) PalSnapColor(top->palette, bgr, bgr);
  return RGB(bgr[2], bgr[1], bgr[0]);
}

CTextTool::CTextTool() {
  m_contextMenu = TEXT_CONTEXT_MENU;
  m_nibCursor = 0;
  m_stepImagePoints = 0;
  m_makesUndo = 0;
}

CTextTool::~CTextTool() {
  // Restore is not called here; OnDetach is where an object still held goes back to its document.
  delete m_original;
  TextBlockFree(&m_block);
}

void CTextTool::LoadSettings() {
  const ToolState* s = m_toolState;
  if (!s) return;
  m_font = s->textFont;
  // A size of 0 or less means 12 points; others are clamped, so 2 gives 4 and 2000 gives 1024.
  m_pointSize = s->textSize > 0 ? std::clamp(s->textSize, TEXT_POINTS_MIN, TEXT_POINTS_MAX) : 12;
  m_antiAlias = ToolStateGetAntiAlias(s);
  m_block.align = s->textAlign ? s->textAlign : TEXT_ALIGN_LEFT;
  TextBlockSetSpacings(&m_block, s->textCharSpacing, s->textLineSpacing);
  // Comes last because it works the logical height out from the font and point size just taken
  // over.
  UpdateFontHeight();
}

// Letters reach the text only with the command database's shortcuts off.
void CTextTool::SetEditing(int on) {
  // The shortcuts are switched only when the state changes, so closing paths may call this with 0
  // more than once.
  if (on != m_editing) ToolShell().keyboardShortcuts(!on);
  m_editing = on;
}

int CTextTool::HasFocus() const { return m_view && ::GetFocus() == m_view->m_hWnd; }

// Must run again whenever the font, point size or record changes, before anything is measured.
// Without a view the resolution counts as 72 dpi and the caret is 1 pixel high.
void CTextTool::UpdateFontHeight() {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  TextFontHeight(&m_font, m_pointSize, record ? record->xResolution : 0);
  // A logical font height may be negative, so its size alone is used; the minimum of 1 keeps a
  // caret at small zooms, as a height of 0 would make the system choose one.
  m_caretHeight = m_view ? std::max(1, int(CtxLenToDeviceY(ToolView()->m_ctx,
                                                           int(std::abs(m_font.lfHeight)))))
                         : 1;
}

// Gives the view's device with the block's font selected, or 0 with nothing left to release. The
// block remembers a single earlier font, so each successful call needs its EndMeasure before the
// next one.
HDC CTextTool::BeginMeasure() {
  if (!m_view) return 0;
  HDC dc = ::GetDC(m_view->m_hWnd);
  if (dc && !TextSelectFont(dc, ToolView()->m_ctx, &m_font, &m_block)) {
    ::ReleaseDC(m_view->m_hWnd, dc);
    return 0;
  }
  return dc;
}

void CTextTool::EndMeasure(HDC dc) {
  if (!dc) return;
  TextDeselectFont(dc, &m_block);
  ::ReleaseDC(m_view->m_hWnd, dc);
}

// When the view cannot be measured, the frame keeps its last place.
void CTextTool::PlaceFrame() {
  if (HDC dc = BeginMeasure()) {
    TextPlaceFrame(dc, &m_font, &m_block, ToolView()->m_ctx);
    EndMeasure(dc);
  }
}

// Needs a frame that is up to date, so it follows PlaceFrame. It only stores the position;
// KeepCaretVisible moves the system caret there.
void CTextTool::CaretUpdate() {
  HDC dc = BeginMeasure();
  if (!dc) return;
  std::vector<int> pens;
  int y = 0;
  if (TextLinePens(dc, &m_font, &m_block, m_block.caret, &pens, &y)) {
    // The pens start at the caret's line, not at the text: in "ab", break, "cd" with the caret at
    // 4, the line starts at 3 and pens[1] is used.
    const int column = m_block.caret - TextLineStart(&m_block, m_block.caret);
    m_block.caretPos = {m_block.frame.left + pens[size_t(column)], m_block.frame.top + y};
  }
  EndMeasure(dc);
}

// Gives -1 for a point outside the frame or when nothing can be measured; callers then leave the
// caret where it is.
int CTextTool::CaretFromPoint(POINT p) {
  if (!PtInRect(&m_block.frame, p)) return -1;
  HDC dc = BeginMeasure();
  if (!dc) return -1;
  int line = TextLineAt(dc, &m_font, &m_block, p.y - m_block.frame.top);
  int index = 0;
  // Each break passed uses up one line, so index ends at the start of the line wanted. If the text
  // runs out first, line stays above 0, which marks a point below the last line.
  while (line > 0 && index < m_block.count) {
    if (m_block.chars[index++] == TEXT_LINE_BREAK) --line;
  }
  // Below the last line: the end; else the caret index whose pen is nearest along the line.
  std::vector<int> pens;
  int y = 0;
  const int x = p.x - m_block.frame.left;
  int found = -1;
  if (TextLinePens(dc, &m_font, &m_block, index, &pens, &y)) {
    // Steps on while x lies beyond the midpoint to the next pen: with pens 0, 10, 30 and x 12 it
    // passes 5, stops at 20 and gives k = 1.
    size_t k = 0;
    while (k + 1 < pens.size() && pens[k] + (pens[k + 1] - pens[k]) / 2 < x) ++k;
    found = line > 0 ? m_block.count : index + int(k);
  }
  EndMeasure(dc);
  return found;
}

// Without the focus no caret is made; TOOL_FOCUS_IN makes it later. The old one is destroyed first
// so that the new one gets the current height. A new caret starts hidden until KeepCaretVisible
// shows it.
void CTextTool::BuildCaret() {
  if (!HasFocus()) return;
  DestroyCaretIfAny();
  ::CreateCaret(m_view->m_hWnd, 0, 2, m_caretHeight);
  m_caretShown = 1;
  CaretUpdate();
}

void CTextTool::DestroyCaretIfAny() {
  if (!m_caretShown) return;
  ::HideCaret(m_view ? m_view->m_hWnd : 0);
  ::DestroyCaret();
  m_caretShown = 0;
}

void CTextTool::KeepCaretVisible() {
  if (!m_view) return;
  RECT client;
  ::GetClientRect(m_view->m_hWnd, &client);
  // The caret's top is tested, or its bottom when that hangs below the client area.
  POINT test = m_block.caretPos;
  const bool below = test.y + m_caretHeight > client.bottom;
  if (below) test.y += m_caretHeight;
  if (PointerZone(test.x, test.y) == 0) {
    int dx = test.x < 0 ? test.x - 2 : test.x > client.right ? test.x - client.right + 2 : 0;
    // Enough to bring the whole caret in with a pixel to spare: top 390, height 20 and client
    // bottom 400 give 11.
    int dy = m_block.caretPos.y < 0 ? m_block.caretPos.y - 1
             : below ? m_block.caretPos.y + m_caretHeight - client.bottom + 1
                     : 0;
    const int repeat = m_autoScrollRepeat;
    m_autoScrollRepeat = 0;
    AutoScrollBy(&dx, &dy);
    m_autoScrollRepeat = repeat;
    // Tells OnCharacter that the whole view, not just the frame, needs painting.
    m_scrolled = 1;
  }
  // Comes after the scroll because ScrollPoints shifts caretPos together with the view.
  if (m_caretShown) {
    ::SetCaretPos(m_block.caretPos.x, m_block.caretPos.y);
    ::ShowCaret(m_view->m_hWnd);
  }
}

// Called before a change for the place the block leaves and after it for the place it takes. The
// usual margin of 6 covers the outline that DrawFeedback puts 4 pixels outside the frame.
void CTextTool::InvalidateFrame(int dx, int dy) {
  if (!m_view) return;
  const RECT r = Grown(m_block.frame, dx, dy);
  ::InvalidateRect(m_view->m_hWnd, &r, FALSE);
}

// The block is closed: its caret goes too, also one a returning focus made while a question
// was open.
void CTextTool::Discard() {
  InvalidateFrame(6, 6);
  DestroyCaretIfAny();
  SetEditing(0);
  TextBlockClear(&m_block);
  PutBackOriginal();
}

// Does nothing when no object is held, so every closing path can call it.
void CTextTool::PutBackOriginal() {
  if (!m_original) return;
  m_original->Restore(UNDO_STATE_DONE);
  delete m_original;
  m_original = nullptr;
}

// The cancel choice is for MayEnd, which can refuse to end the tool; OnDetach goes through
// whatever the answer. Section and key are cut to 63 bytes.
int CTextTool::AskFinish(int withCancel) {
  char section[64], key[64];
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_PREFS_SECTION));
  std::snprintf(key, sizeof key, "%s", ResLoadString(STR_KEY_TEXT_FINISH));
  return withCancel ? ToolShell().askAgainYesNoCancel(nullptr, STR_TEXT_FINISH, section, key)
                    : ToolShell().askAgainYesNo(nullptr, STR_TEXT_FINISH, section, key);
}

// Gives 1 when the press is dealt with, also when the user cancels, and 0 when the object cannot
// be loaded.
int CTextTool::OpenTextObject(ObjectNode* node, POINT p) {
  if (node->textFlag && ToolShell().okCancel(ResLoadString(STR_TEXT_OBJECT_CHANGED)) == IDCANCEL) {
    m_pressState = 0;
    return 1;
  }
  if (m_caretShown) ::HideCaret(m_view->m_hWnd);
  // The open block must be committed first, since TextLoadObject overwrites both m_block and
  // m_original.
  if (m_editing && m_block.count > 0) TextCommit();
  SetEditing(0);
  PutBackOriginal();
  if (!TextLoadObject(node)) {
    m_pressState = 0;
    return 0;
  }
  const int index = CaretFromPoint(p);
  if (index >= 0) m_block.caret = index;
  BuildCaret();
  InvalidateFrame(6, 6);
  ::UpdateWindow(m_view->m_hWnd);
  KeepCaretVisible();
  // State 4 keeps the release of this same press from starting a new block or moving the caret.
  m_pressState = 4;
  return 1;
}

// Everything that can run out of memory is made before the tool or the object is touched, so a
// failure leaves m_block and the object list as they were.
int CTextTool::TextLoadObject(ObjectNode* node) {
  CToolView* view = ToolView();
  CImageDocument* doc = view->GetImageDocument();
  ToolState* s = m_toolState;
  // The style block comes from the object list (and so from files): its size is checked and
  // its values held to what the tool can lay out.
  if (!doc || !s || !node->textCodes || node->textStyleBytes < int32_t(sizeof(TextObjectRec)))
    return 0;
  TextObjectRec style;
  std::memcpy(&style, node->textStyle, sizeof style);
  // A name that fills the whole array would otherwise have no end when read as a string.
  style.font.lfFaceName[sizeof style.font.lfFaceName - 1] = 0;
  // Stops at TEXT_MAX_CHARS even if no zero code has come by then.
  int count = 0;
  while (count < TEXT_MAX_CHARS && node->textCodes[count]) ++count;
  DocRecord* holder = DocNewNodeHolder();
  auto* original =
      holder ? new (std::nothrow) CRestoreObjectsUndo(doc, nullptr, 0, holder) : nullptr;
  TextEditBuffer block = {};
  // Two bytes a code plus spare room for typing: 100 codes reserve 456 bytes.
  if (!original || !TextBlockReserve(&block, count * 2 + BLOCK_BYTES)) {
    // The undo step owns the holder once it is made, so only one of the two is released.
    if (original) {
      delete original;
    } else {
      DocFree(&holder);
    }
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  TextBlockInsert(&block, node->textCodes, count);
  block.align = ValidAlign(style.align);
  TextBlockSetSpacings(&block, style.charSpacing, style.lineSpacing);
  // The storage of the local block passes to m_block with the copy, so the old storage is freed
  // first and the local block must not be freed.
  TextBlockFree(&m_block);
  m_block = block;
  m_font = style.font;
  m_family = style.family;
  m_pointSize = std::clamp(int(style.pointSize), TEXT_POINTS_MIN, TEXT_POINTS_MAX);

  // The tool settings take on the object's style, so that a later LoadSettings does not put the
  // previous one back on the block.
  s->textSize = m_pointSize;
  // The settings get only two weights: 600 becomes 400 and 900 becomes 700. m_font keeps the
  // object's own.
  s->textFont.lfWeight = m_font.lfWeight >= BOLD ? BOLD : REGULAR;
  s->textFont.lfItalic = m_font.lfItalic;
  s->textFont.lfUnderline = m_font.lfUnderline;
  s->textAlign = m_block.align;
  s->textCharSpacing = m_block.charSpacing;
  s->textLineSpacing = m_block.lineSpacing;
  ToolStateSetFont(s, s->textFontData, m_font.lfFaceName);
  ToolShell().notifyPanelsObjectsChanged(1);

  // A stored anchor is used unless it is 0, 0 or the object's textFlag is set; then one is worked
  // out from the rect below.
  const bool fromAnchor = (node->textValue1 || node->textValue2) && !node->textFlag;
  // Copied now, because the repaint after the object has left the list still needs the area it
  // covered.
  const RectL old = node->rect;
  m_block.anchor = {node->textValue1, node->textValue2};
  // The object leaves the list, with no step of its own to undo, until the block is committed
  // in its place or closed. It comes back as the only selected object, the one the commit's
  // recorded delete names.
  DocSelectAll(view->GetRecord(), 0);
  node->selected = 1;
  original->Take(node);
  m_original = original;
  ObjectsChanged(doc, old);
  ObjectsRedraw(doc, old);
  ::UpdateWindow(m_view->m_hWnd);
  SetEditing(1);
  // The stored height is replaced by one for this record's resolution, before the block is
  // measured.
  UpdateFontHeight();
  if (!fromAnchor) {
    // Measured anew and centred on where the object was.
    HDC dc = BeginMeasure();
    int left = 0, right = 0;
    const SIZE size = dc ? TextMeasure(dc, &m_font, &m_block, &left, &right) : SIZE{0, 0};
    EndMeasure(dc);
    // For an object from x 100 to 300 and text 80 wide, the centre is 200: the anchor goes to 160
    // for left, 200 for centre and 240 for right alignment, plus the left overhang. Its y is half
    // the text height below the old centre. If nothing could be measured, the anchor is the centre
    // itself.
    const int centreX = (old.x0 + old.x1) / 2;
    const int shift = m_block.align == TEXT_ALIGN_CENTRE  ? 0
                      : m_block.align == TEXT_ALIGN_RIGHT ? size.cx / 2
                                                          : -size.cx / 2;
    m_block.anchor = {centreX + shift + left, (old.top + old.bottom) / 2 + size.cy / 2};
  }
  PlaceFrame();
  return 1;
}

void CTextTool::TextCommit() {
  CToolView* view = m_view ? ToolView() : nullptr;
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  if (!doc || m_block.count == 0) return;
  auto* command = new (std::nothrow)
      CToolCommand34524(doc, this, TextCodesToUtf8(m_block.chars, m_block.count), m_block.anchor);
  if (!command) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  // The object the block came from is back for the command, which puts the text in its place.
  if (m_original) {
    // The id must be read before PutBackOriginal deletes m_original.
    command->replaces = m_original->holder->objects->id;
    PutBackOriginal();
  }
  InvalidateFrame(6, 6);
  // While this is set, MayEnd and OnDetach neither ask about the block nor commit it a second
  // time.
  m_committing = 1;
  command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND);
  m_committing = 0;
  // The block is closed only after the run, as RenderText reads its alignment and spacings.
  Discard();
}

// Gives 1 when an object was added to the record, with the changed area in rect. The open block's
// characters, caret and frame are not touched.
int CTextTool::RenderText(const char* text, POINT anchor, RectL* rect) {
  CToolView* view = m_view ? ToolView() : nullptr;
  DocRecord* record = view ? view->GetRecord() : nullptr;
  if (!record) return 0;
  const std::vector<uint16_t> codes = TextCodesFromUtf8(text);
  TextEditBuffer block = {};
  // Only plain settings are copied, not the whole struct: a shared font or storage would be
  // released twice.
  block.align = m_block.align;
  block.charSpacing = m_block.charSpacing;
  block.lineSpacing = m_block.lineSpacing;
  block.anchor = anchor;
  // One code more than the text for the closing zero: 5 codes take 12 bytes.
  if (!TextBlockReserve(&block, int32_t(codes.size() + 1) * 2)) return 0;
  TextBlockInsert(&block, codes.data(), int(codes.size()));
  LOGFONTA font = m_font;
  TextFontHeight(&font, m_pointSize, record->xResolution);
  ObjectNode* node = TextRenderObject(record, m_ctx ? m_ctx : view->m_ctx, &font, &block,
                                      m_family, m_pointSize, m_antiAlias, rect);
  TextBlockFree(&block);
  return node ? 1 : 0;
}

// A string too long is warned about but still inserted as far as it fits: 20 codes into a block of
// 990 add 10.
void CTextTool::TextInsertString(const uint16_t* codes, int count) {
  if (!m_editing || !codes || count <= 0) return;
  if (m_block.count + count > TEXT_MAX_CHARS) WarnTooLong();
  // Taken before the insertion, since PlaceFrame may move the frame as well as widen it.
  const RECT before = Grown(m_block.frame, 6, 6);
  if (TextBlockInsert(&m_block, codes, count) < 0) return;
  PlaceFrame();
  CaretUpdate();
  KeepCaretVisible();
  if (m_view) {
    ::InvalidateRect(m_view->m_hWnd, &before, FALSE);
    InvalidateFrame(6, 6);
  }
}

// The result tells whether a block was open to take the text, not how much of it went in.
int CTextTool::InsertText(const uint16_t* codes, int count) {
  if (!m_editing) return 0;
  TextInsertString(codes, count);
  return 1;
}

void CTextTool::OnCharacter(UINT byte, UINT, UINT) {
  if (!m_editing || !m_view) return;
  uint16_t code = 0;
  if (!TextTakeTypedByte(&m_typed, byte, &code)) return;
  // Cleared here so that it tells below whether this very character scrolled the view.
  m_scrolled = 0;
  switch (code) {
    case 8:
      InvalidateFrame(12, 6);
      if (m_block.caret > 0) TextBlockErase(&m_block, m_block.caret - 1);
      break;
    // Escape empties the text but keeps the block open; an object held by m_original stays out
    // until the block closes.
    case 27:
      InvalidateFrame(6, 6);
      TextBlockClear(&m_block);
      break;
    default: {
      if (code != 13 && IsControlCode(code)) return;
      if (code == 13) InvalidateFrame(12, 6);
      // Unlike a pasted string, a typed character that does not fit is refused outright.
      if (m_block.count + 1 > TEXT_MAX_CHARS) {
        WarnTooLong();
        return;
      }
      if (TextBlockInsert(&m_block, &code, 1) < 0) return;
      break;
    }
  }
  PlaceFrame();
  CaretUpdate();
  KeepCaretVisible();
  if (m_scrolled)
    ::InvalidateRect(m_view->m_hWnd, nullptr, FALSE);
  else
    InvalidateFrame(6, 6);
}

int CTextTool::OnAction(int code) {
  // With no block open these codes have nothing to act on, but give the same result as at the end
  // of the method. The range tests here and there depend on the order of the TOOL_ codes.
  if (code >= TOOL_KEY_DELETE && code <= TOOL_FOCUS_IN && !m_editing)
    return code <= TOOL_KEY_DOWN || code >= TOOL_VIEW_SIZED ? 1 : 0;
  const POINT p = GetCurrentDevicePoint();
  switch (code) {
    // m_pressState carries the choice to the release: 1 drags the frame, 2 sets the caret, 3
    // starts a new block, 4 has opened an object.
    case TOOL_PRESSED: {
      if (m_editing && OnGrabBand(m_block.frame, p)) {
        m_pressState = 1;
        if (m_caretShown) ::HideCaret(m_view->m_hWnd);
      } else if (m_editing && PtInRect(&m_block.frame, p)) {
        m_pressState = 2;
      } else {
        m_pressState = 3;
        const POINT image = GetCurrentImagePoint();
        ObjectNode* node = DocObjectAtPoint(ToolView()->GetRecord(), &image, 0);
        if (node && node->textStyle) return OpenTextObject(node, p);
      }
      return 1;
    }
    case TOOL_MOVED:
      if (m_pressState == 1 && HasFocus()) {
        // The frame and anchor stay put during the drag. Both rectangles are the frame shifted by
        // the pointer's way from the press, and a second XOR drawing in one place undoes the
        // first.
        const RECT& f = m_block.frame;
        const POINT start = GetStartDevicePoint(), prev = GetPrevDevicePoint();
        const POINT was = {prev.x - start.x, prev.y - start.y};
        const POINT now = {p.x - start.x, p.y - start.y};
        DrawXorRect(0, f.left + was.x, f.top + was.y, f.right + was.x, f.bottom + was.y, 0);
        DrawXorRect(0, f.left + now.x, f.top + now.y, f.right + now.x, f.bottom + now.y, 0);
      }
      return 1;
    case TOOL_RELEASED:
      if (m_pressState == 1) {
        const RECT old = Grown(m_block.frame, 6, 6);
        // The way is taken in image points because the anchor is one; the frame then follows at
        // the current zoom.
        const POINT start = GetStartImagePoint(), now = GetCurrentImagePoint();
        m_block.anchor.x += now.x - start.x;
        m_block.anchor.y += now.y - start.y;
        PlaceFrame();
        CaretUpdate();
        ::InvalidateRect(m_view->m_hWnd, &old, FALSE);
        InvalidateFrame(6, 6);
        ::UpdateWindow(m_view->m_hWnd);
        KeepCaretVisible();
      } else if (m_pressState == 2) {
        const int index = CaretFromPoint(p);
        if (index >= 0) m_block.caret = index;
        CaretUpdate();
        KeepCaretVisible();
      } else if (m_pressState == 4) {
        SetEditing(1);
      } else if (m_pressState == 3) {
        // A click outside finishes the open block and starts an empty one at the pointer.
        // PutBackOriginal is still needed for a block that was emptied, which TextCommit passes
        // over.
        if (m_editing && m_block.count > 0) TextCommit();
        PutBackOriginal();
        UpdateFontHeight();
        TextBlockClear(&m_block);
        m_block.anchor = GetCurrentImagePoint();
        SetEditing(1);
        PlaceFrame();
        BuildCaret();
        KeepCaretVisible();
      }
      m_pressState = 0;
      return 1;
    case TOOL_KEY_DELETE:
      InvalidateFrame(12, 6);
      TextBlockErase(&m_block, m_block.caret);
      PlaceFrame();
      InvalidateFrame(6, 6);
      break;
    case TOOL_KEY_LEFT:
      // Left and right stop at a line break, so these keys keep the caret on its line.
      if (m_block.caret > 0 && m_block.chars[m_block.caret - 1] != TEXT_LINE_BREAK)
        --m_block.caret;
      break;
    case TOOL_KEY_RIGHT:
      if (m_block.caret < m_block.count && m_block.chars[m_block.caret] != TEXT_LINE_BREAK)
        ++m_block.caret;
      break;
    case TOOL_KEY_HOME:
      m_block.caret = TextLineStart(&m_block, m_block.caret);
      break;
    case TOOL_KEY_END:
      m_block.caret = TextLineEnd(&m_block, m_block.caret);
      break;
    case TOOL_KEY_UP:
    case TOOL_KEY_DOWN: {
      // Up and down keep the character column, not the pixel position. In "abcd", break, "ef",
      // down from 4 aims at 5 + 4 and is held to the line's end, 7.
      const int start = TextLineStart(&m_block, m_block.caret);
      const int column = m_block.caret - start;
      int target;
      if (code == TOOL_KEY_UP) {
        if (start == 0) break;
        // The index before a line's start is the break that ends the line above.
        target = TextLineStart(&m_block, start - 1);
      } else {
        const int end = TextLineEnd(&m_block, m_block.caret);
        if (end >= m_block.count) break;
        target = end + 1;
      }
      m_block.caret = std::min(target + column, TextLineEnd(&m_block, target));
      break;
    }
    case TOOL_VIEW_SIZED:
    case TOOL_VIEW_MOVED:
    case TOOL_VIEW_SCROLLED:
      // The frame is in device pixels, so it is worked out again from the anchor when the view
      // changes.
      PlaceFrame();
      break;
    case TOOL_FOCUS_IN:
      UpdateFontHeight();
      BuildCaret();
      break;
    case TOOL_FOCUS_OUT:
      DestroyCaretIfAny();
      // Returns at once: there is no caret left to place or show.
      return 1;
    default:
      return 0;
  }
  CaretUpdate();
  KeepCaretVisible();
  return code <= TOOL_KEY_DOWN || code >= TOOL_VIEW_SIZED ? 1 : 0;
}

void CTextTool::OnAfterAction(int code) {
  if (code != TOOL_PRESSED || m_pressState != 4) CToolBase::OnAfterAction(code);
}

void CTextTool::OnHover(int x, int y) {
  if (!m_view) return;
  if (m_editing && OnGrabBand(m_block.frame, {x, y}))
    ToolShowCursor(m_view->m_hWnd, CURSOR_ARROW);
  else
    ToolShell().updateViewCursor(0);
}

// Only device positions shift; the anchor is in image points and stays.
void CTextTool::ScrollPoints(int dx, int dy) {
  CToolBase::ScrollPoints(dx, dy);
  m_block.caretPos.x += dx;
  m_block.caretPos.y += dy;
  OffsetRect(&m_block.frame, dx, dy);
}

int CTextTool::OnColorChanged(int which, LPARAM data) {
  // The preview is drawn in the paint colour, so it must be painted again.
  if (m_editing) InvalidateFrame(6, 6);
  return CToolBase::OnColorChanged(which, data);
}

void CTextTool::DrawFeedback(HDC dc) {
  if (m_editing && m_view) {
    RECT clip;
    ::GetClipBox(dc, &clip);
    const RECT f = Grown(m_block.frame, 6, 6);
    RECT meets;
    if (IntersectRect(&meets, &f, &clip)) {
      const COLORREF old = ::SetTextColor(dc, TextPreviewColor(ToolView()->m_ctx,
                                                              ToolView()->GetRecord()));
      if (TextSelectFont(dc, ToolView()->m_ctx, &m_font, &m_block)) {
        TextDrawLines(dc, {m_block.frame.left, m_block.frame.top}, &m_font, &m_block);
        TextDeselectFont(dc, &m_block);
      }
      ::SetTextColor(dc, old);
      // An empty block shows no outline, only its caret.
      if (m_block.count > 0 && m_block.frame.left != m_block.frame.right)
        DrawXorRect(dc, m_block.frame.left - 4, m_block.frame.top - 4, m_block.frame.right + 4,
                    m_block.frame.bottom + 4, 0);
    }
  }
  CToolBase::DrawFeedback(dc);
}

void CTextTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  LoadSettings();
  if (m_editing) {
    // Laid out anew: what showed of the block and what it covers now are painted again.
    const RECT before = Grown(m_block.frame, 6, 6);
    PlaceFrame();
    // Made anew rather than moved, as the new settings may change its height.
    BuildCaret();
    KeepCaretVisible();
    if (m_view) {
      ::InvalidateRect(m_view->m_hWnd, &before, FALSE);
      InvalidateFrame(6, 6);
    }
  }
}

// Drops an open block without asking or committing; a held object goes back unchanged.
int CTextTool::OnApplyState(ToolState* state) {
  const int result = CToolBase::OnApplyState(state);
  SetEditing(0);
  m_pressState = 0;
  // Forgets a UTF-8 sequence received only in part, so it cannot join with the next byte typed.
  m_typed.count = 0;
  TextBlockClear(&m_block);
  PutBackOriginal();
  LoadSettings();
  return result;
}

void CTextTool::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  TextBlockFree(&m_block);
  TextBlockReserve(&m_block, BLOCK_BYTES);
  SetEditing(0);
  m_pressState = 0;
  UpdateFontHeight();
}

void CTextTool::OnDetach() {
  DestroyCaretIfAny();
  // There is no way to cancel here, so any answer but yes drops the text.
  if (m_editing && m_block.count > 0 && !m_committing) {
    if (AskFinish(0) == IDYES) TextCommit();
    Discard();
  }
  // Still needed for an emptied block, which skips the question above.
  PutBackOriginal();
  SetEditing(0);
  TextBlockFree(&m_block);
  // Runs last because the steps above use m_view.
  CToolBase::OnDetach();
}

// A command may not act on the document while a text object is out of it: an emptied block
// from one puts it back without a question.
int CTextTool::MayEnd(int flag) {
  if (m_editing && (m_block.count > 0 || m_original) && !m_committing) {
    const int answer = m_block.count > 0 ? AskFinish(1) : IDNO;
    if (answer == IDCANCEL) return 0;
    // TextCommit closes the block itself when it runs the command; the Discard after it also
    // covers an answer of no and a command that could not be made.
    if (answer == IDYES) TextCommit();
    Discard();
  }
  return CToolBase::MayEnd(flag);
}

int CTextTool::StopOutside() { return !m_editing && (m_modifiers & TOOL_MOD_LEFT) ? 1 : 0; }

// Only dragging the frame with the left button scrolls the view.
int CTextTool::WantsAutoScroll() {
  return (m_modifiers & TOOL_MOD_LEFT) && m_pressState == 1 ? 1 : 0;
}
