// The print style combo: the stored styles listed and drawn (a job whose settings match no
// style shows a text of its own), and a style chosen, saved, applied or deleted there, each
// telling the user what failed. The combo is the job's `styleCombo`.
#pragma once
#include "platform/base/types.h"

struct DRAWITEMSTRUCT;
struct PrintJob;

// The most styles the store takes.
inline constexpr int PRN_STYLE_MAX = 800;

// Lists every stored style in `combo` and selects the job's, or none while it is modified.
void PrintStyleFillCombo(PrintJob* job, HWND owner, HWND combo);
// Draws one item of the owner-drawn combo.
void PrintStyleDrawItem(const DRAWITEMSTRUCT* item);
// Gives the job the style the combo shows; 1 when it took it. With none shown nothing happens,
// and a style that cannot be read is told to the user.
int PrintStyleSelect(PrintJob* job, HWND owner, HWND combo);
// Stores the job's settings as style `name`, asking before it replaces one; 1 when saved (the
// name is then listed and selected).
int PrintStyleSave(PrintJob* job, HWND owner, const char* name);
// Gives the job the listed style `name` and lays its sheets out again; 1 when applied.
int PrintStyleApply(PrintJob* job, HWND owner, const char* name);
// Deletes the style the combo shows, after asking.
void PrintStyleDelete(PrintJob* job, HWND owner);
