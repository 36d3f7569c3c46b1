/*
 * Turns a colour or a fill into script calls sent to the document's recorder. Both entry points
 * work in the same order: MakeRecorder creates a temporary command and opens recording, the
 * AutoInvoke calls follow, and CommitAndDrop ends the command. The calls carry plain integers and
 * strings, so a colour is first broken into five numbers.
 */
#include "document/commands/record_selection.h"

#include <new>

#include "automation/auto_arguments.h"
#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/command.h"
#include "document/doc_hooks.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"

namespace {

void RecordColour(CImageDocument* document, DISPID id, const ColorRec& colour) {
  int32_t a[5];
  AutoRecordedColour(colour, a);
  AutoInvoke(&document->recorder, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_COLOUR, a[0], a[1],
             a[2], a[3], a[4]);
}

// The throw-away command the calls are committed through; null after the report.
CCommand* MakeRecorder(CImageDocument* document) {
  auto* command = new (std::nothrow) CCommand(document);
  // The nothrow form of new gives null when memory runs out, so the failure is reported here
  // instead of leaving as an exception.
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return nullptr;
  }
  command->keepRepeats = 0;
  command->BeginRecording();
  return command;
}

// A pattern of an image file, with the tile's size and the three values and four flags of how
// its tiles lie; a library texture by its three names.
void RecordTextureFill(CImageDocument* document, const FillRec* fill) {
  TextureFillCall call = {};
  switch (DocHooksOf().describeTextureFill(fill, &call)) {
    case TEXTURE_FILL_IMAGE: {
      // Each flag is passed as exactly 0 or 1 rather than as its masked value: flags 0x24 give 0,
      // 1, 1, 0 for the four arguments below.
      auto bit = [&](uint16_t flag) { return int32_t((call.flags & flag) != 0); };
      AutoInvoke(&document->recorder, AUTO_ID_IMAGE_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                 call.path, call.tileWidth, call.tileHeight, int32_t(call.offsetX),
                 int32_t(call.offsetY), int32_t(call.shift), bit(0x1), bit(0x20), bit(0x4),
                 bit(0x10));
      break;
    }
    case TEXTURE_FILL_LIBRARY:
      AutoInvoke(&document->recorder, AUTO_ID_TEXTURE_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_PSTR VTS_PSTR VTS_PSTR, call.names[0], call.names[1], call.names[2]);
      break;
    default: break;
  }
}

// The command is deleted whether or not it is committed, so callers must not touch it afterwards.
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
    // The local outlives this block, so the pointer stays valid until the colour has been
    // recorded.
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
  // A kind that matches no branch makes no call, yet the command is still committed if asked and
  // the result is true.
  if (fill->kind == FILL_UNIFORM) {
    ColorRec stop;
    ImgFillGetStop(&stop, fill, 0);
    RecordColour(document, AUTO_ID_UNIFORM_FILL, stop);
  } else if (fill->kind >= FILL_LINEAR && fill->kind <= FILL_CONICAL) {
    // A committed fill with three stops makes five calls: this one, the stops numbered 0 to 2, and
    // the closing call with the geometry. Uncommitted, it makes four.
    if (commit) {
      AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_BEGIN, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 nullptr);
    }
    for (uint32_t i = 0; i < fill->stopCount; ++i) {
      ColorRec stop;
      ImgFillGetStop(&stop, fill, i);
      int32_t a[5];
      AutoRecordedColour(stop, a);
      AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_STOP, DISPATCH_METHOD, VT_EMPTY, nullptr,
                 VTS_COLOUR VTS_I4 VTS_I4, a[0], a[1], a[2], a[3], a[4],
                 int32_t(ImgFillGetStopPos(fill, i)), int32_t(i));
    }
    // The kind, the stop count and the record's words 1, 5, 2, 3, 4 and 6.
    AutoInvoke(&document->recorder, AUTO_ID_FOUNTAIN_FILL, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, int32_t(fill->kind),
               int32_t(fill->stopCount), fill->steps, fill->angle, int32_t(fill->edgePad),
               fill->centerX, fill->centerY, fill->midpoint);
  } else if (fill->kind == FILL_TEXTURE) {
    RecordTextureFill(document, fill);
  }
  CommitAndDrop(command, commit);
  return true;
}
