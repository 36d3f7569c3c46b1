// The program's frames, template and view as far as start-up needs them: the MDI main frame
// loaded from resource 10100, which selects the first tool when it is made, shows the program's
// warnings and errors, keeps its placement in the settings file and ends the program when it
// closes; the image document template (10101) and the path collection template (10223); the
// document child frame and the drawing view (their own headers).
#pragma once
#include "framework/doc/mdi.h"
#include "ui/shell/doc_child_frame.h"
#include "ui/shell/image_doc_template.h"
#include "ui/shell/image_view.h"

inline constexpr UINT IDR_MAINFRAME = 10100;
inline constexpr UINT IDR_IMAGE_TYPE = 10101;
inline constexpr UINT IDR_PATH_TYPE = 10223;
// The tool the main frame selects when it is made.
inline constexpr UINT FIRST_TOOL = 34502;

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  void OnDestroy();
  void OnToolCommand(UINT id);
  LRESULT OnWarning(WPARAM, LPARAM text);
  LRESULT OnError(WPARAM, LPARAM text);
  // A window for the record; posted (wParam 1), a record that gets none is freed.
  LRESULT OnOpenDocWindow(WPARAM posted, LPARAM record);
  DECLARE_MESSAGE_MAP()
};
