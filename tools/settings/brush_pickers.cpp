/*
 * Puts two pop-up pickers on the property bar, one for library entries and one for the current
 * brush family's variants. Pickers of a kind share one static data object, made by SetUp and freed
 * with the last instance. Choosing a cell changes the tool state and then tells the panels and the
 * current tool. Refresh works the other way: it compares the tool state with what the picker last
 * saw and repaints when something differs.
 */
#include "tools/settings/brush_pickers.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "framework/doc/frame.h"
#include "tools/brushes/brush_library.h"
#include "tools/settings/brush_library_commands.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/settings/panel_notify.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/bar_item.h"

IMPLEMENT_DYNAMIC(CBrushLibraryPicker, CBarButtons)
IMPLEMENT_DYNAMIC(CBrushVariantPicker, CBarButtons)

namespace {

// Stands in for the real number until Refresh puts the library's or the family's count in its
// place.
constexpr int UNSET_CELLS = 100;
constexpr int LIBRARY_CELL = 40, VARIANT_CELL = 33, GRID = 4;

// The pop-up's grid, its cells counted at the first update.
void Grid(CBarButtons* picker, int cell) {
  picker->count = UNSET_CELLS;
  picker->cellWidth = picker->cellHeight = cell;
  picker->popupCols = picker->popupRows = GRID;
}

// The item's two rectangles and the pop-up's grid.
void Shape(CBarButtons* picker, int cell) {
  picker->horzRect = {0, 0, 42, 22};
  picker->vertRect = {0, 0, 28, 28};
  Grid(picker, cell);
}

// The end of a set-up: the pop-up's flags, the first cell chosen while none is, the face
// redrawn and the grid again.
void FinishSetUp(CBarButtons* picker, int flags, int cell) {
  picker->flags = flags;
  // Tests the count the picker had before, because Grid sets it back to the placeholder on the
  // last line.
  if (picker->current == PICK_NONECELL && picker->count > 0) picker->current = 0;
  picker->InvalidateRect(nullptr, FALSE);
  Grid(picker, cell);
}

}  // namespace

// The library picker.

CBrushLibraryPicker::CBrushLibraryPicker() {
  ++instances_;
  Shape(this, LIBRARY_CELL);
}

CBrushLibraryPicker::~CBrushLibraryPicker() {
  // The library is shared, so it may go only when no other picker is left to draw from it.
  if (--instances_ == 0) {
    delete library_;
    library_ = nullptr;
  }
}

void CBrushLibraryPicker::SetUp() {
  if (library_ == nullptr) {
    library_ = new (std::nothrow) CBrushLibrary(1);
    if (library_ == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      // The shared pointer stays null, which drawing, choosing and Refresh each test for.
      return;
    }
  }
  draw_ = {library_, 1, GetToolState()};
  FinishSetUp(this, 0, LIBRARY_CELL);
}

void CBrushLibraryPicker::DrawCell(HDC dc, int index, const RECT& rect) {
  if (library_) LibraryDrawEntry(dc, &rect, index, &draw_);
}

void CBrushLibraryPicker::DrawFace(HDC dc, const RECT& rect) {
  // The face shows the brush the tool has now, which may differ from the entry last chosen.
  if (library_) LibraryDrawEntry(dc, &rect, LIBRARY_CURRENT_BRUSH, &draw_);
}

void CBrushLibraryPicker::OnChoose(int index) {
  ToolState* state = GetToolState();
  // The tests run left to right, so an entry is applied only after it was read. If a step fails,
  // the bar's entry index stays as it was and no panel is told.
  if (library_ == nullptr || !library_->ReadEntry(index) || !library_->ApplyToToolState(state))
    return;
  g_propBarState.SetLibraryEntry(index);
  // Choosing an entry drops the preset index for a brush family tool, except while presetFlag is
  // raised, as the variant picker does around its notification.
  if (ToolIsBrushFamily(state) && !state->presetFlag) state->presetIndex = -1;
  state->presetChanged = 1;
  ShellHooksOf().refreshCurrentTool();
  NotifyPanelsObjectsChanged(1);
  BarFocusToFrame();
}

