// Combine Images: the dialog's lists and switches, the preview in its image view and the run on
// OK with its undo step.
#include "effects/dialogs/combine_images_dlg.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "document/commands/mask_channel_undo.h"
#include "document/commands/mask_undo.h"
#include "document/commands/rect_undo.h"
#include "document/commands/split_channels_command.h"
#include "document/commands/undo_settings.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/mask_channels.h"
#include "document/merge_names.h"
#include "effects/dialogs/combine_images.h"
#include "effects/dialogs/image_view_ctl.h"
#include "foundation/app_handles.h"
#include "foundation/file_path.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "foundation/ui/owner_button.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr UINT STR_NEW_IMAGE = 5001, STR_LINKED = 1332, STR_UNDO = 5174;
constexpr UINT STR_SCALE = 6582, STR_CROP = 6583;
// Seventeen consecutive ids; the merge combo's entry i stands for 6350 + i in both directions.
constexpr UINT STR_MERGE_FIRST = 6350, STR_MERGE_LAST = 6366;
constexpr UINT BMP_PAN = 2910, BMP_ZOOM = 2911;
constexpr uint32_t FIELD_STYLE = 48;
constexpr int FIELD_UNIT = 17;
constexpr int MASK_LABELS[] = {121, 122};
constexpr int CHANNEL_LABELS[] = {125, 126, 127};

// A picker, its channel combo and the source it sets.
struct Picker {
  int picker;
  int channel;
  // A pointer to member, so one table row serves for reading and setting its source in whichever
  // settings are passed.
  CombineSource CombineSettings::*source;
  bool destination;
};
// The row number is the k used throughout, also for the rows of CombineDlg's choices and counts. A
// fifth row would need those arrays and the loops up to 4 enlarged.
constexpr Picker PICKERS[] = {
    {CID_A, CID_A_CHANNEL, &CombineSettings::a, false},
    {CID_B, CID_B_CHANNEL, &CombineSettings::b, false},
    {CID_MASK, CID_MASK_CHANNEL, &CombineSettings::mask, false},
    {CID_DESTINATION, CID_DESTINATION_CHANNEL, &CombineSettings::destination, true},
};

// What one open dialog needs besides g_combineSettings. OnInit allocates it and stores it in
// DWLP_USER, OnDestroy deletes it; the settings themselves stay for the next opening.
struct CombineDlg {
  DocRecord* current;
  // A combo index is used directly as an index here, so the pickers must keep the order in which
  // entries were added. In the destination picker the index one past the end means a new image.
  std::vector<DocRecord*> docs;  // what the pickers list, in their order
  UiKit* kit;
  // Row k holds the choice behind each entry of channel combo k, and is valid up to counts[k].
  int32_t choices[4][COMBINE_MAX_CHOICES];
  int counts[4];
};

