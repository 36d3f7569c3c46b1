/*
 * Runs the import or export options step, through the sender when one is installed, otherwise
 * directly on the calling thread.
 */
#include "io/import/options_step.h"

#include "io/filter/filter_api.h"
#include "io/filter/filter_request.h"

namespace {

OptionsStepSender g_sender = nullptr;
OptionsAskProbe g_mayAsk = nullptr;

}  // namespace

int FltRunOptionsStep(int import, FilterRequest* request) {
  // The flag is only ever added, so a request that already forbids dialogs stays that way whatever
  // the probe answers.
  if (request && !FltOptionsMayAsk()) request->flags |= FRQ_NO_DIALOG;
  return (import ? FltImportOptions(request) : FltExportOptions(request)) ? 1 : 0;
}

void FltSetOptionsStepSender(OptionsStepSender sender) { g_sender = sender; }

int FltSendOptionsStep(int import, FilterRequest* request) {
  return g_sender ? g_sender(import, request) : FltRunOptionsStep(import, request);
}

void FltSetOptionsAskProbe(OptionsAskProbe probe) { g_mayAsk = probe; }

int FltOptionsMayAsk() { return g_mayAsk == nullptr || g_mayAsk() ? 1 : 0; }
