// Screen palettes on the true-colour and the palette screen, colours for device contexts, the
// private message, and the program-wide reset of the screen's colour management.
#include <gtest/gtest.h>

#include <vector>

#include "color/cms_context.h"
#include "color/cms_module.h"
#include "color/cms_screen.h"
#include "color/ui/cms_dc_color.h"
#include "color/ui/cms_screen_palette.h"
#include "color/ui/cms_ui.h"
#include "foundation/ui/color_reset.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/screen.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/ui/color_screen.h"

namespace {

TEST_F(ColorScreen, TrueColourHasNoScreenPalette) {
  Use(32);
  EXPECT_EQ(CmsScreenDepth(), 32);
  EXPECT_FALSE(CmsIsPaletteDevice());
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
  // Starts at 0 and must stay 0, as no palette is made for this screen.
  HPALETTE out = 0;
  EXPECT_EQ(CmsScreenPalette(dc, nullptr, &out), 0u);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before);
}

TEST_F(ColorScreen, APaletteScreenRealisesTheCachedPalette) {
  Use(8);
  EXPECT_TRUE(CmsIsPaletteDevice());
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_PAL);
  HPALETTE first = 0, again = 0;
  // The count of realised entries depends on the device, so the test asks only that it be above 0.
  EXPECT_GT(CmsScreenPalette(dc, nullptr, &first), 0u);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), before) << "the old palette is selected back";
  CmsScreenPalette(dc, nullptr, &again);
  EXPECT_EQ(again, first) << "made once";
  // Larger than the palette, so the 236 returned is the palette's own size and not the limit of
  // the request.
  PALETTEENTRY entries[240];
  EXPECT_EQ(GetPaletteEntries(first, 0, 240, entries), 236u);
  EXPECT_EQ(entries[0].peFlags, PC_NOCOLLAPSE);
  // A reset makes the corrected palette again.
  CmsKeepScreenPalettes(CMS_PALETTES_RECREATE);
  // The first palette is still known by its handle, so a different handle shows that the cached
  // one was replaced.
  CmsScreenPalette(dc, nullptr, &again);
  EXPECT_NE(again, first);
}

TEST_F(ColorScreen, TheStandardColoursOfTheScreen) {
  struct Case {
    int bits;
    UINT count;
  };
  for (const Case& c : {Case{8, 236}, Case{32, 236}}) {
    Use(c.bits);
    // The second argument asks for corrected colours; the plain palette below passes 0 there.
    const HPALETTE palette = CmsCreateScreenPalette(0, 1, 0);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries), c.count);
    // Without colour management the corrected colours are the standard ones.
    const HPALETTE plain = CmsCreateScreenPalette(0, 0, 0);
    PALETTEENTRY plainEntries[256];
    GetPaletteEntries(plain, 0, 256, plainEntries);
    for (UINT i = 0; i < c.count; ++i) EXPECT_EQ(entries[i].peRed, plainEntries[i].peRed) << i;
    DeleteObject(palette);
    DeleteObject(plain);
    // The next pass calls Use again, so this context is deleted first, and dc is cleared so the
    // deleted handle isn't used again.
    DeleteDC(dc);
    dc = 0;
  }
  // Sets a 4-bit palette screen directly; no device context is needed to build its 16 colours.
  CmsSetScreen({4, 1, CMS_RC_PALETTE});
  const HPALETTE sixteen = CmsCreateScreenPalette(0, 0, 0);
  PALETTEENTRY entries[256];
  EXPECT_EQ(GetPaletteEntries(sixteen, 0, 256, entries), 16u);
  DeleteObject(sixteen);
}

TEST_F(ColorScreen, ColoursForADisplayContext) {
  Use(32);
  // Components are stored blue first, so the 255 in third place is red, which a COLORREF keeps in
  // its low byte.
  const ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  EXPECT_EQ(CmsDcColorRef(nullptr, dc, &red, 0), 0x000000FFu);
  // The last argument adds the 0x02 high byte, the form of a PALETTERGB value that asks for the
  // nearest palette colour.
  EXPECT_EQ(CmsDcColorRef(nullptr, dc, &red, 1), 0x020000FFu);
  // Black by K alone, at 255 and not 100, since this model counts in bytes.
  const ColorRec black = {CLR_CMYK, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 255}};
  EXPECT_EQ(CmsDcColorRef(nullptr, dc, &black, 0), 0u);
  const ColorRec grey = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {128, 0, 0, 0}};
  EXPECT_EQ(CmsDcColorRef(nullptr, dc, &grey, 0), 0x00808080u);
}

TEST(ColorMessages, TheProfileChangeHasOneMessage) {
  // Registered window messages lie from 0xC000 up, and registering the same name again gives the
  // same number.
  const UINT message = CmsRegisterMessage();
  EXPECT_GE(message, 0xC000u);
  EXPECT_EQ(CmsRegisterMessage(), message);
}

// The reset gives the program-wide context its second slot set; a context that corrects
// nothing also gets the fast CMYK display slots.
TEST(ColorReset, TheProgramWideContext) {
  // The engine is chosen before the contexts are created and put back to null only after both are
  // freed.
  UseEngine(LIMNER_CMS_LOG_MODULE);
  const std::string settings = InstallFixtureFolder() + "colors.ini";
  ColorContext* context = CmsContextCreate(settings.c_str(), 0, 5);
  // Created with the same arguments but second. It stays unchanged by the reset, which shows that
  // only the first context is treated as program-wide.
  ColorContext* other = CmsContextCreate(settings.c_str(), 0, 5);
  ASSERT_NE(other, nullptr);
  UiResetColorCorrection();
  EXPECT_EQ(context->table->words[CMS_WORD_SET], 1);
  EXPECT_EQ(context->table->words[15], CMS_MODE_FAST);
  EXPECT_EQ(context->table->words[14], CMS_MODE_FAST);
  EXPECT_EQ(other->table->words[CMS_WORD_SET], 0);

  CmsSetTableFlag(context->table, 0);
  // Clears the fast mode left by the first reset, so what slot 15 holds at the end comes from the
  // steps below.
  CmsSetSlotMode(context->table, 15, CMS_MODE_OFF);
  // The quiet bit is only a request and is absent from the returned mode. With exact correction
  // on, the next reset must leave slot 15 exact and not make it fast.
  ASSERT_EQ(CmsSetCorrection(context, CMS_CORRECT_EXACT | CMS_CORRECT_QUIET), CMS_CORRECT_EXACT);
  UiResetColorCorrection();
  EXPECT_EQ(context->table->words[CMS_WORD_SET], 1);
  EXPECT_EQ(context->table->words[15], CMS_MODE_EXACT);
  CmsContextFree(other);
  CmsContextFree(context);
  UseEngine(nullptr);
}

}  // namespace
