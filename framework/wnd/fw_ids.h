// The framework's own messages, the ids of its standard windows and commands, and the codes
// that command routing passes. The messages lie in a range below WM_USER that neither the
// window layer nor the program uses.
#pragma once
#include "platform/user/messages.h"

// Framework messages.
#define WM_SIZEPARENT 0x0361        // lParam: FwSizeParentParams*; a bar takes its side
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or lParam: the text; status prompt
#define WM_IDLEUPDATECMDUI 0x0363   // wParam: disable items without a handler
#define WM_INITIALUPDATE 0x0364     // views: the first update after the frame is made
#define WM_RECALCPARENT 0x0368      // a bar asks its frame to lay out again
#define WM_KICKIDLE 0x036A          // a modal loop's idle time, wParam the idle count
#define WM_POPMESSAGESTRING 0x0375  // status prompt back to the one shown before
// A message reflected back to the control that sent it: WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00

// Command routing codes (the nCode of OnCmdMsg).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// Standard windows.
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_PANE_FIRST 0xE900  // a frame's view, the MDI client of an MDI frame
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDM_FIRST_MDICHILD 0xFF00  // the window list of an MDI frame's window menu

// Standard commands.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_LAST 0xE11F
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define AFX_IDM_WINDOW_LAST 0xE13F  // the window commands run from ID_WINDOW_NEW to here
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP 0xE146

// Standard strings of the resource module.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001  // the status prompt when no item is highlighted
#define AFX_IDS_SCFIRST 0xEF00      // the prompts of the system commands, one per SC_ step
#define AFX_IDS_MDICHILD 0xEF1F     // the prompt of the MDI window list's items
