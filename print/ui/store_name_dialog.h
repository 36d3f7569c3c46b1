// The name dialog (12306) the paper and layout editors save under: it starts with the editor's
// list text, takes at most PRN_STORE_NAME_CHARS characters, refuses an empty name and asks
// before it replaces a stored entry. Either way the name it ends with becomes the job's.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_STORE_NAME_DIALOG = 12306;
inline constexpr int PRN_ID_STORE_NAME = 1048;
inline constexpr int PRN_STORE_NAME_CHARS = 18;

// What is being named: the store's calls, the replace question (a format taking the name) and
// where the name goes in the job.
struct StoreNameRequest {
  PrintJob* job;
  const char* start;
  int (*exists)(PrintJob* job, const char* name);
  int (*save)(PrintJob* job, const char* name);
  UINT replaceQuestion;
  char* name;
  int nameBytes;
};

// Runs the dialog modally over `owner`; 1 when a name was taken (saved or not), 2 for Cancel.
INT_PTR PrnStoreNameDialogRun(HWND owner, StoreNameRequest* request);