void CBrushLibraryPicker::Refresh() {
  if (m_hWnd == 0) return;
  PropBarState& shared = g_propBarState;
  const ToolState* state = GetToolState();
  // A snapshot of what the picker's look depends on, compared as a whole with the previous one.
  // Its last element is the library entry, which is also used by itself below.
  int now[8] = {state->toolId,
                ToolStateGetSize(state),
                ToolStateGetAttr7108(state),
                ToolStateGetAttr7109(state),
                ToolStateGetAttr7101(state),
                ToolStateGetAttr7102(state),
                ToolStateGetAttr7122(state),
                shared.libraryEntryIndex};
  // Handled before the count is read, so that the count belongs to the newly opened file. The
  // library is shared, so one reopening serves the other pickers too.
  if (shared.brushLibraryChanged) {
    if (library_) library_->Open(shared.brushLibraryPath);
    shared.brushLibraryChanged = 0;
  }
  // The -1 for no library leaves the count unchanged, while a real count of 0 is taken over.
  const int entries = library_ ? library_->GetCount() : -1;
  if (entries >= 0 && entries != count) count = entries;
  // Cuts a selection left beyond the end: with 5 entries, index 7 becomes 4. With an empty
  // library, index 0 becomes -1.
  if (now[7] >= count) {
    shared.SetLibraryEntry(count - 1);
    now[7] = count - 1;
  }
  if (std::equal(std::begin(now), std::end(now), seen_)) return;
  InvalidateRect(nullptr, FALSE);
  if (now[7] != seen_[7]) {
    // Moves the pop-up's choice only when the entry itself changed; a new size or other attribute
    // just repaints the face.
    if (IsValidChoice(now[7]) && now[7] != current) SetCurrent(now[7]);
    shared.libraryEntryChanged = 0;
  }
  std::copy(std::begin(now), std::end(now), seen_);
}

// The variant picker.

CBrushVariantPicker::CBrushVariantPicker() {
  ++instances_;
  Shape(this, VARIANT_CELL);
}

CBrushVariantPicker::~CBrushVariantPicker() {
  // The thumbnails belong to the shared collection and go with it.
  if (--instances_ == 0 && collection_) {
    ThumbCacheFree(THUMBS_BAR_PICKER);
    MemFree(collection_);
    collection_ = nullptr;
  }
}

void CBrushVariantPicker::Load(int tool) {
  NibCollection& c = *collection_;
  ToolState* state = GetToolState();
  // The recent variants have to be loaded before they are copied from the shared bar state below.
  // The collection must already exist, since it is used here without a test.
  BrushVariantsLoadRecent(state);
  const PropBarState& shared = g_propBarState;
  c.stripId = VariantStripId(tool);
  c.family = tool;
  c.variantCount = BrushFamilyVariantCount(tool);
  c.currentVariant = c.variantCount ? shared.currentVariant : 0;
  std::copy(std::begin(shared.recentVariants), std::end(shared.recentVariants), c.recent);
  if (!ThumbCacheCreate(THUMBS_BAR_PICKER, c.variantCount)) ReportNoMemoryAt(__FILE__, __LINE__);
}

