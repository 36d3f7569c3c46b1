/*
 * Answers menu and toolbar commands that act on an image document. DocumentCommand sends plug-in
 * ids and the combine command to handlers of their own and looks the rest up in a constant table,
 * whose rows pair an id with a maker, run flags and an enabling test. The same entry point serves
 * three requests: whether a command is known, how its menu item should look, and running it.
 * Commands made from the table or for a plug-in filter end in DocumentCommandRunMade, which takes
 * over the new object.
 */
#include "ui/shell/document_commands.h"

#include <new>

#include "document/commands/auto_crop_command.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/crop_commands.h"
#include "document/commands/flip_commands.h"
#include "document/commands/palette_command.h"
#include "document/commands/plugin_filter_command.h"
#include "document/doc_hooks.h"
#include "document/commands/resample_command.h"
#include "document/commands/rotate_commands.h"
#include "tools/color_replace_apply.h"
#include "tools/crop_tool.h"
#include "tools/settings/pages/view_pages.h"
#include "ui/shell/accessors.h"
#include "ui/shell/combine_images_command.h"
#include "document/commands/split_channels_command.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "effects/colour_effects.h"
#include "effects/curve_shift_effect.h"
#include "effects/descriptor_effects.h"
#include "effects/distort_effects.h"
#include "effects/engine_source_effects.h"
#include "effects/image_file_effects.h"
#include "effects/level_effects.h"
#include "effects/projection_effects.h"
#include "effects/lighting_effects.h"
#include "effects/linked_block_effects.h"
#include "effects/step_list_effect.h"
#include "effects/table_effects.h"
#include "effects/tone_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"
#include "foundation/report.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/menu.h"
#include "io/plugins/plugin_menu.h"
#include "io/plugins/plugins.h"

