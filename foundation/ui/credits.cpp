/*
 * Runs a full-screen ticker of credit lines in a topmost modal dialog. CreditsLoadText joins the
 * pieces and indexes the line starts; CreditsRun shows the window and frees the text after it
 * closes. In between, a timer tick moves the ticker, acts on the last key, drops a line that has
 * scrolled out, refills the playlist and asks for a repaint, and painting only draws that state.
 * The text must be loaded before the window opens and outlive it, since the playlist holds line
 * numbers into it.
 */
#include "foundation/ui/credits.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/app_handles.h"
#include "platform/base/msgbox_codes.h"
#include "platform/base/tick.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/sysinfo.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

// The credit text, one line a credit, in two pieces.
constexpr const char* CREDIT_PIECES[] = {
    "Limner\n"
    "An interactive raster image editor\n"
    "Painting, masks, objects and effects\n"
    "Tiled pixel storage with its cache and swap store\n"
    "Colour models, palettes and colour management\n"
    "Undo and redo of every command\n"
    "Scripts recorded and replayed, also in batch\n",
    "Files read and written through format modules\n"
    "Printing with separations and imposition\n"
    "Built with CMake and Ninja\n"
    "Tested with GoogleTest\n"
    "Thank you for painting with Limner\n"};
constexpr size_t CREDITS_TEXT_MAX = 3542;
constexpr size_t CREDITS_LINES_MAX = 1771;

constexpr UINT_PTR TICK_TIMER = 1;
constexpr UINT TICK_MS = 100;
constexpr int PLAYLIST_MAX = 18;
constexpr size_t TICKER_CHARS = 100;
constexpr char LINE_GAP[] = "    ";
constexpr COLORREF BACKGROUND = RGB(0, 0, 64);
constexpr COLORREF TICKER_COLOURS[4] = {RGB(255, 255, 128), RGB(128, 255, 255), RGB(255, 255, 255),
                                        RGB(255, 160, 64)};

// The index has one entry more than there are lines: "ab\ncd\n" gives 0, 3 and 6. 16 bits are
// enough because a text longer than CREDITS_TEXT_MAX is refused.
struct CreditText {
  std::string text;
  std::vector<uint16_t> lines;  // line k runs from lines[k] to lines[k + 1] - 2
};
CreditText* g_text = nullptr;

// The ticker of one credits window.
struct Ticker {
  // At 0 the text starts at the window's right edge; scrolling left makes it negative, and
  // dropping a line adds that line's width back.
  int total = 0;      // the sum of the scroll steps so far
  int scroll = -4;    // pixels a tick
  int colour = 0;     // of TICKER_COLOURS
  bool randomOrder = true;
  bool idle = true;   // the show runs by itself until the user takes over
  int nextLine = 0;   // of the sequential order
  std::vector<int> playlist;
  HFONT font = 0;
  HBRUSH background = 0;
  WPARAM key = 0;     // the last key pressed, acted on at the next tick
};
Ticker* g_ticker = nullptr;

// Scales to 0 up to n - 1. The 64-bit product cannot overflow, and dividing by RAND_MAX + 1 keeps
// n itself out: with RAND_MAX 32767 and n 12, the largest draw gives 393204 / 32768, cut to 11.
int Random(int n) { return int(int64_t(n) * std::rand() / (int64_t(RAND_MAX) + 1)); }

std::string LineText(int k) {
  int length = 0;
  const char* p = CreditsLine(k, &length);
  return std::string(p, size_t(length));
}

// Fills the empty places of the playlist: random lines, not repeated within the list when
// there are more than 20, else only unlike the one before; or the lines in order.
void FillPlaylist(Ticker& t) {
  const int count = CreditsLineCount();
  // Without lines there is nothing to choose from, and the modulo below would divide by zero.
  if (count <= 0) return;
  while (int(t.playlist.size()) < PLAYLIST_MAX) {
    int line;
    if (!t.randomOrder) {
      line = t.nextLine;
      t.nextLine = (t.nextLine + 1) % count;
    } else {
      bool taken;
      do {
        line = Random(count);
        taken = false;
        // The loop is sure to find a line: above 20 lines at most 17 are already listed, from 2 to
        // 20 only the last one is barred, and a single line may repeat.
        if (count > 20) {
          for (int k : t.playlist) taken = taken || k == line;
        } else if (count > 1 && !t.playlist.empty()) {
          taken = t.playlist.back() == line;
        }
      } while (taken);
    }
    t.playlist.push_back(line);
  }
}

std::string TickerText(const Ticker& t) {
  std::string shown;
  // The gap goes in front of each line; DropScrolledLine measures the same combination, so the two
  // must change together.
  for (int k : t.playlist) shown += LINE_GAP + LineText(k);
  return shown.substr(0, TICKER_CHARS);
}

int TextWidth(HDC dc, const std::string& text) {
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &extent);
  return int(extent.cx);
}

// The first line leaves the list once it has run out of the window at the left.
void DropScrolledLine(HWND window, Ticker& t) {
  if (t.playlist.empty()) return;
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, t.font);
  const int first = TextWidth(dc, LINE_GAP + LineText(t.playlist.front()));
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  if (client.right + t.total >= -first) return;
  t.total += first;
  t.playlist.erase(t.playlist.begin());
  if (t.idle) t.colour = (t.colour + 1) % 4;
}

