// The base of the commands that change the document mask: the view they were made for, the
// undo record of the whole mask, and the queues of screen refreshes that Do (which may run on a
// background worker) leaves for Done, where they run after the command went onto the undo
// list. Also the one table of the mask commands' settings (section 6400): each an integer read
// with its default and held to its range. Made with new; see CCommand for who owns them.
#pragma once
#include <cstdint>

#include "document/commands/command.h"
#include "document/commands/pending_refresh.h"
#include "platform/ole/dispatch.h"
#include "raster/rect.h"

class CImageView;
struct DocRecord;
struct DrawContext;

class CMaskCommand : public CImageCommand {
  DECLARE_DYNAMIC(CMaskCommand)
 public:
  CMaskCommand(CImageDocument* document, CImageView* view);

  // CanEditMask.
  bool IsEnabled() override;
  bool NeedsFloatingMerged() override { return true; }
  bool Prepare() override;

  // Makes a CMaskUndo with the text the command's undo record; false when the command keeps no
  // undo data, the text is 0 or memory runs out (reported with `report`).
  bool MakeMaskUndo(UINT textId, bool report);
  // Queue a refresh for the end of Done; a null rect stands for everything. The invalidation
  // grows a rect by the view's handle margin first; false when it could not be queued.
  void QueueMaskRedraw(CImageView* target, DocRecord* record, const RectL* rect, int flag);
  void QueueOutlineRefresh(CImageView* target, const RectL* rect, int flag);
  bool QueueViewInvalidate(CImageView* target, const RectL* rect, int flag);
  // Runs the mask redraws, then the outline refreshes, then the invalidations; the OR of their
  // answers.
  int FlushRefreshes();

  CImageView* view;

 protected:
  DocRecord* Record() const;

 private:
  CPendingQueue m_maskRedraws;
  CPendingQueue m_outlineRefreshes;
  CPendingQueue m_viewInvalidations;
};

// The settings of the mask commands' parameters, keys of section 6400.
enum MaskSettingKey : UINT {
  MASK_KEY_FEATHER_AMOUNT = 6401,
  MASK_KEY_FEATHER_MODE = 6402,
  MASK_KEY_FEATHER_FLAG = 6403,
  MASK_KEY_THRESHOLD_LEVEL = 6404,
  MASK_KEY_BORDER_WIDTH = 6410,
  MASK_KEY_BORDER_KIND = 6411,
  MASK_KEY_DISTANCE = 6412,  // grow and shrink share it
  MASK_KEY_BLUR_RADIUS = 6413,
  MASK_KEY_SPREAD_TOLERANCE = 6415,
};
// The key's value from the settings file: its default when missing, held to its range.
int32_t MaskSettingLoad(MaskSettingKey key);
// Written as it is.
void MaskSettingSave(MaskSettingKey key, int32_t value);

// Records a call without arguments.
void MaskRecordCall(CImageDocument* document, DISPID id);
// While the record is idle, the panels and the status bar hear that the mask changed.
void MaskTellChanged(const DocRecord* record);

// A length given by a script, times the smaller of the document's replay factors, rounded to
// the nearest integer with halves away from zero.
int32_t MaskScaledLength(const CImageDocument* document, int32_t length);