CombineDlg* StateOf(HWND dialog) {
  // Null until OnInit has stored the state and again after OnDestroy; the dialog procedure checks
  // for that, since messages can arrive at both times.
  return reinterpret_cast<CombineDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

void Enable(HWND dialog, int id, bool on) {
  if (const HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on ? TRUE : FALSE);
}

// The open documents a picker offers: colour mode 1, 2, 5 or 7 and no job running.
std::vector<DocRecord*> OfferedDocuments() {
  std::vector<DocRecord*> out;
  // The cursor of the walk, handed back to the hook with each call.
  void* position = nullptr;
  for (DocRecord* r = DocHooksOf().firstOpenRecord(&position); r;
       r = DocHooksOf().nextOpenRecord(&position)) {
    if (CombineModeFits(r) && !(r->document && r->document->IsBusy())) out.push_back(r);
  }
  return out;
}

DocRecord* Named(const std::vector<DocRecord*>& docs, const char* name) {
  // An empty name means nothing was chosen, which for the destination stands for a new image.
  // Otherwise the comparison is exact, and the first match wins.
  if (!name[0]) return nullptr;
  for (DocRecord* r : docs)
    if (std::strcmp(r->fileName, name) == 0) return r;
  return nullptr;
}

void Remember(CombineSource& source, DocRecord* record) {
  // The pointer serves while the dialog is open; the name is what OnInit uses to find the document
  // again next time, when the old pointer may no longer be valid.
  source.record = record;
  if (record) {
    std::strncpy(source.name, record->fileName, sizeof source.name - 1);
    // strncpy writes no terminator when it fills the space it is given.
    source.name[sizeof source.name - 1] = '\0';
  } else {
    source.name[0] = '\0';
  }
}

// Whole images only while A, B and an existing destination share their colour mode.
void TestModes(HWND dialog, CombineSettings& s) {
  const int mode = s.a.record ? s.a.record->colorMode : 0;
  const bool same = s.b.record && s.b.record->colorMode == mode &&
                    (!s.destination.record || s.destination.record->colorMode == mode);
  // Whole images are switched off here, not just disabled, so that a choice of documents with
  // different modes can't run with the old setting. Changing back does not switch them on again.
  if (!same) s.wholeImages = 0;
  Enable(dialog, CID_WHOLE, same);
  CheckDlgButton(dialog, CID_WHOLE, s.wholeImages ? BST_CHECKED : BST_UNCHECKED);
  // The channel choices of A, B and the destination are ignored with whole images. The mask's
  // combo is left out because its channel still counts then.
  for (int id : {int(CID_A_CHANNEL), int(CID_B_CHANNEL), int(CID_DESTINATION_CHANNEL)})
    Enable(dialog, id, !s.wholeImages);
  for (int id : CHANNEL_LABELS) Enable(dialog, id, !s.wholeImages);
}

void ShowMaskControls(HWND dialog, const CombineSettings& s) {
  for (int id : {int(CID_MASK), int(CID_MASK_CHANNEL), int(CID_MASK_INVERT)})
    Enable(dialog, id, s.useMask != 0);
  for (int id : MASK_LABELS) Enable(dialog, id, s.useMask != 0);
}

// The channel combo of picker k from its document, the choice kept when it fits.
void FillChannels(HWND dialog, CombineDlg* d, int k, CombineSettings& s) {
  const Picker& p = PICKERS[k];
  CombineSource& source = s.*p.source;
  UINT names[COMBINE_MAX_CHOICES] = {};
  // A new image has no record and so no channels: its list is the composite alone.
  d->counts[k] = CombineChannelChoices(source.record, p.destination && source.record,
                                       d->choices[k], names, COMBINE_MAX_CHOICES);
  // The choice is corrected in the settings too, so switching from a CMYK to an RGB document can't
  // leave channel 3 behind.
  source.channel = source.record ? CombineFitChoice(source.record, source.channel, p.destination)
                                 : COMBINE_COMPOSITE;
  Send(dialog, p.channel, CB_RESETCONTENT, 0, 0);
  int selected = 0;
  for (int i = 0; i < d->counts[k]; ++i) {
    const int32_t choice = d->choices[k][i];
    // A zero id marks a saved mask channel, which shows its own name.
    const char* text = names[i] ? ResLoadString(names[i])
                                : MaskChannelAt(source.record, choice - COMBINE_SAVED)->name;
    Send(dialog, p.channel, CB_ADDSTRING, 0, LPARAM(text));
    if (choice == source.channel) selected = i;
  }
  Send(dialog, p.channel, CB_SETCURSEL, WPARAM(selected), 0);
}

void FillPicker(HWND dialog, CombineDlg* d, int k, CombineSettings& s) {
  const Picker& p = PICKERS[k];
  const CombineSource& source = s.*p.source;
  Send(dialog, p.picker, CB_RESETCONTENT, 0, 0);
  // Stays -1, which clears the combo's selection, when the source's document is not among those
  // offered. That can happen to the current document, which OnInit takes without testing it.
  int selected = -1;
  for (size_t i = 0; i < d->docs.size(); ++i) {
    char name[MAX_PATH] = {};
    FileSplitPath(d->docs[i]->fileName, nullptr, name);
    Send(dialog, p.picker, CB_ADDSTRING, 0, LPARAM(name));
    if (d->docs[i] == source.record) selected = int(i);
  }
  if (p.destination) {
    Send(dialog, p.picker, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_NEW_IMAGE)));
    // With three documents listed at 0 to 2, the new image is entry 3.
    if (!source.record) selected = int(d->docs.size());
  }
  Send(dialog, p.picker, CB_SETCURSEL, WPARAM(selected), 0);
  FillChannels(dialog, d, k, s);
}

void ReadOpacity(HWND dialog, CombineSettings& s) {
  s.opacity = CombineOpacityFromPercent(int32_t(VfGetValue(dialog, CID_OPACITY, FIELD_UNIT)));
}

