// The window of the global job list: the dialog library's job list window, given the calls that
// read and change a background job. The background-job code makes one, shows it on request and
// deletes it at the end. GUI thread only.
#pragma once
#include "framework/core/list.h"
#include "platform/kernel/sync.h"

class CProgressListDlg;

// A window object, its window not yet made; null when out of memory.
CProgressListDlg* JobListWindowNew();
// Shows the window over the jobs (made modeless when it is not up); false when it cannot be.
bool JobListWindowShow(CProgressListDlg* window, CPtrList* jobs, CRITICAL_SECTION* lock);
bool JobListWindowIsOpen(const CProgressListDlg* window);
// Closes the window when it is up and deletes the object.
void JobListWindowDelete(CProgressListDlg* window);
