// The range group of the print dialog: its radios and edits set from the job, their handlers,
// and the job's page list built from them when the user prints or previews. The dialog writes
// these controls under one update guard so that the notifications its own writing causes do not
// switch the range. When several documents print together the group is a list of their files
// instead, and the page list holds the indexes of the files checked there.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_ID_FILE_LIST = 5007;
inline constexpr int PRN_ID_RANGE_GROUP = 5008;
inline constexpr int PRN_ID_RANGE_ALL = 5010;
inline constexpr int PRN_ID_RANGE_SELECTION = 5011;
inline constexpr int PRN_ID_RANGE_CURRENT = 5012;
inline constexpr int PRN_ID_RANGE_PAGES = 5013;
inline constexpr int PRN_ID_RANGE_ALL_PAGES = 5014;
inline constexpr int PRN_ID_RANGE_LIST = 5015;
inline constexpr int PRN_ID_PAGES_TEXT = 5016;
inline constexpr int PRN_ID_LIST_TEXT = 5017;
inline constexpr int PRN_ID_SUBSET = 5038;
inline constexpr int PRN_ID_COLLATE = 5032;

inline constexpr UINT PRN_STR_SUBSET_PAGES = 12302;
inline constexpr UINT PRN_STR_SUBSET_SHEETS = 12312;
inline constexpr UINT PRN_STR_NO_PAGE = 12478;
inline constexpr UINT PRN_STR_NO_LISTED_PAGE = 13551;
inline constexpr UINT PRN_STR_NO_SHEET = 13553;
inline constexpr UINT PRN_STR_FILES = 12963;

// The check column of the file list, drawn from a bitmap with the checked glyph above the
// unchecked one.
inline constexpr UINT PRN_FILE_CHECK_COLUMN = 999;
inline constexpr UINT PRN_BITMAP_FILE_CHECKS = 12303;

// callerOptions of the range group.
inline constexpr uint32_t CALLER_MAPPED_PAGES = 1u << 12;
inline constexpr uint32_t CALLER_ALL_PAGES_RADIO = 1u << 13;
inline constexpr uint32_t CALLER_LIST_RADIO = 1u << 14;
inline constexpr uint32_t CALLER_CURRENT_PAGE = 1u << 16;

// 1 while the dialog writes its own range controls.
extern int g_prnUpdateGuard;

// Chooses the radio and fills the edits from the job, then the subset combo.
void PrintDlgInitRange(HWND dialog, PrintJob* job);
void PrintDlgEnableRangeFields(HWND dialog, const PrintJob* job);
// The collate box: enabled only with more than one copy of more than one page.
void PrintDlgUpdateCollate(HWND dialog, const PrintJob* job);
// Handles a command of the range group; FALSE when `id` is none of its controls.
BOOL PrintDlgRangeCommand(HWND dialog, PrintJob* job, int id, UINT code);
// 1 when the job has a valid page list for the range chosen, 0 after a failure message.
int PrintDlgBuildPageList(HWND dialog, PrintJob* job);
// The file list: a row for each of the request's files, named by the file's name, checked when
// its index is in the job's page list, else when it is the current file; print, options and
// preview wait for a checked file.
void PrintDlgInitFileList(HWND dialog, PrintJob* job);
// The number of checked files in the list.
int PrintDlgCountChecked(HWND dialog);
// After any change in the file list: print, options and preview only with a checked file; the
// page list is built again.
void PrintDlgFileListChanged(HWND dialog, PrintJob* job);
// The focus to the edit of the checked range radio.
void PrintDlgFocusRange(HWND dialog);
