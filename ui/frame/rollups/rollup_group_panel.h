// The roll-up window: a tool window owned by the main frame that holds one or more pages (each
// a modeless dialog) and shows its current one below a caption it draws itself, with pin, roll
// and close buttons. It rolls up to its caption and down again, floats or stands docked in its
// side's stack (the manager's), closes when it loses activation unless pinned, hands a page to
// a new window, and keeps its state in the roll-up layout. Only the current page of a window
// that is not rolled up has a live dialog. The window owns its pages unless they were handed
// over.
#pragma once
#include <vector>

#include "framework/core/archive.h"
#include "ui/frame/rollups/rollup_page_tree.h"
#include "ui/frame/rollups/rollup_panel.h"
#include "ui/frame/rollups/tree_rollup_panel.h"

class CRollupManager;

// The roll-up window's template, its page tree and commands.
inline constexpr UINT ROLLUP_WINDOW_TEMPLATE = 21710;
inline constexpr int ROLLUP_TREE_ID = 100;
inline constexpr UINT ROLLUP_CMD_CLOSE = 0xD007;
inline constexpr UINT ROLLUP_CMD_DROPPED = 0xD008;
inline constexpr UINT ROLLUP_CMD_ROLL_UP = 0xD009;
inline constexpr UINT ROLLUP_CMD_DOCK = 0xD00A;
inline constexpr UINT ROLLUP_CMD_PIN = 0xD00B;
inline constexpr UINT ROLLUP_CMD_DOCK_ALL = 0xD00C;
inline constexpr UINT ROLLUP_CMD_SHOW_TREE = 0xD00D;
inline constexpr UINT ROLLUP_CMD_HIDE_TREE = 0xD00E;
inline constexpr UINT ROLLUP_CMD_CLOSE_ALL = 0xD00F;
inline constexpr UINT ROLLUP_CMD_TEAR_OFF = 0xD010;
// Asked of a page before it closes or rolls up: lParam points to an int, nonzero refuses.
inline constexpr UINT ROLLUP_MSG_QUERY_CLOSE = 0x5020;
// Posted to a window that left its manager: it destroys itself and its object.
inline constexpr UINT ROLLUP_MSG_DISCARD = 0x5022;
inline constexpr UINT ROLLUP_MENU = 21771;
// The command-help request a page gets, with its help id.
inline constexpr UINT ROLLUP_MSG_COMMAND_HELP = 0x0365;

// The caption's hit codes of its buttons.
inline constexpr int ROLLUP_HIT_ROLL_UP = 8;
inline constexpr int ROLLUP_HIT_UNROLL = 9;
inline constexpr int ROLLUP_HIT_CLOSE = 20;
inline constexpr int ROLLUP_HIT_PIN = 26;
inline constexpr int ROLLUP_HIT_ERROR = -2;

inline constexpr int ROLLUP_CAPTION_HEIGHT = 20;
inline constexpr int ROLLUP_CORNER = 20;

// The shared caption resources of every roll-up window, made by the first.
struct RollupCaptionResources {
  HBITMAP rollDown = 0, rollUp = 0, close = 0, pin = 0;
  int buttonWidth = 12;  // m: half the width of the roll-down bitmap
  int buttonHeight = 12;
  HFONT font = 0;
  int dpiX = 0, dpiY = 0;
  RECT rolledUp = {};  // window-relative rectangle of a rolled-up window; empty until set
};
extern RollupCaptionResources g_rollupCaption;

// Prepares the shared resources still missing.
void RollupLoadCaptionResources();
void RollupReleaseCaptionResources();
// The caption font (face from 21910 or 21911, or 62003), dropped when taller than the caption.
void RollupMakeCaptionFont();
// Fills `font` from string `stringId`: "face\npoints"; false when the string is missing.
bool RollupReadFontSpec(UINT stringId, LOGFONTA* font);
// The rolled-up rectangle of a window `width` wide: its caption and edges.
RECT RollupRolledRectFor(int width);
// The rolled-up rectangle, set from `width` when still empty.
const RECT& RollupRolledRect(int width);
int RollupRolledHeight();

// SetWindowPos for the roll-up code's own moves; a docked window that moves otherwise (by
// the window manager) is tested for undocking as after a system move.
BOOL RollupPlace(HWND window, HWND after, int x, int y, int width, int height, UINT flags);

class CRollupGroupPanel : public CRollupPanel {
  DECLARE_SERIAL(CRollupGroupPanel)
 public:
  CRollupGroupPanel();
  CRollupGroupPanel(CRollupManager* manager, CWnd* parent, int windowId, UINT titleId,
                    int rolledUp, int docked, int windowWord, int windowFlag, int side);
  ~CRollupGroupPanel() override;