void CBrushVariantPicker::SetUp() {
  if (collection_ == nullptr) {
    collection_ = static_cast<NibCollection*>(MemCalloc(1, sizeof(NibCollection)));
    if (collection_ == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
  }
  // The old thumbnails are released before Load creates a cache for the present family's count.
  ThumbCacheFree(THUMBS_BAR_PICKER);
  Load(g_currentToolId);
  FinishSetUp(this, PICK_TOOLTIPS, VARIANT_CELL);
}

void CBrushVariantPicker::DrawCell(HDC dc, int index, const RECT& rect) {
  if (collection_ && IsBrushFamilyToolCurrent())
    DrawVariantImage(dc, rect, THUMBS_BAR_PICKER, index, g_currentToolId, index);
}

void CBrushVariantPicker::DrawFace(HDC dc, const RECT& rect) {
  if (collection_ && IsBrushFamilyToolCurrent())
    DrawVariantImage(dc, rect, THUMBS_BAR_PICKER, -1, g_currentToolId, collection_->currentVariant);
}

void CBrushVariantPicker::Refresh() {
  if (m_hWnd == 0 || collection_ == nullptr || !IsBrushFamilyToolCurrent()) return;
  const ToolState* state = GetToolState();
  const int tool = state->toolId;
  // The sets' pickers share the collection: one reloaded for this family may have been drawn
  // from the other family's, so the face is drawn again even when this picker saw the variant.
  const bool reloaded = collection_->family != tool;
  if (reloaded) {
    Load(tool);
    // Load has set the variant to 0 for a family without variants, and the shared bar state is
    // brought into line with that.
    g_propBarState.currentVariant = collection_->currentVariant;
  }
  const int variants = collection_->variantCount;
  if (tool != seenTool_ && variants >= 0) count = variants;
  // Turns the state's id into an index within the family: if the family began at 20, id 23 would
  // be cell 3.
  const int variant = state->variantId - BrushFamilyFirstVariant(tool);
  collection_->currentVariant = variant;
  if (!reloaded && tool == seenTool_ && variant == seenVariant_) return;
  InvalidateRect(nullptr, FALSE);
  if (IsValidChoice(variant) && variant != current) SetCurrent(variant);
  seenTool_ = tool;
  seenVariant_ = variant;
}

void CBrushVariantPicker::OnChoose(int index) {
  if (collection_ == nullptr || !IsBrushFamilyToolCurrent()) return;
  std::copy(std::begin(g_propBarState.recentVariants), std::end(g_propBarState.recentVariants),
            collection_->recent);
  ToolState* state = GetToolState();
  if (BrushVariantSelect(state, index, nullptr)) {
    collection_->currentVariant = index;
    // These steps run only when the variant was really selected. The notification after the block
    // is sent in either case.
    g_propBarState.libraryListsStale = 1;
    // Raised just for the length of the notification, so that code run by it can tell a variant
    // choice from other changes.
    state->presetFlag = 1;
    NotifyPanelsObjectsChanged(1);
    state->presetFlag = 0;
    ShellHooksOf().refreshCurrentTool();
  }
  NotifyPanelsToolSettingsChanged(0);
  // Recording the result here keeps the next Refresh from treating the picker's own choice as a
  // change from outside.
  seenTool_ = state->toolId;
  seenVariant_ = collection_->currentVariant;
  BarFocusToFrame();
}

UINT CBrushVariantPicker::GetCommandId() const {
  // Outside a brush family, or while the bar is being customised, the picker answers with its own
  // command.
  if (!IsBrushFamilyToolCurrent() || IsCustomizeDrag() || collection_ == nullptr) return commandId;
  const int family = g_currentToolId - TOOL_PAINT_FAMILY;
  // Each family owns a block of SUBTOOLS_PER_FAMILY ids: family offset 2 with variant 3 gives the
  // first id plus two blocks plus 3.
  return ID_SUBTOOL_FIRST + UINT(family * SUBTOOLS_PER_FAMILY + collection_->currentVariant);
}

void CBrushVariantPicker::GetItemText(int index, CString& text) {
  text.Empty();
  // The upper bound keeps the index inside the family's own block, since a larger one would fetch
  // the next family's text. The text stays empty for a refused index.
  if (!IsBrushFamilyToolCurrent() || index < 0 || index >= SUBTOOLS_PER_FAMILY) return;
  const int family = g_currentToolId - TOOL_PAINT_FAMILY;
  BarItemStringPart(ID_SUBTOOL_FIRST + UINT(family * SUBTOOLS_PER_FAMILY + index), true, text);
}

// Gives null when memory runs out, so the caller has to test the result.
CBarItem* CreateBrushLibraryPicker() { return new (std::nothrow) CBrushLibraryPicker; }
CBarItem* CreateBrushVariantPicker() { return new (std::nothrow) CBrushVariantPicker; }
