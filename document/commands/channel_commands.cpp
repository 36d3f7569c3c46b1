/*
 * Runs the document's channel operations as commands: saving the mask as a channel, loading a
 * channel into the mask, and deleting, updating, renaming or showing channels. Commit writes the
 * call and its parameters to the document's recorder before the base commit, Do changes the record
 * and answers 0 when it refuses, and Done refreshes what shows the result. Existing channels are
 * held by index and looked up again in Do, so a command keeps no pointer to one. Only loading into
 * the mask makes an undo record here.
 */
#include "document/commands/channel_commands.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "automation/recording_driver.h"
#include "document/commands/mask_command.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_undo.h"
#include "document/dialogs/mask_dialogs.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/edit_modes.h"
#include "document/mask_edit.h"
#include "document/outlines.h"
#include "foundation/report.h"
#include "platform/base/codepage.h"

IMPLEMENT_DYNAMIC(CMaskToChannelCommand, CCommand)
IMPLEMENT_DYNAMIC(CChannelToMaskCommand, CCommand)
IMPLEMENT_DYNAMIC(CChannelDeleteCommand, CCommand)
IMPLEMENT_DYNAMIC(CChannelReplaceCommand, CChannelDeleteCommand)
IMPLEMENT_DYNAMIC(CChannelRenameCommand, CCommand)
IMPLEMENT_DYNAMIC(CChannelShowCommand, CCommand)

namespace {

constexpr UINT STR_CHANNEL_TO_MASK = 5185;

DocRecord* RecordOf(CImageDocument* doc) { return doc ? doc->record : nullptr; }

// Sends the change notice only while the document is idle; otherwise it is dropped, not queued.
void ChannelsChanged(CImageDocument* doc) {
  if (DocIsIdle(RecordOf(doc))) MaskChannelsChanged(doc->record);
}

}  // namespace

bool CMaskToChannelCommand::IsEnabled() { return CanEditMask(document); }

bool CMaskToChannelCommand::AskParameters() { return MaskChannelNameDialog(name, sizeof name) != 0; }

void CMaskToChannelCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_MASK_TO_CHANNEL, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR, name);
  CCommand::Commit();
}

int CMaskToChannelCommand::Do() {
  DocRecord* record = RecordOf(document);
  MaskChannel* channel = MaskChannelSaveMask(record);
  if (!channel) return 0;
  // An empty name leaves the channel with whatever MaskChannelSaveMask set up; a longer one than
  // the field holds is cut and still terminated.
  if (name[0]) lstrcpynA(channel->name, name, sizeof channel->name);
  return 1;
}

void CMaskToChannelCommand::Done(int value) {
  if (value) ChannelsChanged(document);
  CCommand::Done(value);
}

CChannelToMaskCommand::CChannelToMaskCommand(CImageDocument* doc, int32_t at, int32_t maskMode)
    : CCommand(doc), index(at), mode(maskMode) {}

// The mask mode in force when the user starts the command replaces the one given to the
// constructor.
bool CChannelToMaskCommand::AskParameters() {
  mode = DocHooksOf().maskMode();
  return true;
}

void CChannelToMaskCommand::Commit() {
  // The mode is recorded counting from 0, so MASK_MODE_NEW goes out as 0; a reader of the
  // recording has to add MASK_MODE_NEW back.
  AutoInvoke(&document->recorder, AUTO_ID_CHANNEL_TO_MASK, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4, index, mode - MASK_MODE_NEW);
  CCommand::Commit();
}

// Undo data from an earlier run is released first, and a failed release ends the call before a new
// record is made. The nothrow new turns lack of memory into a null that is reported here instead
// of an exception.
bool CChannelToMaskCommand::BeginChange() {
  if (!ReleaseUndo()) return false;
  undoRecord = new (std::nothrow) CMaskUndo(document, nullptr, STR_CHANNEL_TO_MASK);
  if (!undoRecord) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  return PrepareUndo();
}

int CChannelToMaskCommand::Do() {
  DocRecord* record = RecordOf(document);
  MaskChannel* channel = MaskChannelAt(record, index);
  // The constructor takes any mode, so the range is checked here, before the undo data or the mask
  // is touched.
  if (!channel || mode < MASK_MODE_NEW || mode > MASK_MODE_EXCLUSIVE) return 0;
  // While the mask is edited as an image the record has none to load into.
  if (record->editMode == DOC_EDIT_MASK) return 0;
  BeginChange();
  return MaskChannelLoad(record, channel, mode);
}

void CChannelToMaskCommand::Done(int value) {
  DocRecord* record = RecordOf(document);
  if (value && DocIsIdle(record)) {
    // Works on a copy, so the margin added for the handles widens only the repainted area and not
    // the record's own mask bounds.
    RectL bounds = record->maskBounds;
    DocRectAddHandleMargin(&bounds, DocGetActiveView(record));
    document->InvalidateViews(&bounds, 0);
    MaskTellChanged(record);
    ShellHooksOf().refreshCurrentTool();
  }
  CCommand::Done(value);
}

