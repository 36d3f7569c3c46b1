// A record made multi-ink: it takes a tone-curve set, colour mode 6 and the display palette of
// the set. And the inks dialog that the window side installs for the commands and dialogs that
// ask for inks.
#pragma once

struct DocRecord;
struct ToneCurveSet;

// The record takes `set` (null: a new default set) in place of its own, both mode words become
// 6 and a new 256-entry palette of the set replaces its palette. 0 when the base image is not
// 8-bit grey or memory runs out (reported); the record then keeps what it had and `set` is
// freed.
int DocSetToneCurves(DocRecord* record, ToneCurveSet* set);
// Curves that came with objects read (null: none): the record takes them as DocSetToneCurves
// does when its base is 8-bit grey, and drops them (freed, the record left as it is) over a base
// of another type. 0 only when memory runs out (reported; the set freed).
int DocTakeToneCurves(DocRecord* record, ToneCurveSet* set);

// The inks dialog (12027) over the record, which it leaves as it is: 1 on OK with the edited
// set in *edited (the caller's from then on), 0 on Cancel. Installed by the dialogs' library;
// without one (null) nothing asks for inks.
using InksDialogRunner = int (*)(DocRecord* record, ToneCurveSet** edited);
// Installs the runner (null: none); answers the one installed before.
InksDialogRunner DocSetInksDialogRunner(InksDialogRunner runner);
InksDialogRunner DocInksDialogRunner();
