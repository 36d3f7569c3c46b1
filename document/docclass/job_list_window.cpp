/*
 * Fits background jobs to the dialog library's job list: a constant table of callbacks turns the
 * dialog's untyped items back into jobs, to fill a row or to cancel, suspend, resume or
 * reprioritise one. Showing hands the dialog a copy of that table with the caller's job list and
 * lock put in.
 */
#include "document/docclass/job_list_window.h"

#include <new>

#include "document/commands/background_job.h"
#include "document/docclass/image_document.h"
#include "ui/controls/progress_list_dlg.h"

namespace {

CBackgroundJob* JobOf(void* job) { return static_cast<CBackgroundJob*>(job); }

void ReadJob(void* item, JobListRow* row) {
  CBackgroundJob* job = JobOf(item);
  // A job may have no document; its row then shows an empty title.
  const CImageDocument* document = JobGetDocument(job);
  row->document = document ? document->GetTitle() : CString();
  row->name = job->text;
  row->stateId = JobStatusLabel(job);
  row->suspended = job->suspended;
  row->priority = JobGetPriority(job);
  row->value = job->lastValue;
}

const JobListSource CALLS = {
    nullptr,
    nullptr,
    ReadJob,
    [](void* job) { JobRequestCancel(JobOf(job)); },
    [](void* job) { JobSuspend(JobOf(job)); },
    [](void* job) { JobResume(JobOf(job)); },
    [](void* job) { JobRaisePriority(JobOf(job)); },
    [](void* job) { JobLowerPriority(JobOf(job)); },
};

}  // namespace

CProgressListDlg* JobListWindowNew() { return new (std::nothrow) CProgressListDlg; }

bool JobListWindowShow(CProgressListDlg* window, CPtrList* jobs, CRITICAL_SECTION* lock) {
  if (!window) return false;
  // The shared table stays constant, so the list and the lock go into a local copy.
  JobListSource source = CALLS;
  source.jobs = jobs;
  source.lock = lock;
  return window->Show(source);
}

bool JobListWindowIsOpen(const CProgressListDlg* window) { return window && window->IsOpen(); }

void JobListWindowDelete(CProgressListDlg* window) {
  // The window goes first, while its object still exists; a null pointer passes through both steps
  // harmlessly.
  if (window && window->IsOpen()) window->DestroyWindow();
  delete window;
}
