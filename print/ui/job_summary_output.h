// The job summary after a job's sheets: its text file, and its page printed on the printer
// chosen for it (the job's own when none was chosen) or into the print file chosen with it.
#pragma once

struct JobSummary;
struct PrintJob;

// Prints the sections the option bits show on pages of their own: a grey band with the mark
// and the title, then the section titles and their lines (a line's label right of the page's
// middle, its value left of it), a section title again with "(continued)" on each page it
// goes on to. 1 printed; 0 when the printer cannot be reached or a page failed.
int JobSummaryPrintPage(PrintJob* job, const JobSummary* summary);
// After the job's sheets: builds the summary, writes its text file and prints its page when
// the option block asks for them; the result of the last of the two that ran (1 done, 0
// failed), 0 when there is no option block, nothing asked for or no summary could be built.
int PrnJobSummaryOutput(PrintJob* job);