BOOL OnInit(HWND dialog, DocRecord* current) {
  auto* d = new (std::nothrow) CombineDlg{};
  if (!d) {
    EndDialog(dialog, 0);
    return FALSE;
  }
  SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(d));
  CombineSettings& s = g_combineSettings;
  d->current = current;
  d->docs = OfferedDocuments();
  d->kit = UiKitCreate(g_resModule);
  VfAttach(dialog, CID_OPACITY, FIELD_STYLE, 0, 0, 0, nullptr);
  s.zoomMode = 1;
  ImageViewSetZoomMode(dialog, CID_VIEW, s.zoomMode);
  // The sources found again by their names, else the current document; the destination only
  // by its name.
  for (CombineSource* source : {&s.a, &s.b, &s.mask}) {
    // The stored record pointers are replaced before anything reads them; they date from the last
    // opening.
    DocRecord* found = Named(d->docs, source->name);
    Remember(*source, found ? found : current);
  }
  // No fallback to the current document here: a destination that is gone becomes a new image, so
  // the dialog never picks a document to overwrite by itself.
  Remember(s.destination, Named(d->docs, s.destination.name));
  ImgFree(s.preview);
  s.preview = nullptr;
  if (s.a.record && s.a.record->linkedImage) DocHooksOf().frameWarning(ResLoadString(STR_LINKED));
  // Needs the records set above, and comes before TestModes, which compares those records and then
  // enables or disables the channel combos.
  for (int k = 0; k < 4; ++k) FillPicker(dialog, d, k, s);
  TestModes(dialog, s);
  ShowMaskControls(dialog, s);
  CheckDlgButton(dialog, CID_A_INVERT, s.a.inverted ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, CID_B_INVERT, s.b.inverted ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, CID_MASK_INVERT, s.mask.inverted ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, CID_USE_MASK, s.useMask ? BST_CHECKED : BST_UNCHECKED);
  VfSetLimits(dialog, CID_OPACITY, 0, 100, CombineOpacityPercent(s.opacity), nullptr, FIELD_UNIT,
              0, 1, FIELD_UNIT);
  VfSetRounding(dialog, CID_OPACITY, 0);
  VfLimitText(dialog, CID_OPACITY, 3);
  const UINT merge = UINT(MergeModeToStringId(s.mergeMode, s.a.record ? s.a.record->colorMode : 0));
  Send(dialog, CID_MERGE, CB_RESETCONTENT, 0, 0);
  for (UINT id = STR_MERGE_FIRST; id <= STR_MERGE_LAST; ++id)
    Send(dialog, CID_MERGE, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  // An id above the last one selects the first entry.
  Send(dialog, CID_MERGE, CB_SETCURSEL,
       merge <= STR_MERGE_LAST ? WPARAM(merge - STR_MERGE_FIRST) : 0, 0);
  Send(dialog, CID_SIZE, CB_RESETCONTENT, 0, 0);
  Send(dialog, CID_SIZE, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_SCALE)));
  Send(dialog, CID_SIZE, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_CROP)));
  Send(dialog, CID_SIZE, CB_SETCURSEL, s.crop ? 1 : 0, 0);
  return TRUE;
}

int Selected(HWND dialog, int id) { return int(Send(dialog, id, CB_GETCURSEL, 0, 0)); }

// A picker's or channel combo's new selection.
void OnChoice(HWND dialog, CombineDlg* d, CombineSettings& s, int id) {
  for (int k = 0; k < 4; ++k) {
    const Picker& p = PICKERS[k];
    CombineSource& source = s.*p.source;
    // The selection of the control that sent the message, whether that turns out to be a picker or
    // a channel combo.
    const int at = Selected(dialog, id);
    if (id == p.picker) {
      if (at < 0) return;
      // An index past the documents can only be the destination's new image entry.
      if (size_t(at) < d->docs.size()) {
        Remember(source, d->docs[size_t(at)]);
      } else if (p.destination) {
        Remember(source, nullptr);
        source.channel = COMBINE_COMPOSITE;
      }
      // The channel list depends on the document, so it is rebuilt with each new pick.
      FillChannels(dialog, d, k, s);
      // The mask's colour mode plays no part in whether whole images can be combined.
      if (id != CID_MASK) TestModes(dialog, s);
      return;
    }
    if (id == p.channel) {
      source.channel = source.record && at >= 0 && at < d->counts[k] ? d->choices[k][at]
                                                                    : COMBINE_COMPOSITE;
      return;
    }
  }
}

