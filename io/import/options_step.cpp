#include "io/import/options_step.h"

#include "io/filter/filter_api.h"

namespace {

OptionsStepSender g_sender = nullptr;

}  // namespace

int FltRunOptionsStep(int import, FilterRequest* request) {
  return (import ? FltImportOptions(request) : FltExportOptions(request)) ? 1 : 0;
}

void FltSetOptionsStepSender(OptionsStepSender sender) { g_sender = sender; }

int FltSendOptionsStep(int import, FilterRequest* request) {
  return g_sender ? g_sender(import, request) : FltRunOptionsStep(import, request);
}
