// The options step of a read or a write through the filter layer, run on the interface thread:
// a driver asks through the sender the shell installs (message 1243 to the active frame, whose
// handler runs the step); a program without one runs it on the caller's thread. A run with no
// one to answer (a batch, no display) takes every format's options without their dialogs.
#pragma once
#include <cstdint>

struct FilterRequest;

// The layer's import options step (`import` nonzero) or export options step on the request:
// 1 when it went through, else 0 with the reason in the request (0x611e when the user
// cancelled). When no one may be asked the request takes FRQ_NO_DIALOG first.
int FltRunOptionsStep(int import, FilterRequest* request);

// Hands the step to the interface thread and answers its result; the sender waits for it.
using OptionsStepSender = int (*)(int import, FilterRequest* request);
// Installs the shell's sender (null: the step runs where it is asked for).
void FltSetOptionsStepSender(OptionsStepSender sender);
// The step for a driver: through the sender when one is installed.
int FltSendOptionsStep(int import, FilterRequest* request);

// Answers 0 when no dialog may ask the user anything.
using OptionsAskProbe = int (*)();
// Installs the shell's probe (null: dialogs may always ask).
void FltSetOptionsAskProbe(OptionsAskProbe probe);
// Whether the options' dialogs, and the other dialogs of a read or a save (the EPS options, the
// image maps, the range of a sequence read in part), may be shown.
int FltOptionsMayAsk();
