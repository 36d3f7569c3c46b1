/*
 * Builds the preview's two docked tool bars and keeps their buttons, zoom box, state picture and
 * tooltips in step with the preview. A bar's Setup creates the window with its tooltip control and
 * images first, then appends items from left to right, with m_width as the running position, and
 * docks the bar last. Zoom travels both ways as text: ShowZoom writes the layout's zoom into the
 * box, and ApplyZoomText parses the box and sets the layout. Both directions use the same resource
 * strings, so a text from the list is recognised when it is read back. Mouse messages are relayed
 * by hand to the tooltip control.
 */
#include "print/preview/ui/preview_bars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "framework/doc/frame.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_draw.h"
#include "platform/user/metrics.h"
#include "platform/user/input.h"
#include "print/preview/preview_layout.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/ui/print_style_combo.h"

namespace {

constexpr UINT STR_CLOSE = 13526;
constexpr UINT STR_OPTIONS = 13552;
constexpr UINT STR_ZOOM_FORMAT = 13556;
// The first of FIT_COUNT consecutive strings: fit mode 1 has 13557 and mode 5 has 13561.
constexpr UINT STR_FIT_FIRST = 13557;
constexpr int FIT_COUNT = 5;
constexpr UINT STR_MAIN_CAPTION = 13605;
constexpr UINT STR_OPTION_CAPTION = 13606;
// The first of four consecutive tips, in the order of the state images.
constexpr UINT STR_STATE_FIRST = 13600;
constexpr UINT STR_OPTIONS_TIP = 13528;
constexpr UINT STR_CLOSE_TIP = 13529;
constexpr UINT STR_STYLES_TIP = 13530;
constexpr UINT STR_ZOOM_TIP = 13535;
constexpr UINT BMP_BUTTONS = 12306;
constexpr UINT BMP_STATE = 12318;
constexpr int BUTTON_IMAGES = 28;
constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;
constexpr int STATE_IMAGE_WIDTH = 24;
constexpr int STATE_IMAGE_HEIGHT = 22;
constexpr int STATE_IMAGES = 4;
constexpr int STATE_GROW = 4;
// Pixels of this colour in the bitmaps become transparent when the strips are loaded.
constexpr COLORREF IMAGE_MASK = RGB(0, 128, 128);
constexpr POINT STATE_IMAGE_AT = {3, 0};
constexpr UINT ID_STATE_WINDOW = 5010;
constexpr int BUTTON_WIDTH = 23;
constexpr int STATE_WIDTH = 24;
constexpr int BAR_HEIGHT = 28;
constexpr int ITEM_HEIGHT = 23;
constexpr int SEPARATOR = 8;
constexpr double PERCENT = 100.0;
const int kZoomSteps[] = {10, 25, 50, 75, 100, 200, 400};
// The list holds the five fits at 0 to 4 and then the steps, so 10, 25, 50 and 75 take 5 to 8 and
// 100 stands at 9. A step added before 100 shifts this.
constexpr int ZOOM_DEFAULT_ENTRY = FIT_COUNT + 4;  // 100 %

// The main bar's command buttons, separators (0) between them.
const UINT kMainButtons1[] = {0, PRV_CMD_PRINT, 0, PRV_CMD_PREV, PRV_CMD_NEXT, 0};
// The buttons come in three runs because other controls stand between them: the zoom box after the
// first run and Close after the second.
const UINT kMainButtons2[] = {PRV_CMD_ZOOM_TOOL, 0};
const UINT kMainButtons3[] = {0, PRV_CMD_PICK};
// The option bar's, the mirror last before the state window.
const UINT kOptionButtons[] = {PRV_CMD_COMPOSITE, PRV_CMD_ALL_PLATES, PRV_CMD_PLATES_SHOWN, PRV_CMD_PLATES_MIXED,
                               PRV_CMD_PLATES_OFF, PRV_CMD_AUTO_PLATES, PRV_CMD_NEGATIVE, PRV_CMD_MIRROR};

// The images of bitmap 12306 by command.
struct ButtonImageRec {
  UINT id;
  int image;
};
// A command missing here gets image -1 from PrvButtonImage, and its button is drawn as a bare
// frame.
const ButtonImageRec kButtonImages[] = {
    {PRV_CMD_PRINT, 0},          {PRV_CMD_PRINT_NOW, 1},    {PRV_CMD_PRINTER_SETUP, 2},
    {PRV_CMD_PREV, 3},           {PRV_CMD_NEXT, 4},           {PRV_CMD_ZOOM_TOOL, 5},
    {PRV_CMD_PICK, 6},           {PRV_CMD_COMPOSITE, 16},     {PRV_CMD_ALL_PLATES, 17},
    {PRV_CMD_PLATES_SHOWN, 18},  {PRV_CMD_PLATES_MIXED, 19},  {PRV_CMD_PLATES_OFF, 20},
    {PRV_CMD_PLATES_AUTO, 21},   {PRV_CMD_PLATES_MANUAL, 22}, {PRV_CMD_AUTO_PLATES, 23},
    {PRV_CMD_MIRROR, 24},        {PRV_CMD_NEGATIVE, 25},
};

// A tooltip's text, cut to the 59 bytes a tip holds.
std::string TipText(const char* text) {
  constexpr int TIP_BYTES = 59;
  return std::string(text, size_t(CharCutLength(text, TIP_BYTES)));
}


// The stock font belongs to the system, so nobody has to free it when the controls go.
void UseBarFont(CWnd* control) {
  control->SendMessage(WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

// The zoom box's edit field: Enter applies the typed zoom, Esc leaves it; both give the view
// the focus.
class CPreviewZoomEdit : public CWnd {
 public:
  CPreviewZoomEdit(CPreviewToolBar* bar, CPrintPreview* preview) : m_bar(bar), m_preview(preview) {}

 protected:
  // Enter and Esc are kept from the edit control's default handling, which would beep at them in a
  // single-line field. Text that cannot be parsed leaves the zoom as it was, but the focus still
  // returns to the view.
  void OnChar(UINT key, UINT, UINT) {
    if (key == VK_RETURN) {
      m_bar->ApplyZoomText(false);
      m_preview->InvalidateView();
      m_preview->FocusClient();
    } else if (key == VK_ESCAPE) {
      m_preview->FocusClient();
    } else {
      Default();
    }
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The zoom box's tip shows over its edit part too.
    const HWND box = m_bar->ZoomBox();
    PrvRelayToTips(PrvBarTips(box), box, message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // The object lives as long as its window and must therefore come from new. Setup deletes it
  // itself only when the subclassing failed, since this call then never comes.
  void PostNcDestroy() override { delete this; }

  CPreviewToolBar* m_bar;
  CPrintPreview* m_preview;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewZoomEdit, CWnd)
  ON_WM_CHAR()
END_MESSAGE_MAP()

}  // namespace

// Answers the fit mode 1 to 5, 0 for a percentage, or -1 for unusable text; `percent` is left
// alone for a fit. strtod stops at the first character that is no part of a number, so "150 %"
// gives 150. Text without a number reads as 0 and is refused, as are a typed zero and an overflow
// to infinity.
int PrvZoomTextParse(const char* text, double* percent) {
  for (int mode = 1; mode <= FIT_COUNT; ++mode)
    if (std::strcmp(text, ResLoadString(STR_FIT_FIRST + UINT(mode) - 1)) == 0) return mode;
  *percent = std::strtod(text, nullptr);
  return *percent != 0 && std::isfinite(*percent) ? 0 : -1;
}

// `zoom` is a factor and is shown in whole percent: 0.666 becomes 67. For a fit mode it is
// ignored.
std::string PrvZoomText(int mode, double zoom) {
  if (mode >= 1 && mode <= FIT_COUNT) return ResLoadString(STR_FIT_FIRST + UINT(mode) - 1);
  char text[64];
  std::snprintf(text, sizeof text, ResLoadString(STR_ZOOM_FORMAT), int(std::lround(zoom * PERCENT)));
  return text;
}

// The order fixes the list positions that ZOOM_DEFAULT_ENTRY counts on; the zoom box is created
// without sorting, so it keeps them.
std::vector<std::string> PrvZoomListTexts() {
  std::vector<std::string> texts;
  for (int mode = 1; mode <= FIT_COUNT; ++mode) texts.push_back(PrvZoomText(mode, 0));
  for (int step : kZoomSteps) texts.push_back(PrvZoomText(0, step / PERCENT));
  return texts;
}

// The caller owns the list and destroys it. The strip can be deleted at once because the image
// list keeps its own copy. If the bitmap cannot be loaded, the list comes back empty, not null.
HIMAGELIST PrvLoadImages(UINT bitmap, int width, int height, int count, int grow) {
  const HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, count, grow);
  if (!list) return 0;
  if (const HBITMAP strip = LoadBitmapA(AppGetResourceModule(), bitmap)) {
    ImageList_AddMasked(list, strip, IMAGE_MASK);
    DeleteObject(strip);
  }
  return list;
}

int PrvButtonImage(UINT id) {
  for (const ButtonImageRec& rec : kButtonImages)
    if (rec.id == id) return rec.image;
  return -1;
}

// Answers 0 when the parent is not one of these bars; PrvSetTip and PrvRelayToTips both take that
// as nothing to do.
HWND PrvBarTips(HWND control) {
  auto* bar = dynamic_cast<CPreviewBar*>(CWnd::FromHandlePermanent(::GetParent(control)));
  return bar ? bar->Tooltips() : 0;
}

void PrvSetTip(HWND tips, HWND owner, UINT_PTR id, const RECT* area, const char* text, UINT flags) {
  if (!tips) return;
  const std::string tip = TipText(text);
  TOOLINFO info = {};
  info.cbSize = sizeof info;
  // Without an area the tool is a whole window and `id` must be its handle; with one, `id` is a
  // plain number and the rectangle lies in the owner's client area.
  info.uFlags = flags | (area ? 0 : TTF_IDISHWND);
  info.hwnd = owner;
  info.uId = id;
  if (area) info.rect = *area;
  // The text is a local copy, which is enough because the message is sent, not posted, and the
  // tooltip control copies the string.
  info.lpszText = const_cast<LPSTR>(tip.c_str());
  ::SendMessageA(tips, TTM_ADDTOOLA, 0, LPARAM(&info));
}

void PrvRelayToTips(HWND tips, HWND tool, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!tips || (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_LBUTTONUP)) return;
  // The halves go through short because a captured mouse can be left of or above the window:
  // 0xFFFB has to read as -5, not 65531. The message structure needs the point in screen
  // coordinates, while lParam stays as it came.
  POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  ::ClientToScreen(tool, &at);
  MSG msg = {tool, message, wParam, lParam, DWORD(GetMessageTime()), at};
  ::SendMessageA(tips, TTM_RELAYEVENT, 0, LPARAM(&msg));
}

void CPreviewBarButton::SetChecked(bool checked) {
  // Setting the same state again causes no repaint, so repeated updates do not make the button
  // flicker.
  if (checked == m_checked) return;
  m_checked = checked;
  // The background need not be erased, because DrawItem fills the whole button itself.
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewBarButton::DrawItem(LPDRAWITEMSTRUCT item) {
  const HDC dc = item->hDC;
  RECT r = item->rcItem;
  const bool down = m_checked || (item->itemState & ODS_SELECTED);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The cast is unchecked, so such a button may only be created as the child of a CPreviewBar.
  const HIMAGELIST images = static_cast<CPreviewBar*>(GetParent())->Images();
  if (m_image < 0 || !images) return;
  const int shift = down ? 1 : 0;
  // In a button of 23 by 23 the image stands at 3, 4; pressed or checked it moves to 4, 5 along
  // with the sunken edge.
  const int x = (r.left + r.right - IMAGE_WIDTH) / 2 + shift, y = (r.top + r.bottom - IMAGE_HEIGHT) / 2 + shift;
  if (!(item->itemState & ODS_DISABLED)) {
    ImageList_Draw(images, m_image, dc, x, y, ILD_TRANSPARENT);
    return;
  }
  // Disabled: the image's shape embossed in the shadow colour over the highlight.
  const HDC shape = CreateCompatibleDC(dc);
  const HBITMAP bits = CreateCompatibleBitmap(dc, IMAGE_WIDTH, IMAGE_HEIGHT);
  const HGDIOBJ old = SelectObject(shape, bits);
  // The mask comes out black where the image is solid and white where it is transparent, which is
  // the form the blit below needs.
  ImageList_Draw(images, m_image, shape, 0, 0, ILD_MASK);
  constexpr DWORD PAINT_WHERE_BLACK = 0x00B8074A;
  // The highlight goes first, one pixel down and right, so that the shadow drawn second covers it
  // and leaves just a light rim.
  for (const auto& [at, colour] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{0, COLOR_BTNSHADOW}}) {
    const HGDIOBJ brush = SelectObject(dc, GetSysColorBrush(colour));
    BitBlt(dc, x + at, y + at, IMAGE_WIDTH, IMAGE_HEIGHT, shape, 0, 0, PAINT_WHERE_BLACK);
    SelectObject(dc, brush);
  }
  // A bitmap cannot be deleted while it is selected, so the old one goes back first.
  SelectObject(shape, old);
  DeleteObject(bits);
  DeleteDC(shape);
}

CPreviewBar::~CPreviewBar() {
  for (CPreviewBarButton* button : m_buttons) delete button;
  if (m_images) ImageList_Destroy(m_images);
}

// Must succeed before any item is added: the items are children of this window, register their
// tips with m_tips and start from the position reset here.
bool CPreviewBar::Create(CPrintPreview* preview, UINT barId) {
  m_preview = preview;
  m_width = 0;
  if (!CControlBar::Create(preview->frame, WS_CHILD | CBRS_TOP, barId)) return false;
  m_tips.Create(this);
  if (!m_images) m_images = PrvLoadImages(BMP_BUTTONS, IMAGE_WIDTH, IMAGE_HEIGHT, BUTTON_IMAGES, 1);
  return true;
}

// An id of 0 adds a gap and no window. The option bar's eight buttons take 184 pixels, the gap
// brings m_width to 192 and the state window to 216.
bool CPreviewBar::AddButton(UINT id, int width) {
  if (id == 0) {
    m_width += width ? width : SEPARATOR;
    return true;
  }
  auto* button = new CPreviewBarButton;
  const CRect place(m_width, 2, m_width + BUTTON_WIDTH, 2 + ITEM_HEIGHT);
  if (!button->Create("", WS_CHILD | WS_VISIBLE, place, this, id)) {
    // A button whose window failed is freed here because m_buttons, which the destructor empties,
    // does not hold it yet.
    delete button;
    return false;
  }
  button->m_image = PrvButtonImage(id);
  m_buttons.push_back(button);
  // A command's id is also the id of its prompt string, and one part of that string serves as the
  // tip.
  AddTip(button->m_hWnd, PrvPromptPart(ResLoadString(id), 1).c_str());
  m_width += BUTTON_WIDTH;
  return true;
}

// Takes a control that is already created, keeps its size and top, and moves just its left edge to
// the running position. The control is shown after the move, so it does not appear first at the
// bar's left end.
void CPreviewBar::AddControl(CWnd* control, UINT tooltip) {
  CRect r;
  control->GetWindowRect(&r);
  ScreenToClient(&r);
  control->SetWindowPos(nullptr, m_width, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_width += r.Width();
  if (tooltip) AddTip(control->m_hWnd, ResLoadString(tooltip));
  control->ShowWindow(SW_SHOW);
}

void CPreviewBar::AddTip(HWND control, const char* text) {
  PrvSetTip(m_tips.m_hWnd, m_hWnd, UINT_PTR(control), nullptr, text);
}

LRESULT CPreviewBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The bar's own face hides a tip shown over one of its controls.
  PrvRelayToTips(m_tips.m_hWnd, m_hWnd, message, wParam, lParam);
  return CControlBar::WindowProc(message, wParam, lParam);
}

// A bar without that button ignores the call.
void CPreviewBar::SetButtonState(UINT id, bool enabled, bool checked) {
  if (CPreviewBarButton* button = Button(id)) {
    button->EnableWindow(enabled);
    button->SetChecked(checked);
  }
}

CPreviewBarButton* CPreviewBar::Button(UINT id) const {
  for (CPreviewBarButton* button : m_buttons)
    if (UINT(button->GetDlgCtrlID()) == id) return button;
  return nullptr;
}

// A stretched bar asks for far more width than a screen has and so fills its row; otherwise it is
// as wide as its items plus a closing gap, 224 for the option bar.
CSize CPreviewBar::CalcFixedLayout(BOOL stretch, BOOL) {
  return CSize(stretch ? 32767 : m_width + SEPARATOR, BAR_HEIGHT);
}

// The order of the calls is the order on the bar. The first failure ends the set-up with false,
// before docking, and leaves the items made so far to the destructor.
bool CPreviewToolBar::Setup(CPrintPreview* preview) {
  if (!Create(preview, PRV_ID_TOOL_BAR)) return false;
  const DWORD child = WS_CHILD | WS_TABSTOP | WS_VSCROLL;

  // The print styles.
  if (!m_styles.Create(child | CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                       CRect(0, 2, 185, 160), this, PRV_CMD_STYLE_LIST))
    return false;
  UseBarFont(&m_styles);
  // Index -1 sets the height of the closed field and index 0 that of the list rows; an owner-drawn
  // combo needs both.
  m_styles.SendMessage(CB_SETITEMHEIGHT, WPARAM(-1), ITEM_HEIGHT);
  m_styles.SendMessage(CB_SETITEMHEIGHT, 0, ITEM_HEIGHT);
  PrintStyleFillCombo(preview->job, preview->FrameWindow(), m_styles.m_hWnd);
  // The job keeps the window handle, not the object, so it is meaningful only while this bar's
  // window exists.
  preview->job->styleCombo = m_styles.m_hWnd;
  AddControl(&m_styles, STR_STYLES_TIP);
  AddButton(0);

  // The dialog bar's button.
  if (!AddPushButton(&m_options, STR_OPTIONS, 64, PRV_CMD_SHOW_BAR, STR_OPTIONS_TIP)) return false;
  for (UINT id : kMainButtons1)
    if (!AddButton(id)) return false;

  // The zoom box with its fits and steps, at 100 %.
  if (!m_zoom.Create(child | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS, CRect(0, 2, 160, 300), this,
                     PRV_CMD_ZOOM_BOX))
    return false;
  UseBarFont(&m_zoom);
  // With the extended interface the Down key opens the list instead of stepping through the
  // entries.
  m_zoom.SendMessage(CB_SETEXTENDEDUI, TRUE);
  for (const std::string& text : PrvZoomListTexts()) m_zoom.AddString(text.c_str());
  m_zoom.SetCurSel(ZOOM_DEFAULT_ENTRY);
  AddControl(&m_zoom, STR_ZOOM_TIP);
  AddButton(0);
  // The one child window of this kind of combo box is its edit field, which has to be subclassed
  // to catch Enter and Esc.
  if (const HWND edit = ::GetWindow(m_zoom.m_hWnd, GW_CHILD)) {
    auto* zoomEdit = new CPreviewZoomEdit(this, preview);
    if (!zoomEdit->SubclassWindow(edit)) delete zoomEdit;
  }
  for (UINT id : kMainButtons2)
    if (!AddButton(id)) return false;

  // Close.
  if (!AddPushButton(&m_close, STR_CLOSE, 48, PRV_CMD_CLOSE, STR_CLOSE_TIP)) return false;
  for (UINT id : kMainButtons3)
    if (!AddButton(id)) return false;

  // Docking has to be permitted before DockControlBar is called below.
  EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  SetWindowText(ResLoadString(STR_MAIN_CAPTION));
  preview->frame->DockControlBar(this, AFX_IDW_DOCKBAR_TOP);
  ShowWindow(SW_SHOW);
  return true;
}

// The button is created hidden at the left edge; AddControl then puts it in its place and shows
// it.
bool CPreviewToolBar::AddPushButton(CButton* button, UINT caption, int width, UINT id, UINT tooltip) {
  if (!button->Create(ResLoadString(caption), WS_CHILD | BS_PUSHBUTTON, CRect(0, 2, width, 2 + ITEM_HEIGHT), this, id))
    return false;
  UseBarFont(button);
  AddControl(button, tooltip);
  return true;
}

BOOL CPreviewStyleCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    // WM_MEASUREITEM needs no answer beyond TRUE, because Setup sets the heights itself once the
    // combo exists.
    PrintStyleDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  } else if (message != WM_MEASUREITEM) {
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = TRUE;
  return TRUE;
}

void CPreviewToolBar::ShowZoom(const CPreviewLayout* layout) {
  if (!layout || !m_zoom.m_hWnd) return;
  const std::string text = PrvZoomText(layout->zoomMode, layout->GetZoom());
  char shown[64] = "";
  ::GetWindowTextA(m_zoom, shown, sizeof shown);
  // Leaving an unchanged text alone avoids needless redrawing and keeps the caret where it is.
  if (text == shown) return;
  // A fit is always a list entry and can be selected there. A percentage such as 67 may not be in
  // the list, so it is written as plain text.
  if (layout->zoomMode >= 1 && layout->zoomMode <= FIT_COUNT)
    m_zoom.SelectString(-1, text.c_str());
  else
    m_zoom.SetWindowText(text.c_str());
  m_zoom.UpdateWindow();
}

// `fromList` is for a choice just made in the list, when the edit part can still show the former
// text. The answer is false, with the zoom unchanged, when nothing is selected, the text is
// unusable or there is no layout.
bool CPreviewToolBar::ApplyZoomText(bool fromList) {
  char text[64] = "";
  if (fromList) {
    const int at = m_zoom.GetCurSel();
    if (at < 0) return false;
    m_zoom.SendMessage(CB_GETLBTEXT, WPARAM(at), LPARAM(text));
  } else {
    ::GetWindowTextA(m_zoom, text, sizeof text);
  }
  CPreviewLayout* layout = m_preview->layout;
  double percent = 0;
  const int mode = PrvZoomTextParse(text, &percent);
  if (mode < 0 || !layout) return false;
  if (mode > 0)
    layout->FitMode(mode);
  else
    layout->SetZoom(percent / PERCENT);
  return true;
}

bool CPreviewToolBar5016::Setup(CPrintPreview* preview) {
  if (!Create(preview, PRV_ID_OPTION_BAR)) return false;
  SetBarStyle(GetBarStyle() | CBRS_SIZE_DYNAMIC);
  for (UINT id : kOptionButtons)
    if (!AddButton(id)) return false;
  AddButton(0);
  if (!m_state.Create(preview, CRect(0, 2, STATE_WIDTH, 2 + ITEM_HEIGHT), this, ID_STATE_WINDOW)) return false;
  // No tip is given here because it depends on the state shown; the window adds it when it draws.
  AddControl(&m_state);
  RepaintState();
  EnableDocking(CBRS_ALIGN_ANY);
  SetWindowText(ResLoadString(STR_OPTION_CAPTION));
  preview->frame->DockControlBar(this, AFX_IDW_DOCKBAR_TOP);
  ShowWindow(SW_SHOW);
  return true;
}

// The picture is worked out from the job's flags while painting, so this belongs after a change to
// them.
void CPreviewToolBar5016::RepaintState() {
  if (m_state.m_hWnd) m_state.Invalidate(TRUE);
}

CPreviewBarWnd::~CPreviewBarWnd() {
  if (m_images) ImageList_Destroy(m_images);
}

bool CPreviewBarWnd::Create(CPrintPreview* preview, const RECT& rect, CWnd* parent, UINT id) {
  m_preview = preview;
  if (!m_images) m_images = PrvLoadImages(BMP_STATE, STATE_IMAGE_WIDTH, STATE_IMAGE_HEIGHT, STATE_IMAGES, STATE_GROW);
  // SS_NOTIFY lets the static control receive the mouse itself; without it the mouse would pass
  // through to the bar behind.
  return CStatic::Create("", WS_CHILD | SS_OWNERDRAW | SS_NOTIFY, rect, parent, id);
}

// Mirror counts 1 and negative 2, so both together give image 3 and tip 13603.
int CPreviewBarWnd::StateImage(uint32_t outputFlags, UINT* tooltip) {
  const bool mirror = outputFlags & OUT_MIRROR, negative = outputFlags & OUT_NEGATIVE;
  const int image = mirror && negative ? 3 : mirror ? 1 : negative ? 2 : 0;
  *tooltip = STR_STATE_FIRST + UINT(image);
  return image;
}

BOOL CPreviewBarWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CStatic::OnChildNotify(message, wParam, lParam, pResult);
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  UINT tooltip = 0;
  const int image = StateImage(m_preview->job->outputFlags, &tooltip);
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (m_images) ImageList_Draw(m_images, image, item->hDC, STATE_IMAGE_AT.x, STATE_IMAGE_AT.y, ILD_TRANSPARENT);
  // The tip follows the picture.
  if (auto* bar = dynamic_cast<CPreviewBar*>(GetParent())) bar->AddTip(m_hWnd, ResLoadString(tooltip));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
