// The item-list window: a row of the most recently chosen items, drawn by the owner, with a
// drop-down button that opens a pop-up grid of all items (a scroll panel). Choosing an item makes
// it current and moves it to the end of the row. The owner learns of the user's actions through
// WM_COMMAND notifications (ITEM_WND_*), and a small dialog API drives a dialog item turned
// into one. GUI thread only.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "ui/controls/scroll_panel.h"

class CMenu;
class CItemPopupWnd;

// Draws item `item` into `cell` (left, top, right, bottom): window, context, item, cell, data.
typedef void (*ItemWndDrawProc)(HWND window, HDC dc, int item, const RECT* cell, void* data);

// Flags of a description (also the pop-up panel's style bits, see scroll_panel.h).
inline constexpr uint32_t IWS_VALUE_PAIR = 0x0020;    // the panel's zoom pair (1, 100)
inline constexpr uint32_t IWS_MORE_BUTTON = 0x0400;   // a push button below the grid
inline constexpr uint32_t IWS_DOUBLE_PICKS = 0x0800;  // a double click picks
inline constexpr uint32_t IWS_STYLE_MASK = 0x9FD;

// Special items.
inline constexpr int ITEM_NONE = -1;
inline constexpr int ITEM_SPECIAL = -2;  // drawn as a crossed cell
inline constexpr int ITEM_MORE = -3;     // the value after the pop-up's push button

// Notification codes (the high word of the WM_COMMAND to the owner).
enum ItemWndCode : UINT {
  ITEM_WND_SELECT = 1,
  ITEM_WND_HOVER = 2,
  ITEM_WND_PICK = 3,
  ITEM_WND_CAPTURE_RELEASED = 4,
  ITEM_WND_BEFORE_POPUP = 5,
  ITEM_WND_POPUP_CLOSED = 6,
  ITEM_WND_SPECIAL_PICK = 7,
  ITEM_WND_SPECIAL_SELECT = 8,
  ITEM_WND_FURTHER_1 = 9,
  ITEM_WND_FURTHER_2 = 10,
  ITEM_WND_MORE = 11,
  ITEM_WND_COMMAND = 12,
};

// The pop-up's commands to its owner window (WM_COMMAND wParam, no window).
inline constexpr WPARAM ITEM_POPUP_MORE = 11;     // the push button
inline constexpr WPARAM ITEM_POPUP_COMMAND = 12;  // any other command of the pop-up

inline constexpr UINT ITEM_POPUP_ID = 198;
inline constexpr UINT ITEM_POPUP_PANEL_ID = 154;
inline constexpr UINT ITEM_POPUP_BUTTON_ID = 177;
inline constexpr int ITEM_POPUP_BUTTON_ROW = 22;
inline constexpr UINT ITEM_WND_DEFAULT_TEXT = 21774;
// Posted to the owner window: close the pop-up (from outside the pop-up's own handlers).
inline constexpr UINT ITEM_WND_CLOSE_POPUP = WM_USER + 0x1C9;

struct ItemGridDesc {
  ItemWndDrawProc drawFn;
  void* drawData;
  int32_t cellSize;
  uint32_t flags;
  int32_t itemCount;  // items offered in the pop-up
  int32_t rows;       // for the window: the most rows the pop-up may show
  int32_t columns;
  int32_t origin;  // first item number of the grid
  CMenu* menu;     // context menu for the items, or null
};

class CItemListWnd : public CWnd {
  DECLARE_DYNAMIC(CItemListWnd)
 public:
  CItemListWnd();
  ~CItemListWnd() override;

  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);  // a visible child, empty text
  void Setup(const ItemGridDesc& desc);
  void SetItems(const int* items, int count);
  void SetCurrent(int item, BOOL hooks);
  int HitTest(int x, int y) const;
  void OpenPopup();
  void ClosePopup();
  // The owner's data for an item, released by ReleaseItemData when the item leaves the row.
  void SetItemData(int item, void* data);

  // Overridable, in this order.
  virtual void LayoutButton(RECT* rect);
  virtual void GetButtonRect(RECT* rect);
  virtual void OnSelect();
  virtual void OnPick();
  virtual void OnHover();
  virtual void OnReleaseCapture();
  virtual void OnPopupClosed();
  virtual void OnBeforePopup();
  virtual void OnFurtherHook1();
  virtual void OnFurtherHook2();
  virtual void OnSpecialPick();
  virtual void OnSpecialSelect();
  virtual void ReleaseItemData(void* data);
  virtual void DrawItem(HDC dc, int item, int left, int top, int right, int bottom);
  virtual void DrawCell(HDC dc, int item, int left, int top, int right, int bottom);
  virtual void OnFurtherDrawHook();
  virtual void OnCommandHook();
  // After the push button: whether SetCurrent(ITEM_MORE) follows.
  virtual BOOL OnMoreHook();

  // The item area: the client area but the button, inset by 3 at the left, top and bottom.
  virtual void GetItemArea(RECT* rect) const;

  CWnd* m_ownedObject = nullptr;
  HWND m_notifyWnd = 0;
  void* m_ownedBuffer = nullptr;
  int m_value = ITEM_NONE;
  int m_picked = ITEM_NONE;
  int m_hover = ITEM_NONE;
  uint32_t m_style = 0;
  RECT m_buttonRect = {0, 0, 0, 0};
  RECT m_pressRect = {0, 0, 0, 0};
  int m_autoDelete = 0;
  int m_panelParam1 = 0, m_panelParam2 = 0;
  int m_mapKey = ITEM_NONE;
  int m_notifying = 0;
  int m_maxRows = 1;
  int m_buttonState = 1;  // 1 normal, 2 pressed (pop-up open), 3 disabled
  int m_changed = 0;
  int* m_items = nullptr;  // the recent row, oldest first
  int m_itemCount = 0;
  ItemGridDesc* m_desc = nullptr;
  std::unordered_map<int, void*> m_itemData;

  // Sends code `code` to the notify window.
  void Notify(UINT code);

 protected:
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The arrows are the window's own in a dialog (Down opens the pop-up).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnMore();
  LRESULT OnClosePopupMsg(WPARAM wParam, LPARAM lParam);
  void PaintButton(HDC dc);
  void PaintRow(HDC dc);

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnCancelMode();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnEnable(BOOL enable);
  DECLARE_MESSAGE_MAP()
};

