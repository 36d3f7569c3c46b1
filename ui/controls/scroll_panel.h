// The scroll panel: a child window showing a list of items as a grid of equal cells, row by
// row, with a vertical scroll bar that scrolls by whole rows. An optional pinned first cell
// stays in the top-left cell while the others scroll past it. What a cell shows is drawn by an
// owner callback or a derived class; the panel owns the geometry, the scrolling, the selection
// and its frames, the input (presses, drags, keys, the zoom pop-up) and the notifications,
// which reach the parent as SPN_NOTIFY. Made by code (Create) or placed in a dialog template
// under SCROLL_PANEL_CLASS and attached afterwards. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/wnd/controls.h"

class CMenu;
class CScrollPanelZoom;

// Styles.
inline constexpr uint32_t SPS_NUMBERS = 0x1;  // alone and with no callback: cells show their index
inline constexpr uint32_t SPS_FRAME_PLAIN = 0x4;
inline constexpr uint32_t SPS_FRAME_BEVEL = 0x8;  // wins over SPS_FRAME_PLAIN
inline constexpr uint32_t SPS_PINNED_CELL = 0x10;
inline constexpr uint32_t SPS_ZOOM = 0x20;
inline constexpr uint32_t SPS_DRAG_MOVE = 0x80;
inline constexpr uint32_t SPS_NO_AUTOSCROLL = 0x200;
inline constexpr uint32_t SPS_CELL_HITS = 0x800;

// The parent's message, with a code in wParam.
inline constexpr UINT SPN_NOTIFY = 0x40A;
inline constexpr UINT SPN_MOVED = 0x40B;    // LOWORD dragged item, HIWORD drop cell
inline constexpr UINT SPN_HOVER = 0x40C;    // LOWORD item under the mouse
inline constexpr UINT SPN_CLICKED = 0x40D;  // LOWORD item (0xFFFF: pinned), HIWORD 1 single, 0 double
inline constexpr UINT SPN_DROPPED_OUTSIDE = 0x411;  // lParam ScrollPanelDragInfo*
inline constexpr UINT SPN_DRAG_OUTSIDE = 0x412;     // lParam ScrollPanelDragInfo*

// WM_COMMAND codes relayed to the notify window (the panel's id in the low word).
inline constexpr UINT SPC_FOCUS_GAINED = 1;
inline constexpr UINT SPC_FOCUS_LOST = 2;
inline constexpr UINT SPC_CHANGED = 3;  // selection, count, first item or zoom

inline constexpr UINT SCROLL_PANEL_VBAR_ID = 201;
inline constexpr UINT SCROLL_PANEL_HBAR_ID = 8;

// Draws a cell: context, content rectangle, caller's index, user data.
typedef void (*ScrollPanelDrawProc)(HDC dc, const RECT* content, int index, void* userData);

struct ScrollPanelSetup {
  ScrollPanelDrawProc draw;
  void* userData;
  HWND owner;
  int32_t cellW;
  uint32_t style;
  int32_t count;  // callers' items, without the pinned cell
  int32_t rows;
  int32_t cols;
  int32_t cellH;
  int32_t first;
  int32_t marginLead;
  int32_t marginTrail;
};

struct ScrollPanelAttachRec {
  ScrollPanelDrawProc draw;
  void* userData;
  int32_t cellSize;  // square cells
  uint32_t style;
  int32_t count;
  int32_t rows;  // 0: as many as fit the client height
  int32_t cols;  // 0: as many as fit the client width
  int32_t first;
  CMenu* menu;
};

// Valid during the SPN_DRAG_OUTSIDE or SPN_DROPPED_OUTSIDE call only.
struct ScrollPanelDragInfo {
  int32_t index;
  int32_t clickKind;
  int32_t x, y;  // screen
};

// Scroll steps of a grid showing `lines` lines of `across` items each, `count` raw items, a
// step being one line (less the pinned cell with `pinned`).
int ScrollPanelSteps(int count, int lines, int across, bool pinned);

class CScrollPanel : public CWnd {
  DECLARE_DYNCREATE(CScrollPanel)
 public:
  CScrollPanel();
  ~CScrollPanel() override;