namespace {

// Interactive, committed, in the background where allowed; the splits ask nothing.
constexpr int RUN_MENU = RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND;
constexpr int RUN_SPLIT = RUN_COMMIT | RUN_BACKGROUND;

// One command as data. The function pointers take just the document, so whatever else a command
// needs, such as a mode, an angle or an id, has to be bound as a template argument or inside a
// small function.
struct DocumentCommandRow {
  UINT id;
  CCommand* (*make)(CImageDocument* doc);  // null: the row runs nothing of its own
  // Passed to Run unchanged; it plays no part in the enabling test.
  int flags;
  // Asked when a menu item is updated and again right before the command is made, so it should be
  // cheap and change nothing.
  bool (*enabled)(CImageDocument* doc);
};

// Binds the target mode at compile time, which gives each mode a plain function that fits the row.
// CanConvert must be given the same mode in that row, or the item would be enabled by the test for
// a different conversion.
template <int Mode>
CCommand* Convert(CImageDocument* doc) {
  return new (std::nothrow) CConvertModeCommand(doc, Mode);
}
template <int Mode>
bool CanConvert(CImageDocument* doc) {
  return CConvertModeCommand::CanConvert(doc, Mode);
}

// Passes 0 where RotateAsked passes 1, and writes the angle itself: Turn<90> makes a command whose
// rotate.angle is 90.
template <int Angle>
CCommand* Turn(CImageDocument* doc) {
  auto* command = new (std::nothrow) CRotateImageCommand(doc, 0);
  // The nothrow new can give null, so the angle is written only to a command that exists. The null
  // is passed on and reported by DocumentCommandRunMade.
  if (command) command->rotate.angle = Angle;
  return command;
}

// The menu id itself tells the command which split to make, so a row repeats its id in the maker
// and in the test, and the three must agree.
template <UINT Id>
CCommand* Split(CImageDocument* doc) {
  return new (std::nothrow) CSplitChannelsCommand(doc, Id);
}
template <UINT Id>
bool CanSplit(CImageDocument* doc) {
  return CSplitChannelsCommand::CanRun(doc, Id);
}

// Serves command classes that can be constructed from the document alone. A class that needs a
// further argument gets a function of its own, as with Levels and ColorFill.
template <class Command>
CCommand* Make(CImageDocument* doc) {
  return new (std::nothrow) Command(doc);
}

// The channel levels, in full or from the histograms alone.
template <bool Automatic>
CCommand* Levels(CImageDocument* doc) {
  // Two rows use this class with the same test: Levels<true> at offset 68 and Levels<false> at
  // offset 69. They differ just in the flag given to the constructor.
  return new (std::nothrow) CHistogramEffect12156(doc, Automatic);
}

CCommand* RotateAsked(CImageDocument* doc) { return new (std::nothrow) CRotateImageCommand(doc, 1); }

// The test shared by the rotations, the two flips, the canvas size, the resampling and the border
// crop.
bool WholeImage(CImageDocument* doc) { return CWholeImageCommand::CanRun(doc); }

CCommand* ColorFill(CImageDocument* doc) {
  return new (std::nothrow) CColorFillCommand(doc, nullptr);
}

// The document is not used, because the crop comes from the tool that is current. The IsKindOf
// test is what makes the static_cast valid. With another tool, or none, the result is null, which
// DocumentCommandRunMade reports as an error.
CCommand* CropWithTool(CImageDocument*) {
  CToolBase* tool = GetCurrentTool();
  return tool && tool->IsKindOf(RUNTIME_CLASS(CCropTool)) ? static_cast<CCropTool*>(tool)->ApplyCrop()
                                                          : nullptr;
}

// Looked up by id from the top, so the order of rows has no effect unless two share an id; then
// the first one wins. Effect ids are CMD_ID_EFFECT_FIRST plus an offset, running here from 0 to
// 74, so a new effect needs an unused offset. Some effects are enabled by a test of a shared
// class, such as CRowFilterEffect, instead of one of their own.
constexpr DocumentCommandRow ROWS[] = {
    {CMD_ID_MODE_BITS, Convert<DOC_MODE_BITS>, RUN_MENU, CanConvert<DOC_MODE_BITS>},
    {CMD_ID_MODE_GRAY, Convert<DOC_MODE_GRAY>, RUN_MENU, CanConvert<DOC_MODE_GRAY>},
    {CMD_ID_MODE_PALETTED, Convert<DOC_MODE_PALETTED>, RUN_MENU, CanConvert<DOC_MODE_PALETTED>},
    {CMD_ID_MODE_INKS, Convert<DOC_MODE_INKS>, RUN_MENU, CanConvert<DOC_MODE_INKS>},
    {CMD_ID_MODE_RGB, Convert<DOC_MODE_RGB>, RUN_MENU, CanConvert<DOC_MODE_RGB>},
    {CMD_ID_MODE_LAB, Convert<DOC_MODE_LAB>, RUN_MENU, CanConvert<DOC_MODE_LAB>},
    {CMD_ID_MODE_CMYK, Convert<DOC_MODE_CMYK>, RUN_MENU, CanConvert<DOC_MODE_CMYK>},
    {CMD_ID_SPLIT_RGB, Split<CMD_ID_SPLIT_RGB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_RGB>},
    {CMD_ID_SPLIT_CMYK, Split<CMD_ID_SPLIT_CMYK>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_CMYK>},
    {CMD_ID_SPLIT_HSB, Split<CMD_ID_SPLIT_HSB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_HSB>},
    {CMD_ID_SPLIT_HLS, Split<CMD_ID_SPLIT_HLS>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_HLS>},
    {CMD_ID_SPLIT_YIQ, Split<CMD_ID_SPLIT_YIQ>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_YIQ>},
    {CMD_ID_SPLIT_LAB, Split<CMD_ID_SPLIT_LAB>, RUN_SPLIT, CanSplit<CMD_ID_SPLIT_LAB>},
    {CMD_ID_ROTATE_ANY, RotateAsked, RUN_MENU, WholeImage},
    {CMD_ID_CANVAS_SIZE, Make<CCropCommand>, RUN_MENU, WholeImage},
    {CMD_ID_RESAMPLE, Make<CResampleCommand>, RUN_MENU, WholeImage},
    {CMD_ID_DUPLICATE, Make<CDuplicateCommand>, RUN_MENU, CDuplicateCommand::CanRun},
    {CMD_ID_MIRROR, Make<CFlipHorizontalCommand>, RUN_MENU, WholeImage},
    {CMD_ID_FLIP, Make<CFlipVerticalCommand>, RUN_MENU, WholeImage},
    {CMD_ID_CROP_BORDER, Make<CAutoCropCommand>, RUN_MENU, WholeImage},
    {CMD_ID_CROP_TO_MASK, Make<CCropToMaskCommand>, RUN_MENU, CCropToMaskCommand::CanRun},
    // The crop tool applies its own rectangle.
    {CMD_ID_CROP_TOOL, CropWithTool, RUN_MENU, CCropToolCommand::CanRun},
    {CMD_ID_CROP_TO_CONTENT, Make<CCropToContentCommand>, RUN_MENU, CCropToContentCommand::CanRun},
    {CMD_ID_SET_PALETTE, Make<CSetPaletteCommand>, RUN_MENU, CSetPaletteCommand::CanRun},
    {CMD_ID_ROTATE_90, Turn<90>, RUN_MENU, WholeImage},
    {CMD_ID_ROTATE_270, Turn<270>, RUN_MENU, WholeImage},
    {CMD_ID_ROTATE_180, Turn<180>, RUN_MENU, WholeImage},
    // The colour replace tool's work over the whole image (inside the mask), asked for by its
    // page and its toolbox button.
    {UINT(CMD_REPLACE_TOOL), ColorFill, RUN_MENU, CCommand::CanEditDocument},
    // The effects, each enabled by its class's test of the base image's type.
    // Colour adjustments in place.
    {CMD_ID_EFFECT_FIRST + 0, Make<CSelfCompositeEffect>, RUN_MENU, CSelfCompositeEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 1, Make<CDesaturateEffect>, RUN_MENU, CDesaturateEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 2, Make<CHueSatLightEffect>, RUN_MENU, CHueSatLightEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 3, Make<CBrightContrastEffect>, RUN_MENU,
     CBrightContrastEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 4, Make<CColorBalanceEffect5165>, RUN_MENU,
     CColorBalanceEffect5165::CanApply},
    {CMD_ID_EFFECT_FIRST + 5, Make<CCombinedColorEffect>, RUN_MENU, CCombinedColorEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 6, Make<CPosterizeEffect>, RUN_MENU, CPosterizeEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 7, Make<CColorBalanceEffect>, RUN_MENU, CColorBalanceEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 8, Make<CEffect12113>, RUN_MENU, CEffect12113::CanApply},
    {CMD_ID_EFFECT_FIRST + 9, Make<CEffect12114>, RUN_MENU, CEffect12114::CanApply},
    {CMD_ID_EFFECT_FIRST + 10, Make<CBitPlaneEffect>, RUN_MENU, CBitPlaneEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 11, Make<CGammaEffect>, RUN_MENU, CGammaEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 12, Make<CSolarizeEffect>, RUN_MENU, CSolarizeEffect::CanApply},
    // Effects that read a copy of the area.
    {CMD_ID_EFFECT_FIRST + 13, Make<CEffect12107>, RUN_MENU, CEffect12107::CanApply},
    {CMD_ID_EFFECT_FIRST + 14, Make<CEffect12109>, RUN_MENU, CEffect12109::CanApply},
    {CMD_ID_EFFECT_FIRST + 15, Make<CEffect12115>, RUN_MENU, CEffect12115::CanApply},
    {CMD_ID_EFFECT_FIRST + 16, Make<CEffect12117>, RUN_MENU, CEffect12117::CanApply},
    {CMD_ID_EFFECT_FIRST + 17, Make<CEffect12135>, RUN_MENU, CLinkedBlockEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 18, Make<CEffect12138>, RUN_MENU, CEffect12138::CanApply},
    {CMD_ID_EFFECT_FIRST + 19, Make<CNoiseEffect>, RUN_MENU, CNoiseEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 20, Make<CEffect12126>, RUN_MENU, CLinkedBlockEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 21, Make<CEffect12141>, RUN_MENU, CEffect12141::CanApply},
    {CMD_ID_EFFECT_FIRST + 22, Make<CEffect12128>, RUN_MENU, CLinkedBlockEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 23, Make<CEffect12129>, RUN_MENU, CEffect12129::CanApply},
    {CMD_ID_EFFECT_FIRST + 24, Make<CWindowEffect12165>, RUN_MENU, CWindowEffect12165::CanApply},
    {CMD_ID_EFFECT_FIRST + 25, Make<CEffect12167>, RUN_MENU, CEffect12167::CanApply},
    {CMD_ID_EFFECT_FIRST + 26, Make<CEffect12179>, RUN_MENU, CEffect12179::CanApply},
    {CMD_ID_EFFECT_FIRST + 27, Make<CEffect12170>, RUN_MENU, CEffect12170::CanApply},
    {CMD_ID_EFFECT_FIRST + 28, Make<CEffect12139>, RUN_MENU, CEffect12139::CanApply},
    // Effects of the masked area.
    {CMD_ID_EFFECT_FIRST + 29, Make<CEffect12103>, RUN_MENU, CEffect12103::CanApply},
    {CMD_ID_EFFECT_FIRST + 30, Make<CEffect12171>, RUN_MENU, CEffect12171::CanApply},
    {CMD_ID_EFFECT_FIRST + 31, Make<CEffect12172>, RUN_MENU, CEffect12172::CanApply},
    {CMD_ID_EFFECT_FIRST + 32, Make<CEffect12112>, RUN_MENU, CEffect12112::CanApply},
    {CMD_ID_EFFECT_FIRST + 33, Make<CEffect12118>, RUN_MENU, CEffect12118::CanApply},
    {CMD_ID_EFFECT_FIRST + 34, Make<CEffect12131>, RUN_MENU, CEffect12131::CanApply},
    {CMD_ID_EFFECT_FIRST + 35, Make<CEffect12132>, RUN_MENU, CEffect12132::CanApply},
    {CMD_ID_EFFECT_FIRST + 36, Make<CEffect12133>, RUN_MENU, CEffect12133::CanApply},
    {CMD_ID_EFFECT_FIRST + 37, Make<CEffect12134>, RUN_MENU, CEffect12134::CanApply},
    {CMD_ID_EFFECT_FIRST + 38, Make<CEffect12119>, RUN_MENU, CEffect12119::CanApply},
    {CMD_ID_EFFECT_FIRST + 39, Make<CEffect12130>, RUN_MENU, CWholeBoundsEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 40, Make<CEffect12127>, RUN_MENU, CEffect12127::CanApply},
    {CMD_ID_EFFECT_FIRST + 41, Make<CEffect12143>, RUN_MENU, CEffect12143::CanApply},
    {CMD_ID_EFFECT_FIRST + 42, Make<CEffect12142>, RUN_MENU, CEffect12142::CanApply},
    {CMD_ID_EFFECT_FIRST + 43, Make<CEffect12168>, RUN_MENU, CWholeBoundsEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 44, Make<CEffect12169>, RUN_MENU, CEffect12169::CanApply},
    {CMD_ID_EFFECT_FIRST + 45, Make<CEffect12145>, RUN_MENU, CEffect12145::CanApply},
    {CMD_ID_EFFECT_FIRST + 46, Make<CEffect12144>, RUN_MENU, CWholeBoundsEffect::CanApply},
    // The engine's window filters and neighbourhood tables.
    {CMD_ID_EFFECT_FIRST + 47, Make<CTableEffect12110>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 48, Make<CTableEffect12136>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 49, Make<CTableEffect12137>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 50, Make<CWindowEffect12146>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 51, Make<CWindowEffect12147>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 52, Make<CWindowEffect12148>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 53, Make<CWindowEffect12149>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 54, Make<CWindowEffect12150>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 55, Make<CWindowEffect12151>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 56, Make<CWindowEffect12152>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 57, Make<CWindowEffect12153>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 58, Make<CUserKernelEffect>, RUN_MENU, CUserKernelEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 59, Make<CWindowEffect12154>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 60, Make<CTableEffect12158>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 61, Make<CTableEffect12159>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 62, Make<CTableEffect12160>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 63, Make<CWindowEffect12161>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 64, Make<CWindowEffect12162>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 65, Make<CTableEffect12163>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 66, Make<CTableEffect12164>, RUN_MENU, CRowFilterEffect::CanApply},
    {CMD_ID_EFFECT_FIRST + 67, Make<CTableEffect12166>, RUN_MENU, CRowFilterEffect::CanApply},
    // Histogram and point-list effects; the first row is the automatic histogram mapping.
    {CMD_ID_EFFECT_FIRST + 68, Levels<true>, RUN_MENU, CHistogramEffect12156::CanApply},
    {CMD_ID_EFFECT_FIRST + 69, Levels<false>, RUN_MENU, CHistogramEffect12156::CanApply},
    {CMD_ID_EFFECT_FIRST + 70, Make<CHistogramEffect12157>, RUN_MENU,
     CHistogramEffect12157::CanApply},
    {CMD_ID_EFFECT_FIRST + 71, Make<CHistogramEffect12178>, RUN_MENU,
     CHistogramEffect12178::CanApply},
    {CMD_ID_EFFECT_FIRST + 72, Make<CStepEffect12173>, RUN_MENU, StepEffectCheck},
    {CMD_ID_EFFECT_FIRST + 73, Make<CStepEffect12174>, RUN_MENU, StepEffectCheck},
    {CMD_ID_EFFECT_FIRST + 74, Make<CStepEffect12175>, RUN_MENU, StepEffectCheck},

};

// The plug-in filters' placeholder expands into their pop-ups when its menu updates (the walk
// then goes on over the items put in); a filter's item runs the filter on the document shown
// in the active view. The placeholder runs nothing, so while no filter takes its place the
// framework greys it for want of a command.
int PlugInMenuCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk) {
  const bool placeholder = id == UINT(PLUGIN_MENU_PLACEHOLDER);
  // Answers 0, not handled, in two cases: the placeholder asked to run as a command, and a filter
  // id for which PlugInFiltersAvailable says no. An update of the placeholder passes on, since
  // that is the moment it is expanded.
  if (placeholder ? code == CN_COMMAND : !PlugInFiltersAvailable(id)) return 0;
  // A mere question ends here, before filters are loaded or a menu is changed.
  if (onlyAsk) return 1;
  if (code == CN_UPDATE_COMMAND_UI) {
    // During an update the extra pointer is the CCmdUI of the item, so the cast holds only under
    // this code.
    auto* ui = static_cast<CCmdUI*>(extra);
    if (!placeholder) {
      ui->Enable(CPlugInFilterCommand::CanRun(doc, int(id)));
    } else if (!CCommand::CanEditDocument(doc)) {
      // Without an editable document the placeholder stays in the menu, greyed, and no filters are
      // loaded for it.
      ui->Enable(FALSE);
    } else {
      PlugInLoadFilters();
      // An update can also come for something that is not a menu item; m_pMenu is then null and
      // there is nothing to expand.
      if (ui->m_pMenu && PlugInExpandMenu(ui->m_pMenu->m_hMenu, int(ui->m_nIndex))) {
        // Steps back so that the walk's own increment lands on the first item put in. With the
        // placeholder at index 3 the index becomes 2, and the next step visits 3 again, now a new
        // item that gets its own update.
        --ui->m_nIndex;
        // The expansion changes the number of items, so the walk needs the new count; with the old
        // one it would stop too early or too late.
        ui->m_nIndexMax = UINT(ui->m_pMenu->GetMenuItemCount());
        // Marks the enabling as settled, so the framework does not go on to grey the item for lack
        // of a command handler.
        ui->m_bEnableChanged = TRUE;
      }
    }
    return 1;
  }
  // Other notification codes, and a document without an active view, are claimed with 1 but run
  // nothing.
  if (code != CN_COMMAND || !DocHooksOf().activeView(doc)) return 1;
  auto* command = new (std::nothrow) CPlugInFilterCommand(doc);
  // The id selects the filter and must be set before the run. A failed allocation is left for
  // DocumentCommandRunMade to report.
  if (command) command->commandId = int32_t(id);
  // RUN_BACKGROUND is left out here, unlike in the flags of the table's menu commands.
  DocumentCommandRunMade(command, RUN_INTERACTIVE | RUN_COMMIT);
  return 1;
}