// The item-list window of the dialog API: draws through the description's callback, cells
// through a callback of their own.
class CItemListWndCb : public CItemListWnd {
  DECLARE_DYNAMIC(CItemListWndCb)
 public:
  void DrawItem(HDC dc, int item, int left, int top, int right, int bottom) override;
  void DrawCell(HDC dc, int item, int left, int top, int right, int bottom) override;

  ItemWndDrawProc m_drawFn = nullptr;
  ItemWndDrawProc m_cellDrawFn = nullptr;
  void* m_cellDrawData = nullptr;
};

// A row that sizes itself: while shown, a new size lays it out again as the items 0 to n - 1,
// as many whole cells as the width holds beside the button (at least one), and narrows the
// window to them. Each cell has a sunken 3D frame with the item drawn 2 pixels inside.
class CItemRowWnd : public CItemListWnd {
  DECLARE_DYNAMIC(CItemRowWnd)
 public:
  // Fits the row to `width` by `height` (the cells that fit, the window narrowed to them).
  void LayoutRow(int width, int height);
  // The item area ends a pixel before the button.
  void GetItemArea(RECT* rect) const override;

  int m_lastWidth = 0;
  int m_lastHeight = 0;

 protected:
  void OnSize(UINT type, int width, int height);
  void OnPaint();
  void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The pop-up's grid: clicks, picks and hovers go to the owner window, then the pop-up closes.
class CItemPopupPanel : public CScrollPanel {
  DECLARE_DYNAMIC(CItemPopupPanel)
 public:
  void OnItemClicked() override;
  void OnItemDoubleClicked() override;
  void OnItemHover() override;
  void OnPinnedClicked() override;
  void OnPinnedDoubleClicked() override;
  void OnCharacter(UINT ch, UINT repeat, UINT flags) override;
  void DrawCell(HDC dc, int index, RECT content) override;
  // The owner's cancel: its capture hook, then the pop-up closes.
  void Cancel();

  CItemListWnd* m_owner = nullptr;
  CItemPopupWnd* m_popup = nullptr;

 protected:
  void Pick(int item, BOOL special);
  void Choose(int item);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The pop-up window around the grid (and its push button); there is one at a time.
class CItemPopupWnd : public CWnd {
  DECLARE_DYNAMIC(CItemPopupWnd)
 public:
  BOOL Create(const ItemGridDesc& desc, uint32_t style, const RECT& rect, CItemListWnd* owner,
              UINT id);
  // Posts WM_CLOSE unless already closing.
  void CloseSoon();

  ItemGridDesc m_desc = {};
  uint32_t m_style = 0;  // the owner's, the grid's style
  CItemListWnd* m_owner = nullptr;
  CItemPopupPanel* m_panel = nullptr;
  CButton* m_button = nullptr;
  int m_active = 1;
  int m_closing = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCTA cs);
  void OnClose();
  void OnDestroy();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnActivateApp(BOOL active, DWORD thread);
  int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The open pop-up of the program, or null.
CItemPopupWnd* ItemPopupCurrent();

// The dialog API: each finds the item-list window of a dialog item by its handle.
int ItemWndAttach(const ItemGridDesc* desc, HWND dialog, int id);
int ItemWndAttachCellDraw(const ItemGridDesc* desc, HWND dialog, int id, ItemWndDrawProc cellDraw,
                          void* cellData);
// The window object of an item-list window, or null.
CItemListWnd* ItemWndFromHandle(HWND window);
int ItemWndGetValue(HWND window);
int ItemWndSetCurrent(HWND window, int item);
int ItemWndGetCurrent(HWND window);
void ItemWndSetCount(HWND window, int count);