  BOOL Create(const ScrollPanelSetup& setup, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int SetupFromRecord(const ScrollPanelSetup& setup);
  int SetupFromAttach(const ScrollPanelAttachRec& rec);
  void SetItemCount(int count);
  void SelectItem(int index);
  int GetPos() const { return m_selected - m_firstOffset; }
  int GetHotItem() const { return m_hotItem - m_firstOffset; }
  void Redraw() { Invalidate(TRUE); }
  void SetFrameKind(int kind) { m_frameKind = kind; }
  void SetZoom(BOOL enable, int percent);
  BOOL IsZoomShown() const { return m_zoomShown; }
  void SetAutoDelete() { m_autoDelete = 1; }
  SIZE ExtentToSize(int width, int height, BOOL fillRows);
  void UpdateScrollBars(int mode);

  // Overridable, in this order.
  virtual void DrawPinnedCell(HDC dc, const RECT* content);
  virtual void PrepareDC(HDC dc);
  virtual void PaintCells(HDC dc);
  virtual void DrawCell(HDC dc, int index, RECT content);
  virtual void DrawSelection(HDC dc, int raw, BOOL on);
  virtual BOOL MoveItem(int from, int to);
  virtual void OnItemClicked() {}
  virtual void OnItemHover() {}
  virtual void OnCharacter(UINT ch, UINT repeat, UINT flags);  // before the default WM_CHAR
  virtual void OnItemDoubleClicked() {}
  virtual void OnPinnedDoubleClicked() {}
  virtual void OnPinnedClicked() {}
  virtual void CalcWindowRect(RECT* rect);
  virtual int HitTest(int x, int y);
  virtual void GetCellRect(int position, RECT* rect);

  int m_zoomShown = 0;
  int m_autoDelete = 0;
  int m_zoomEnabled = 0;
  int m_zoomPercent = 100;
  int m_scrollBarsMade = 0;
  int m_moved = 1;
  int m_marginLead = 0;
  int m_marginTrail = 0;
  int m_hotItem = 0;
  RECT m_rect = {0, 0, 0, 0};
  CScrollPanelZoom* m_zoom = nullptr;
  HWND m_notifyWnd = 0;
  int m_clickKind = -1;
  CMenu* m_menu = nullptr;
  int m_pinned = 0;
  int m_pinnedClicked = 0;
  int m_pressed = 0;
  int m_firstOffset = 0;
  HPEN m_pens[5] = {};  // shadow, text, highlight, face, face
  CScrollBar* m_hBar = nullptr;
  CScrollBar* m_vBar = nullptr;
  int m_cellW = 16, m_cellH = 16;
  int m_rows = 1, m_cols = 1;
  int m_count = 0;
  int m_first = 0;
  uint32_t m_style = 0;
  int m_frameKind = 0;
  void* m_userData = nullptr;
  ScrollPanelDrawProc m_drawCallback = nullptr;
  int m_tracking = 0;
  int m_selected = -1;
  int m_pressedItem = -1;
  RECT m_trackRect = {0, 0, 0, 0};
  int m_scrollPos = 0;
  int m_vBarMode = 0;

  // The cell rectangle of a raw index on the screen (empty when it is not shown).
  void RawCellRect(int raw, RECT* rect);
  // The content rectangle of a cell rectangle: shrunk by 2 with bevelled frames.
  RECT ContentRect(const RECT& cell) const;
  void DrawCellFrame(HDC dc, const RECT& cell);
  void DrawFocus();
  // Sends SPN_NOTIFY to the parent as it is now.
  LRESULT Notify(UINT code, LPARAM lParam);
  void Relay(UINT code);
  void ShowZoom();
  void FollowZoom();
  void HideZoom();

 protected:
  void MakePens();
  void FreePens();
  BOOL MakeVBar();
  void PaintDisabled(HDC dc);

  int OnCreate(LPCREATESTRUCTA cs);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnWindowPosChanging(WINDOWPOS* pos);
  void OnVScroll(UINT code, UINT pos, CWnd* bar);
  void OnSysColorChange();
  void OnEnable(BOOL enable);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  void PostNcDestroy() override;
  // The raw index under a client point: a cell index 0..count-1, or -1.
  int CellAt(CPoint point);
  bool InsideClient(CPoint point);
  void ScrollLines(int delta);
  DECLARE_MESSAGE_MAP()
};

// The zoom pop-up: the pressed cell drawn enlarged over the panel; never takes the focus.
class CScrollPanelZoom : public CWnd {
  DECLARE_DYNAMIC(CScrollPanelZoom)
 public:
  BOOL Create(int index, const RECT& screen, CScrollPanel* panel);
  void MoveTo(int index, const RECT& screen);

  CScrollPanel* m_panel = nullptr;
  int m_index = 0;

 protected:
  void OnPaint();
  int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The panel's class for dialog templates (SCROLL_PANEL_CLASS of control_classes.h), for the
// resource module and the program: whether the class is the panel's own afterwards.
BOOL ScrollPanelClassRegister();