// A linear search that returns a pointer into the constant table, which stays valid for the whole
// run of the program; null means the id has no row.
const DocumentCommandRow* Find(UINT id) {
  for (const DocumentCommandRow& row : ROWS) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

// The result says whether the id was claimed, not whether something ran: 0 lets the caller look
// for another handler, while a disabled command or a failed run still gives 1. For an update,
// extra must point to a CCmdUI.
int DocumentCommand(CImageDocument* doc, UINT id, int code, void* extra, int onlyAsk) {
  // The placeholder and the filter ids form one closed range, both ends included. With a null
  // document the range is skipped and the id goes through the lookups below.
  if (doc && id >= UINT(PLUGIN_MENU_PLACEHOLDER) && id <= UINT(PLUGIN_LAST_COMMAND))
    return PlugInMenuCommand(doc, id, code, extra, onlyAsk);
  // Comes before the test for a null document, so CombineImagesCommand is also called when there
  // is no document and has to cope with that.
  if (id == CMD_ID_COMBINE_IMAGES) return CombineImagesCommand(doc, id, code, extra, onlyAsk);
  const DocumentCommandRow* row = Find(id);
  if (!row || !doc) return 0;
  // Answered before the enabling test, so a known command is claimed even while it is disabled.
  if (onlyAsk) return 1;
  if (code == CN_UPDATE_COMMAND_UI) {
    static_cast<CCmdUI*>(extra)->Enable(row->enabled(doc));
    return 1;
  }
  // The test is repeated because a command can arrive without a fresh menu update, for example
  // from a shortcut key. A row without a maker is still enabled or greyed above but does nothing
  // here.
  if (code != CN_COMMAND || !row->make || !row->enabled(doc)) return 1;
  DocumentCommandRunMade(row->make(doc), row->flags);
  return 1;
}

// Takes ownership of the command, so callers must not use the pointer afterwards.
void DocumentCommandRunMade(CCommand* command, int flags) {
  // Null stands for a failed allocation, or for a maker such as CropWithTool that had nothing to
  // give.
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, g_errorText, 1);
    return;
  }
  // A zero answer from Run leaves the object here to be deleted. After a nonzero answer it must be
  // left alone, since it no longer belongs to this function.
  if (!command->Run(flags)) delete command;
}
