// The navigator pop-up (12008): a thumbnail of the whole document with a marker for the part the
// view shows, opened with the marker's centre under a screen point. The pointer, held over the
// thumbnail, moves the marker and the view scrolls with it at once; a click or Enter keeps the
// new place, Esc puts the view back, and the pop-up also ends when it loses activation. The tool
// hides its feedback meanwhile and hears the final positions. GUI thread only.
#pragma once
#include "framework/wnd/dialog.h"
#include "tools/settings/navigator_geometry.h"

class CToolView;
struct ImageHeader;

inline constexpr UINT DLG_NAVIGATOR = 12008;
inline constexpr int NAVIGATOR_THUMB = 100;  // the thumbnail's control
// The frame the thumbnail keeps around the image in its control, on every side.
inline constexpr int NAVIGATOR_FRAME = 2;

class CNavigatorDlg : public CDialog {
 public:
  CNavigatorDlg(CToolView* view, POINT at);
  ~CNavigatorDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CToolView* m_view;
  ImageHeader* m_thumb = nullptr;  // owned
  POINT m_invokedAt;               // screen
  int m_startH = 0, m_startV = 0;
  int m_moved = 0;
  NavigatorAxis m_axis[2] = {};  // across, down
  POINT m_marker = {0, 0};       // the marker's top-left over the thumbnail
  RECT m_clip = {0, 0, 0, 0};    // where the pointer is held (screen)
  int m_ending = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The flattened document scaled to the thumbnail's size; false without one.
  bool MakeThumbnail();
  void ReadBars();
  // The dialog fitted around the thumbnail, the marker's centre under the point, on screen.
  void Place();
  // Holds the pointer over the thumbnail, captured.
  void Hold();
  void Release();
  // Ends with the pointer back at the point it opened at.
  void Finish(int result);
  void OnPointer(POINT client);
  void DrawThumb(const DRAWITEMSTRUCT* item);
  void XorMarker(HDC dc) const;
  void OnEnd();

  int m_told = 0;  // the tool heard that the navigation started
  int m_held = 0;
};

// Runs the pop-up for the view at a screen point.
void RunNavigator(CToolView* view, POINT at);
// The view's name for it: its N key and the corner button of its scroll bars.
inline void RunViewNavigatorPopup(CToolView* view, POINT at) { RunNavigator(view, at); }