// Sequential order from the first line that does not start below `letter`.
void StartAtLetter(Ticker& t, char letter) {
  const int count = CreditsLineCount();
  t.randomOrder = false;
  t.nextLine = 0;
  for (int k = 0; k < count; ++k) {
    const std::string line = LineText(k);
    if (!line.empty() && std::toupper((unsigned char)line[0]) >= letter) {
      t.nextLine = k;
      break;
    }
  }
  // The old lines go at once and the new ones enter from the right edge; the same tick refills the
  // list.
  t.playlist.clear();
  t.total = 0;
}

void ActOnKey(HWND window, Ticker& t) {
  RECT client;
  GetClientRect(window, &client);
  const WPARAM key = t.key;
  // Cleared so that one press acts once; of several keys within a tick only the last counts.
  t.key = 0;
  if (key == VK_ADD) {
    // Faster means more negative, up to one window width a tick; slowing down ends at 0, a
    // standstill, and never reverses.
    t.scroll = std::max<int>(t.scroll - 2, -int(client.right));
  } else if (key == VK_SUBTRACT) {
    t.scroll = std::min(t.scroll + 2, 0);
  } else if (key >= 'A' && key <= 'Z') {
    StartAtLetter(t, char(key));
  }
}

void CALLBACK CreditsTick(HWND window, UINT, UINT_PTR, DWORD) {
  if (!g_ticker) return;
  Ticker& t = *g_ticker;
  t.total += t.scroll;
  ActOnKey(window, t);
  // Dropping comes before filling, so a dropped line is replaced within the same tick.
  DropScrolledLine(window, t);
  FillPlaylist(t);
  InvalidateRect(window, nullptr, FALSE);
}

void CreditsPaint(HWND window, HDC dc, const Ticker& t) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, t.background);
  HGDIOBJ old = SelectObject(dc, t.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TICKER_COLOURS[t.colour]);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  const std::string line = TickerText(t);
  TextOutA(dc, client.right + t.total, (client.bottom - metrics.tmHeight) / 2, line.c_str(), int(line.size()));
  SelectObject(dc, old);
}

bool CreditsInit(HWND window) {
  auto* t = new Ticker;
  t->background = CreateSolidBrush(BACKGROUND);
  // A negative height asks for 24 pixels of character height, not of cell height.
  t->font = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                        VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
  // Set before the resize and the timer, as both can bring messages that read it.
  g_ticker = t;
  std::srand(unsigned(GetTickCount()));
  FillPlaylist(*t);
  // The window covers the whole screen and stays on top.
  RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Widens the rectangle by the frame of the window's style, so that the client area and not the
  // outer window matches the screen.
  AdjustWindowRect(&r, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE);
  SetWindowPos(window, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  SetTimer(window, TICK_TIMER, TICK_MS, CreditsTick);
  return true;
}

void CreditsFree(HWND window) {
  // The timer stops first, so no tick is left to use the ticker freed below.
  KillTimer(window, TICK_TIMER);
  if (!g_ticker) return;
  DeleteObject(g_ticker->font);
  DeleteObject(g_ticker->background);
  delete g_ticker;
  g_ticker = nullptr;
}

INT_PTR CALLBACK CreditsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: CreditsInit(window); return TRUE;
    case WM_DESTROY: CreditsFree(window); return FALSE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (g_ticker) CreditsPaint(window, dc, *g_ticker);
      EndPaint(window, &ps);
      return TRUE;
    }
    case WM_ERASEBKGND: return TRUE;  // painting covers everything
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      if (g_ticker) g_ticker->key = wParam;
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A click takes the show over and gives the ticker its next colour.
      if (g_ticker) {
        // From here on the colour changes only by clicks, since DropScrolledLine advances it only
        // while idle.
        g_ticker->idle = false;
        g_ticker->colour = (g_ticker->colour + 1) % 4;
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int CreditsLoadText() {
  auto* block = new CreditText;
  for (const char* piece : CREDIT_PIECES) block->text += piece;
  block->lines.push_back(0);
  for (size_t p = 0; p < block->text.size(); ++p)
    if (block->text[p] == '\n') block->lines.push_back(uint16_t(p + 1));
  // Sound: within the block, every line ended by its line break.
  const bool sound = !block->text.empty() && block->text.size() <= CREDITS_TEXT_MAX &&
                     block->lines.size() <= CREDITS_LINES_MAX && block->text.back() == '\n';
  if (!sound) {
    delete block;
    return 0;
  }
  // The former text is replaced only once the new one has passed, so a failed load leaves it in
  // place.
  delete g_text;
  g_text = block;
  return 1;
}

int CreditsLineCount() { return g_text ? int(g_text->lines.size()) - 1 : 0; }

const char* CreditsLine(int k, int* lengthOut) {
  *lengthOut = 0;
  if (k < 0 || k >= CreditsLineCount()) return "";
  *lengthOut = g_text->lines[size_t(k) + 1] - g_text->lines[size_t(k)] - 1;
  return g_text->text.c_str() + g_text->lines[size_t(k)];
}

INT_PTR CreditsRun(HWND owner) {
  // Reuses the text the about box has already loaded.
  if (!g_text && !CreditsLoadText()) return 0;
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(CREDITS_TEMPLATE), owner,
                                         CreditsDlgProc, 0);
  // Freed only after the modal call, when WM_DESTROY has removed the ticker that refers to its
  // lines.
  delete g_text;
  g_text = nullptr;
  return result;
}