void SetZoom(HWND dialog, CombineSettings& s, int32_t mode) {
  s.zoomMode = mode;
  ImageViewSetZoomMode(dialog, CID_VIEW, mode);
  // OnDrawItem takes the pressed look from zoomMode, so both buttons have to be drawn again when
  // it changes.
  for (int id : {int(CID_PAN), int(CID_ZOOM)})
    if (const HWND item = GetDlgItem(dialog, id)) InvalidateRect(item, nullptr, FALSE);
}

void ShowPreview(HWND dialog, CombineSettings& s) {
  ReadOpacity(dialog, s);
  // The view must let go of the old preview first: CombinePreview draws into that image again or
  // frees it.
  ImageViewClearImage(dialog, CID_VIEW);
  ImageHeader* shown = CombinePreview(s);
  if (!shown) return;
  // The view only shows the image. It still belongs to the settings' preview field, which frees it
  // later.
  ImageViewSetImage(dialog, CID_VIEW, shown, ShellDisplay());
  ImageViewZoomToFit(dialog, CID_VIEW);
  if (const HWND view = GetDlgItem(dialog, CID_VIEW)) InvalidateRect(view, nullptr, FALSE);
}

BOOL OnCommand(HWND dialog, CombineDlg* d, WPARAM wParam) {
  CombineSettings& s = g_combineSettings;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case CID_A: case CID_B: case CID_MASK: case CID_DESTINATION:
    case CID_A_CHANNEL: case CID_B_CHANNEL: case CID_MASK_CHANNEL: case CID_DESTINATION_CHANNEL:
      if (code == CBN_SELCHANGE) OnChoice(dialog, d, s, id);
      return TRUE;
    // The switches are flipped in the settings and not read from the buttons, so they agree only
    // because OnInit sets the checks from the same values. Changes go straight into the
    // program-wide record and remain after Cancel.
    case CID_A_INVERT: s.a.inverted = !s.a.inverted; return TRUE;
    case CID_B_INVERT: s.b.inverted = !s.b.inverted; return TRUE;
    case CID_MASK_INVERT: s.mask.inverted = !s.mask.inverted; return TRUE;
    case CID_USE_MASK:
      s.useMask = !s.useMask;
      ShowMaskControls(dialog, s);
      return TRUE;
    case CID_WHOLE:
      s.wholeImages = !s.wholeImages;
      // Sets the channel combos to match, and takes the switch back if the colour modes differ.
      TestModes(dialog, s);
      return TRUE;
    case CID_MERGE:
      if (code == CBN_SELCHANGE && Selected(dialog, CID_MERGE) >= 0)
        s.mergeMode = MergeModeFromStringId(int(STR_MERGE_FIRST) + Selected(dialog, CID_MERGE));
      return TRUE;
    case CID_SIZE:
      if (code == CBN_SELCHANGE) s.crop = Selected(dialog, CID_SIZE) == 1;
      return TRUE;
    case CID_OPACITY:
      if (code == VFN_COMMITTED) ReadOpacity(dialog, s);
      return TRUE;
    case CID_PREVIEW: ShowPreview(dialog, s); return TRUE;
    case CID_PAN: SetZoom(dialog, s, 1); return TRUE;
    case CID_ZOOM: SetZoom(dialog, s, 2); return TRUE;
    case IDOK:
      // Read again here, so the run uses what the field holds now even if no commit message came.
      ReadOpacity(dialog, s);
      // The run is finished before the dialog ends. A failed run closes it as well, with the same
      // answer as Cancel.
      EndDialog(dialog, CombineRun(s) ? 1 : 0);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

BOOL OnDrawItem(HWND, CombineDlg* d, const DRAWITEMSTRUCT* item) {
  if (!item || (item->CtlID != UINT(CID_PAN) && item->CtlID != UINT(CID_ZOOM))) return FALSE;
  const bool pan = item->CtlID == UINT(CID_PAN);
  const int32_t mode = g_combineSettings.zoomMode;
  DrawOwnerButton(d->kit, item, pan ? BMP_PAN : BMP_ZOOM, 0, 0, 0, 0, mode == (pan ? 1 : 2));
  return TRUE;
}

void OnDestroy(HWND dialog, CombineDlg* d) {
  CombineSettings& s = g_combineSettings;
  // The view is cleared before its image is freed, and the freed pointer is set to null because
  // OnInit frees whatever preview it finds.
  ImageViewClearImage(dialog, CID_VIEW);
  ImgFree(s.preview);
  s.preview = nullptr;
  UiKitDestroy(d->kit);
  delete d;
  SetWindowLongPtrA(dialog, DWLP_USER, 0);
}

// The progress of one combination on the status bar, for as long as the bar lives.
struct ProgressBar {
  // Fills in the callback that CombineImages reports to. The destructor ends the bar on every
  // return path, so the early returns in CombinePreview and CombineRun need no clean-up for it.
  explicit ProgressBar(CombineProgress* progress) {
    StatusProgressBegin(1);
    progress->step = StatusProgressStep;
  }
  ~ProgressBar() { StatusProgressEnd(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
};

// The work image filled from the destination by its choice, black for a new image.
ImageHeader* WorkImage(const CombineSettings& s, int32_t width, int32_t height,
                       ImageHeader* reuse) {
  const int32_t type = CombineWorkType(s);
  // Takes over `reuse`: it is either handed back as the result or freed, so the caller must drop
  // its own pointer. A preview of 800 by 600 in grey is replaced once the size or the work type
  // changes.
  ImageHeader* work = reuse && reuse->type == type && reuse->width == width &&
                              reuse->height == height
                          ? reuse
                          : CombineBlackImage(type, width, height);
  if (work != reuse) ImgFree(reuse);
  if (!work) return nullptr;
  if (!s.destination.record) {
    // A reused image still holds the last preview; a fresh one is black already.
    if (work == reuse && !CombineFillBlack(work)) {
      ImgFree(work);
      return nullptr;
    }
    return work;
  }
  // The destination's pixels are fetched anew each time, so repeated previews don't pile up on one
  // another.
  if (!CombineGetInput(nullptr, work, s.destination.record, s.destination.channel,
                       s.wholeImages != 0)) {
    ImgFree(work);
    return nullptr;
  }
  return work;
}

// The undo step of the change the choice makes in the record; null when undo keeps no data.
// `refused` when the step cannot keep what it needs (the user is told).
CUndoRecord* MakeUndo(DocRecord* record, int32_t choice, bool whole, bool* refused) {
  *refused = false;
  CImageDocument* doc = record->document;
  // Null with `refused` still false: the change goes ahead without an undo step.
  if (!doc || !(GetUndoMode() & UNDO_KEEPS_DATA)) return nullptr;
  CUndoRecord* undo = nullptr;
  // Follows the order in CombineWriteBack, where whole images override the channel choice. The
  // step has to cover what is really written.
  if (whole || choice == COMBINE_COMPOSITE || (choice >= 0 && choice <= 3)) {
    // The whole image with inclusive edges: 800 by 600 gives 0, 599, 799, 0.
    const RectL area = {0, record->height - 1, record->width - 1, 0};
    undo = new (std::nothrow) CRectUndo(doc, nullptr, STR_UNDO, area, 1, nullptr, nullptr);
  } else if (choice == COMBINE_MASK) {
    undo = new (std::nothrow) CMaskUndo(doc, nullptr, STR_UNDO);
  } else {
    // Saved channels are passed by position: choice 7 is channel 2. A channel still to be added
    // has no position and is marked by its own code.
    undo = new (std::nothrow) CMaskChannelUndo(
        doc, nullptr, STR_UNDO,
        choice == COMBINE_NEW_CHANNEL ? CHANNEL_UNDO_ADDED : choice - COMBINE_SAVED);
  }
  // Save has to run while the document is still unchanged, which is why CombineRun makes the step
  // before anything is written.
  if (undo && undo->Save()) return undo;
  // A step that cannot bring the image back is no step: the combination is refused.
  if (!undo) DocNoMemory();
  delete undo;
  *refused = true;
  return nullptr;
}

bool PushUndo(CUndoRecord* undo) {
  // No undo step counts as success.
  if (!undo) return true;
  auto* command = new (std::nothrow) CRecordedEditCommand(undo->document);
  if (!command) {
    delete undo;
    DocNoMemory();
    return false;
  }
  // From here the step goes with the command: if Run fails, only the command is deleted.
  command->undoRecord = undo;
  if (command->Run(RUN_COMMIT)) return true;
  delete command;
  return false;
}

}  // namespace

int32_t CombineOpacityPercent(int32_t opacity) {
  // Rounds to the nearest percent: 128 gives 12927 / 255 = 50.
  return (std::clamp(opacity, 0, 255) * 100 + 127) / 255;
}

int32_t CombineOpacityFromPercent(int32_t percent) {
  // Rounds to the nearest level: 50 gives 12800 / 100 = 128, which CombineOpacityPercent turns
  // back into 50. Whole percents survive the trip, so reopening the dialog shows the number
  // entered.
  return (std::clamp(percent, 0, 100) * 255 + 50) / 100;
}

ImageHeader* CombinePreview(CombineSettings& s) {
  // A new image takes A's size, as it does in CombineRun, so the preview has the proportions of
  // the result.
  const DocRecord* size = s.destination.record ? s.destination.record : s.a.record;
  if (!size) return nullptr;
  CombineProgress progress = {CombineProgressSteps(s, false), 0, nullptr, 0};
  const ProgressBar bar(&progress);
  ImageHeader* work = WorkImage(s, size->width, size->height, s.preview);
  // Stored at once, even when null, because WorkImage may have freed the old preview.
  s.preview = work;
  if (!work || !CombineImages(s, work, &progress)) {
    // Also reached when the user cancels. The half-made preview is dropped, and the field is
    // cleared so OnDestroy can't free it twice.
    ImgFree(work);
    s.preview = nullptr;
    return nullptr;
  }
  return work;
}

bool CombineRun(CombineSettings& s) {
  if (!s.a.record || !s.b.record) return false;
  CombineProgress progress = {CombineProgressSteps(s, true), 0, nullptr, 0};
  const ProgressBar bar(&progress);
  DocRecord* target = s.destination.record;
  const bool made = target == nullptr;
  int32_t choice = s.destination.channel;
  if (made) {
    // A black image of A's size as a new document in a window of its own.
    ImageHeader* image = CombineBlackImage(CombineWorkType(s), s.a.record->width, s.a.record->height);
    if (!image) return false;
    image->resolutionX = s.a.record->xResolution;
    image->resolutionY = s.a.record->yResolution;
    target = DocFromBitmap(image);
    if (!target) return false;
    DocSetModified(target, 1);
    // Without a window the document is freed again; the settings have not been pointed at it yet.
    if (!ShellHooksOf().openDocWindow(target)) {
      DocFree(&target);
      return false;
    }
    choice = COMBINE_COMPOSITE;
    // Lets WorkImage read the new document like an existing one. It is undone at the end, so the
    // destination setting goes back to a new image.
    s.destination.record = target;
  } else {
    // Only an existing document needs an undo step. If it can't be kept or recorded, the run stops
    // with the document's pixels untouched.
    bool refused = false;
    CUndoRecord* undo = MakeUndo(target, choice, s.wholeImages != 0, &refused);
    if (refused || !PushUndo(undo)) return false;
  }
  s.destination.channel = choice;
  // A fresh image, not the preview. It starts from the destination's own pixels because the result
  // is blended over them at the opacity.
  ImageHeader* work = WorkImage(s, target->width, target->height, nullptr);
  bool done = work && CombineImages(s, work, &progress) &&
              CombineWriteBack(target, choice, s.wholeImages != 0, work);
  // The eighth step, which CombineImages does not count.
  if (done) StatusProgressStep(100);
  ImgFree(work);
  if (made) Remember(s.destination, nullptr);
  return done;
}

INT_PTR CALLBACK CombineImagesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CombineDlg* d = StateOf(dialog);
  bool handled = false;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, COMBINE_DIALOG, &handled);
  // WM_DESTROY goes on even when the common handler has dealt with it, as OnDestroy must still
  // free the state and the preview.
  if (handled && message != WM_DESTROY) return answer;
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<DocRecord*>(lParam));
    case WM_COMMAND: return d ? OnCommand(dialog, d, wParam) : FALSE;
    case WM_DRAWITEM:
      return d ? OnDrawItem(dialog, d, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) : FALSE;
    case WM_DESTROY:
      if (d) OnDestroy(dialog, d);
      return TRUE;
    default: return FALSE;
  }
}

bool RunCombineImagesDlg(DocRecord* record) {
  if (!record) return false;
  const bool registered = ImageViewRegister();
  const INT_PTR answer = RunDialog(COMBINE_DIALOG, GetActiveWindow(), CombineImagesDlgProc,
                                   LPARAM(record));
  // Unregisters only if this call was told it had registered the class.
  if (registered) ImageViewUnregister();
  // One comes only from an OK whose run succeeded; cancelling and failing both give false.
  return answer == 1;
}
