// Accelerator tables: keys that become commands, from RT_ACCELERATOR resources or built by
// calls, and their translation in a message loop. A table belongs to whoever made it, until
// DestroyAcceleratorTable.
#pragma once
#include "platform/user/messages.h"

#define FVIRTKEY 0x01  // `key` is a virtual key, else the character of WM_CHAR
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
typedef ACCEL* LPACCEL;

// Table `id` of `module` (a number, or "#number"): 0 for a missing table (with the look-up's
// error) and, with ERROR_INVALID_DATA, for a damaged one.
HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR id);
// A table of `count` entries (1 or more).
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries; with a null `entries` the table's entry count.
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);

// When `msg` is a key of the table: a virtual key of WM_KEYDOWN or WM_SYSKEYDOWN with exactly
// the entry's Shift, Ctrl and Alt, or a character of WM_CHAR (WM_SYSCHAR with FALT). The
// command is sent to `window` as WM_COMMAND with 1 in the high word of wParam (WM_SYSCOMMAND
// for a command of its system menu), after WM_INITMENU and WM_INITMENUPOPUP when it stands in
// the window's menu bar; nothing is sent for an item that is disabled there. TRUE when the
// key was the table's, sent or not.
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);