// One class serves both operations: the flag selects the recorded call, updating in place or
// removing in Do, and how Done decides on a repaint.
CChannelDeleteCommand::CChannelDeleteCommand(CImageDocument* doc, int32_t at, int replaces)
    : CCommand(doc), index(at), replace(replaces) {}

void CChannelDeleteCommand::Commit() {
  AutoInvoke(&document->recorder, replace ? AUTO_ID_CHANNEL_REPLACE : AUTO_ID_CHANNEL_DELETE,
             DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, index);
  CCommand::Commit();
}

int CChannelDeleteCommand::Do() {
  DocRecord* record = RecordOf(document);
  MaskChannel* channel = MaskChannelAt(record, index);
  if (!channel) return 0;
  // The channel being edited as an image stays.
  if (!replace && channel->shown && record->editMode == DOC_EDIT_CHANNEL) return 0;
  if (replace) return MaskChannelUpdate(record, channel);
  // Read before the removal, because afterwards the index no longer leads to this channel and Done
  // still has to know whether it was visible.
  shownGone = channel->shown;
  return MaskChannelRemove(record, channel);
}

void CChannelDeleteCommand::Done(int value) {
  // The views show a channel that changed or went.
  if (value && DocIsIdle(RecordOf(document))) {
    // An updated channel is still at its index, so its present shown flag decides; for a removed
    // one the flag saved by Do does.
    const MaskChannel* channel = replace ? MaskChannelAt(document->record, index) : nullptr;
    if (replace ? channel && channel->shown : shownGone) document->InvalidateViews(nullptr, 0);
  }
  if (value) ChannelsChanged(document);
  CCommand::Done(value);
}

CChannelRenameCommand::CChannelRenameCommand(CImageDocument* doc, int32_t at, const char* text)
    : CCommand(doc), index(at) {
  std::snprintf(name, sizeof name, "%s", text ? text : "");
}

void CChannelRenameCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_CHANNEL_RENAME, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_PSTR, index, name);
  CCommand::Commit();
}

int CChannelRenameCommand::Do() {
  MaskChannel* channel = MaskChannelAt(RecordOf(document), index);
  // A name that does not fit with its terminator is refused, not cut, unlike the name given when a
  // mask is saved as a channel.
  if (!channel || std::strlen(name) >= size_t(MASK_CHANNEL_NAME_BYTES)) return 0;
  std::snprintf(channel->name, sizeof channel->name, "%s", name);
  return 1;
}

void CChannelRenameCommand::Done(int value) {
  if (value) ChannelsChanged(document);
  CCommand::Done(value);
}

CChannelShowCommand::CChannelShowCommand(CImageDocument* doc, int32_t shown)
    : CCommand(doc), number(shown) {
  keepRepeats = 0;
}

void CChannelShowCommand::Commit() {
  AutoInvoke(&document->recorder, AUTO_ID_CHANNEL_SHOW, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, number);
  CCommand::Commit();
}

// One number covers the colour channels, then the mask if there is one, then the saved channels.
// With 3 colour channels, a mask and 2 saved channels, -1 to 2 show the image, 3 the mask, and 4
// and 5 saved channels 0 and 1; without a mask, 3 is already saved channel 0.
int CChannelShowCommand::Do() {
  DocRecord* record = RecordOf(document);
  if (!record) return 0;
  const int colours = DocColorChannelCount(record);
  // While the mask is edited as an image the record has no mask of its own, yet it must keep its
  // place in the numbering or the saved channels would shift down by one.
  const int maskShown = record->mask || record->editMode == DOC_EDIT_MASK ? 1 : 0;
  if (number < -1 || number >= colours + maskShown + MaskChannelCount(record)) return 0;
  if (number < colours) {
    int done = DocSetEditMode(record, DOC_EDIT_IMAGE);
    // With a single colour channel there is nothing to pick, so switching to image editing is
    // enough.
    if (done && colours > 1) done = DocShowChannel(record, number);
    return done;
  }
  if (maskShown && number == colours) return DocSetEditMode(record, DOC_EDIT_MASK);
  MaskChannelShow(record, number - maskShown - colours);
  return DocSetEditMode(record, DOC_EDIT_CHANNEL);
}

void CChannelShowCommand::Done(int value) {
  CCommand::Done(value);
  DocRecord* record = RecordOf(document);
  // Refreshes whatever Do answered, since the switch to image editing may have succeeded before
  // showing the colour channel failed.
  if (DocIsIdle(record)) {
    document->InvalidateViews(nullptr, 0);
    DocRefreshOutlines(DocGetActiveView(record), record, nullptr);
    DocHooksOf().notifyPanels1233();
  }
}