  // Appends the page and makes it current.
  void AddPage(CTreeRollupPanel* page);
  // Takes the page out; the last page left becomes current.
  void RemovePage(CTreeRollupPanel* page);
  void MoveAllPagesFrom(CRollupGroupPanel* other);
  void ClearPages(bool deletePages);
  CTreeRollupPanel* CurrentPage();
  CTreeRollupPanel* PageAt(int index);
  CTreeRollupPanel* PageById(int panelId);
  CString GetTitle() const { return m_title; }
  void SetTitle(const char* text);

  // Makes the system window when there is none, at the creation point with `atCreationPoint`,
  // else at the saved place; FALSE when the template does not load.
  BOOL EnsureCreated(bool atCreationPoint = false);
  // Opens the page's dialog (with `param` for its initialisation) when it is not open, makes it
  // current and fits the window around it; `show` shows the page. FALSE when the page's
  // dialog cannot be made.
  BOOL ShowPageInWindow(CTreeRollupPanel* page, LPARAM param, BOOL show);
  // The window becomes the page's size with the caption and margins, unrolled.
  void FitToPage(CTreeRollupPanel* page);
  void RollUp();
  void Unroll();
  void RollUpFrame(bool immediate);
  // Grows or shrinks the window to `target` in steps on a timer (at once when hidden).
  void AnimateHeight(int target);
  bool Animating() const { return m_animTarget >= 0; }
  // Closes the pages and destroys the window, which keeps its place; 0 when a page refused.
  BOOL Close();
  bool CanClosePages(bool askAll);
  void Dock();
  void TearOff();
  void Pin();
  void Unpin();
  void SetOwnerWindow(CWnd* parent) { m_pParentWnd = parent; }
  CWnd* OwnerWindow() const { return m_pParentWnd; }
  void ShowTree();
  void HideTree();
  void Help();
  void ReturnFocus();

  // The page tree and the moves of pages and groups between windows.
  void FillTree();
  // Drags the window by its caption, pressed at `start` (screen), while a button is held;
  // false when the pointer never left the drag box (no drag took place).
  bool DragWindow(POINT start);
  // Takes a page dropped here from another window; false when it is already here.
  bool AddDroppedPage(CTreeRollupPanel* page);
  // Takes every page of a group dropped here; false when the group is this window.
  bool MergeWindow(CRollupGroupPanel* source);
  // A floating window of its own at (x, y) for the page.
  void NewWindowAtPoint(int x, int y, CTreeRollupPanel* page);
  // Leaves the manager and goes, system window and object, once its messages are done.
  void Discard();
  void Serialize(CArchive& ar) override;

  // The caption: non-client size, hit test (screen point), painting.
  RECT NcClientRect(const RECT& window) const;
  int HitTest(POINT screen) const;
  void PaintNonClient();
  void MarkButton(int code);
  // The window's rectangle in the owner's client coordinates.
  RECT RectInOwner() const;

  CRollupManager* m_manager = nullptr;
  std::vector<CTreeRollupPanel*> m_pages;
  CTreeRollupPanel* m_current = nullptr;
  CString m_title;
  int m_windowId = 0;
  UINT m_titleId = 0;
  int m_shown = 0;
  int m_windowFlag = 1;
  int m_rolledUp = 1;
  int m_windowWord = 0;
  int m_docked = 0;
  int m_treeShown = 1;
  int m_pinned = 1;
  int m_side = 1;
  RECT m_lastClient = {};
  int m_ownsPages = 1;
  HWND m_commandTarget = 0;
  RECT m_creationPoint = {};
  RECT m_savedRect = {};  // owner client coordinates
  // Caption state.
  int m_active = 0;
  int m_pressed = 0;  // the pressed button's code, 0 for none
  int m_marked = 0;   // the button whose mark shows, 0 for none
  RECT m_moveStart = {};  // a docked window's rectangle when a move began
  RECT m_known = {};      // the window's rectangle after its last move
  bool m_inSizeMove = false;
  CRollupPageTree m_tree;
  CRollupDropTarget m_dropTarget;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnTreeSelChanged();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void OnActivate(UINT state);
  void OnSize();
  bool OnSysCommand(WPARAM command, LPARAM lParam);
  void OnMinMaxInfo(MINMAXINFO* info);
  void OnContextMenu(POINT screen);
  void AfterMove();
  void OnPositionChanged();
  // Caption buttons.
  bool OnNcButtonDown(int hit, POINT screen);
  void OnCaptureMove(POINT screen);
  void OnCaptureRelease(POINT screen);
  void AnimateStep();
  // The window's height, its top-left and width kept.
  void SetHeight(int height);
  void MoveBy(int x, int y, int width, int height);
  bool HasSizingFrame() const;

  bool m_discarded = false;
  bool m_treeQuiet = false;  // selections of the code's own in the tree
  int m_animHeight = 0, m_animStep = 0, m_animAcc = 0, m_animTarget = -1;
  bool m_animDown = true;
};

// Tests: each height AnimateHeight moves the window to (null: none).
extern void (*g_rollupAnimateHook)(int height);
