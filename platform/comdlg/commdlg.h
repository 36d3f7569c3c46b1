// The common file dialogs: a modal dialog that asks for a file to open or a name to save under,
// built from a dialog template (the caller's, or the standard one of the module named in the
// block), with the folder, its sub-folders, the files of the chosen type, the type list, the
// file-name field, OK and Cancel. The answer is written into the caller's block. In the
// explorer form the caller's template is a child placed below the standard controls, told of
// the dialog's changes by notifications and asking the dialog through its messages.
#pragma once
#include "platform/base/types.h"
#include "platform/user/messages.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The caller's block; lStructSize is sizeof(OPENFILENAMEA).
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;  // the module of the template
  LPCSTR lpstrFilter;   // pairs of texts (name, patterns separated by ';'), ended by an empty one
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // counted from 1; 0 takes the first
  LPSTR lpstrFile;     // in: the proposed name; out: the answer
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;  // out, when given: the chosen file's name
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // out: where the (first) name starts in lpstrFile
  WORD nFileExtension;  // out: where its extension starts, or its end when it has none
  LPCSTR lpstrDefExt;   // appended (without the dot) to a name without extension
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000  // the caller's template is a child of the standard dialog
#define OFN_LONGNAMES 0x00200000

// Controls of the dialog templates.
#define stc1 0x0440  // the folder's path
#define lst1 0x0460  // the files
#define lst2 0x0461  // the folders
#define cmb1 0x0470  // the file types
#define edt1 0x0480  // the file name
#define pshHelp 0x040E  // shown with OFN_SHOWHELP
// The standard template, looked up in the block's module when it names no template of its own.
#define FILEOPENORD 1536

// Notifications of the explorer form: WM_NOTIFY to the hook, with the child's handle, an
// OFNOTIFYA whose hwndFrom is the outer dialog. The child's DWLP_MSGRESULT answers CDN_FILEOK:
// nonzero keeps the dialog open.
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0U)
#define CDN_SELCHANGE (CDN_FIRST - 1U)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2U)
#define CDN_FILEOK (CDN_FIRST - 5U)
#define CDN_TYPECHANGE (CDN_FIRST - 6U)  // also once when the dialog starts

struct OFNOTIFYA {
  NMHDR hdr;
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
};

// Messages to the outer dialog of the explorer form. The three texts (wParam the buffer's
// size, lParam the buffer) answer the text's length, copied cut to the buffer: the path now
// chosen (the folder joined with the file-name field; the folder alone while the field is
// empty), the field's text, the folder.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)
#define CDM_HIDECONTROL (CDM_FIRST + 5)  // wParam: the id of a standard control

// Errors of CommDlgExtendedError.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// TRUE with the answer in the block: the full path, or with OFN_ALLOWMULTISELECT and several
// names the folder and the names (after OFN_EXPLORER each ended by a zero and the list by an
// empty name; without it separated by blanks). FALSE when cancelled (CommDlgExtendedError 0)
// or failed. A buffer too small for the answer gets the size it needs in its first two bytes
// (FNERR_BUFFERTOOSMALL). With OFN_ENABLEHOOK the hook sees every message first
// (WM_INITDIALOG with the block in lParam); a nonzero answer ends the message there. With
// OFN_EXPLORER the outer dialog is the standard one; with a template of the caller's too,
// the hook serves that template's child instead.
BOOL GetOpenFileNameA(LPOPENFILENAMEA block);
// The same for a name to save under: OFN_OVERWRITEPROMPT asks before an existing file is
// named, and a name without extension takes lpstrDefExt.
BOOL GetSaveFileNameA(LPOPENFILENAMEA block);
// Why the last dialog of the thread answered FALSE; 0 for a cancel.
DWORD CommDlgExtendedError();
