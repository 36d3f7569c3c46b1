#include "document/commands/record_selection.h"

#include <new>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "color/convert.h"
#include "document/commands/command.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"

namespace {

// A colour as the recording calls take it: a model and four values.
struct ColourArgs {
  int32_t model;
  int32_t v[4];
};

ColourArgs ArgsOf(const ColorRec& colour) {
  const uint8_t* c = colour.comp;
  switch (colour.model) {
    case CLR_CMYK:
      return {CLR_CMYK, {c[0], c[1], c[2], c[3]}};
    case CLR_BW:
      return {CLR_BW, {int32_t(LeGetU32(c)), 0, 0, 0}};
    case CLR_GRAY:
      return {CLR_GRAY, {c[0], 0, 0, 0}};
    case CLR_LAB:
      return {CLR_LAB, {c[0], c[1], c[2], 0}};
    default: {
      ColorRec rgb;
      ClrConvert(&rgb, CLR_RGB, &colour);
      return {CLR_RGB, {rgb.comp[2], rgb.comp[1], rgb.comp[0], 0}};
    }
  }
}

void RecordColour(CImageDocument* document, DISPID id, const ColorRec& colour) {
  const ColourArgs a = ArgsOf(colour);
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_COLOUR, a.model,
             a.v[0], a.v[1], a.v[2], a.v[3]);
}

// The throw-away command the calls are committed through; null after the report.
CCommand* MakeRecorder(CImageDocument* document) {
  auto* command = new (std::nothrow) CCommand(document);
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return nullptr;
  }
  command->keepRepeats = 0;
  command->BeginRecording();
  return command;
}

void CommitAndDrop(CCommand* command, int commit) {
  if (commit) command->Commit();
  delete command;
}

}  // namespace

bool RecordColorSelection(int which, CImageDocument* document, const ColorRec* colour,
                          int commit) {
  CCommand* command = MakeRecorder(document);
  if (!command) return false;
  ColorRec current;
  if (!colour) {
    DocHooksOf().getCurrentColor(which, &current);
    colour = &current;
  }
  RecordColour(document, which == 1 ? AUTO_ID_PAINT_COLOUR : AUTO_ID_PAPER_COLOUR, *colour);
  CommitAndDrop(command, commit);
  return true;
}

bool RecordFillSelection(const FillRec* fill, CImageDocument* document, int commit) {
  if (!fill) return false;
  CCommand* command = MakeRecorder(document);
  if (!command) return false;
  if (fill->kind == FILL_UNIFORM) {
    ColorRec stop;
    ImgFillGetStop(&stop, fill, 0);
    RecordColour(document, AUTO_ID_UNIFORM_FILL, stop);
  } else if (fill->kind >= FILL_LINEAR && fill->kind <= FILL_CONICAL) {
    if (commit) {
      AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_BEGIN, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 nullptr);
    }
    for (uint32_t i = 0; i < fill->stopCount; ++i) {
      ColorRec stop;
      ImgFillGetStop(&stop, fill, i);
      const ColourArgs a = ArgsOf(stop);
      AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_STOP, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_COLOUR VTS_I4 VTS_I4, a.model, a.v[0], a.v[1], a.v[2], a.v[3],
                 int32_t(ImgFillGetStopPos(fill, i)), int32_t(i));
    }
    // The kind, the stop count and the record's words 1, 5, 2, 3, 4 and 6.
    AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, int32_t(fill->kind),
               int32_t(fill->stopCount), fill->steps, fill->angle, int32_t(fill->edgePad),
               fill->centerX, fill->centerY, fill->midpoint);
  }
  CommitAndDrop(command, commit);
  return true;
}
