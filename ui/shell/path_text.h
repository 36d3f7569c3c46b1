// Path texts of the user interface: a path shortened to fit a width of characters, lists of
// folders without repeats, the folder chooser, a file name's first character, and the combo
// box exchanged by item data. Paths keep their case and split on '/' and '\'. GUI thread only.
#pragma once
#include "platform/base/types.h"

class CDataExchange;

// The name as it is: file names keep their case.
char* FileNameCaseFirst(char* name);
// Each text loses one trailing separator (a lone separator stays), then every later text equal
// to an earlier one is freed (MemFree) and the list closes up; the list ends with null.
void FolderListDedupe(char** list);
// The open-file dialog on template 12010 as a folder chooser: `path` (of `size` bytes) holds
// the proposed name (empty or a folder: a name of the chooser's own) and, after OK, the chosen
// folder without a trailing separator. 1 when a folder was chosen, 0 when cancelled.
int BrowseForFolder(HWND owner, const char* title, const char* initialFolder, char* path,
                    int size);
// Shortens the path in place to at most `limit` bytes: the root and first folder, an ellipsis,
// and as much of the end as fits; the name alone when nothing else fits (or, with
// `nameOnly`, when the name alone is too long; without it such a path stays). Always 1.
int CompactPathText(char* path, int limit, int nameOnly);
// Saving: the selection's item data into `value` (and the answer), -1 and 0 without one.
// Loading: the last item whose data equals `value` is selected; the item count, 0 when empty.
int ComboExchangeItemData(CDataExchange* pDX, int id, int& value);
