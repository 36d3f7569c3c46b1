/*
 * Carries settings between a printer's capabilities, a device mode and a page measured in dots.
 * CupsDevModeDefaults writes a complete mode, CupsDevModeMerge lays another mode's acceptable
 * settings over it, and CupsPageOf runs them in that order before it computes the page. Paper
 * sizes change unit on the way: hundredths of a millimetre in CupsMedia, tenths in the device
 * mode, dots in CupsPage. No state is kept between calls, but the default indexes in the
 * capabilities must be -1 or valid, since they are used unchecked.
 */
#include "platform/print/cups_dev_mode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct PaperCode {
  SHORT code;
  const char* media;
  int width, length;  // hundredths of a millimetre
};
// Sizes are the named ones at 2540 to the inch, rounded: 4.125 in is 10477.5, stored as 10478.
// Lookups take the first match, so a code or media name should stand here once.
const PaperCode kPapers[] = {
    {DMPAPER_LETTER, "na_letter_8.5x11in", 21590, 27940},
    {DMPAPER_TABLOID, "na_ledger_11x17in", 27940, 43180},
    {DMPAPER_LEGAL, "na_legal_8.5x14in", 21590, 35560},
    {DMPAPER_EXECUTIVE, "na_executive_7.25x10.5in", 18415, 26670},
    {DMPAPER_A3, "iso_a3_297x420mm", 29700, 42000},
    {DMPAPER_A4, "iso_a4_210x297mm", 21000, 29700},
    {DMPAPER_A5, "iso_a5_148x210mm", 14800, 21000},
    {DMPAPER_B5, "jis_b5_182x257mm", 18200, 25700},
    {DMPAPER_ENV_10, "na_number-10_4.125x9.5in", 10478, 24130},
    {DMPAPER_ENV_DL, "iso_dl_110x220mm", 11000, 22000},
    {DMPAPER_ENV_C5, "iso_c5_162x229mm", 16200, 22900},
};
// Two sizes within a millimetre are the same paper.
constexpr int kSizeSlack = 100;

const PaperCode* CodeByValue(int code) {
  for (const PaperCode& p : kPapers)
    if (p.code == code) return &p;
  return nullptr;
}

// A paper without a code becomes DMPAPER_USER, which makes PaperOf find it again by its width and
// length.
SHORT CodeOfMedia(const std::string& name) {
  for (const PaperCode& p : kPapers)
    if (name == p.media) return p.code;
  return DMPAPER_USER;
}

// The slack also absorbs the device mode's rounding: 10478 is stored as 1048 tenths and comes back
// as 10480.
bool SameSize(int a, int b) { return a - b <= kSizeSlack && b - a <= kSizeSlack; }

// The paper a device mode asks for as the printer has it, or false when the printer has no
// such paper. A printer without a paper list takes any paper, without margins.
bool PaperOf(const CupsPrinterCaps& caps, const DEVMODEA& dm, CupsMedia* paper) {
  const PaperCode* code = (dm.dmFields & DM_PAPERSIZE) ? CodeByValue(dm.dmPaperSize) : nullptr;
  const bool sized = (dm.dmFields & DM_PAPERLENGTH) && (dm.dmFields & DM_PAPERWIDTH) &&
                     dm.dmPaperLength > 0 && dm.dmPaperWidth > 0;
  CupsMedia wanted{};
  // A known code wins over any size given with it. Size counts only when there is no code or it is
  // DMPAPER_USER; an unknown code is refused even if a size comes along.
  if (code) wanted = {code->media, code->width, code->length, 0, 0, 0, 0};
  else if (sized && (!(dm.dmFields & DM_PAPERSIZE) || dm.dmPaperSize == DMPAPER_USER))
    wanted = {"", dm.dmPaperWidth * 10, dm.dmPaperLength * 10, 0, 0, 0, 0};
  else
    return false;
  // With a code the name must match exactly; by size, the first paper in the printer's order
  // within the slack wins. The printer's own entry is returned because it carries the margins.
  for (const CupsMedia& m : caps.media) {
    if (code ? wanted.name == m.name
             : SameSize(m.width, wanted.width) && SameSize(m.length, wanted.length)) {
      *paper = m;
      return true;
    }
  }
  *paper = wanted;
  return caps.media.empty();
}

}  // namespace

void CupsDevModeSetPaper(const CupsMedia& paper, DEVMODEA* dm) {
  dm->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  dm->dmPaperSize = CodeOfMedia(paper.name);
  dm->dmPaperWidth = SHORT((paper.width + 5) / 10);
  dm->dmPaperLength = SHORT((paper.length + 5) / 10);
  // The old form name goes first, so a paper whose name is empty or too long does not keep the
  // previous paper's.
  dm->dmFields &= ~DM_FORMNAME;
  dm->dmFormName[0] = 0;
  // Strictly less leaves room for the terminating zero that the copy includes.
  if (!paper.name.empty() && paper.name.size() < CCHFORMNAME) {
    std::memcpy(dm->dmFormName, paper.name.c_str(), paper.name.size() + 1);
    dm->dmFields |= DM_FORMNAME;
  }
}

std::vector<CupsMedia> CupsPaperChoices(const CupsPrinterCaps& caps) {
  if (!caps.media.empty()) return caps.media;
  std::vector<CupsMedia> papers;
  for (const PaperCode& p : kPapers) papers.push_back({p.media, p.width, p.length, 0, 0, 0, 0});
  return papers;
}

namespace {

bool ResolutionOffered(const CupsPrinterCaps& caps, int x, int y) {
  // Without a list any positive pair will do.
  if (caps.resolutions.empty()) return x > 0 && y > 0;
  for (const CupsResolution& r : caps.resolutions)
    if (r.x == x && r.y == y) return true;
  return false;
}

CupsResolution DefaultResolution(const CupsPrinterCaps& caps) {
  if (caps.defaultResolution >= 0) return caps.resolutions[caps.defaultResolution];
  return {CUPS_NOMINAL_DPI, CUPS_NOMINAL_DPI};
}

// 64 bits keep the product from overflowing, and 1270 rounds to nearest: 21000 at 300 dpi is
// 6301270 / 2540 = 2480.
int Dots(int hundredthsMm, int dpi) { return int((int64_t(hundredthsMm) * dpi + 1270) / 2540); }

}  // namespace

void CupsDevModeDefaults(const char* device, const CupsPrinterCaps& caps, DEVMODEA* dm) {
  std::memset(dm, 0, sizeof *dm);
  // Copies one character less than the field holds; the memset above supplies the final zero.
  std::strncpy(dm->dmDeviceName, device ? device : "", CCHDEVICENAME - 1);
  dm->dmSpecVersion = DM_SPECVERSION;
  dm->dmSize = sizeof(DEVMODEA);
  dm->dmFields = DM_ORIENTATION | DM_SCALE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION |
                 DM_COLOR | DM_COLLATE;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  dm->dmScale = 100;
  dm->dmCopies = 1;
  const CupsResolution r = DefaultResolution(caps);
  dm->dmPrintQuality = SHORT(r.x);
  dm->dmYResolution = SHORT(r.y);
  dm->dmColor = caps.colorDefault ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  dm->dmCollate = DMCOLLATE_TRUE;
  if (caps.duplex) {
    dm->dmFields |= DM_DUPLEX;
    // The duplex codes follow one another from simplex, 1, so a default of 1 (long edge) gives 2,
    // vertical, and 2 (short edge) gives 3, horizontal.
    dm->dmDuplex = SHORT(DMDUPLEX_SIMPLEX + caps.duplexDefault);
  }
  if (caps.defaultMedia >= 0) CupsDevModeSetPaper(caps.media[caps.defaultMedia], dm);
}

// `dm` must already hold valid settings, as CupsDevModeDefaults leaves it: a refused value changes
// nothing, and apart from the paper no field bits are set here.
void CupsDevModeMerge(const CupsPrinterCaps& caps, const DEVMODEA& in, DEVMODEA* dm) {
  const DWORD f = in.dmFields;
  if ((f & DM_ORIENTATION) &&
      (in.dmOrientation == DMORIENT_PORTRAIT || in.dmOrientation == DMORIENT_LANDSCAPE))
    dm->dmOrientation = in.dmOrientation;
  CupsMedia paper;
  if (PaperOf(caps, in, &paper)) CupsDevModeSetPaper(paper, dm);
  if ((f & DM_SCALE) && in.dmScale > 0) dm->dmScale = in.dmScale;
  // Too many copies are refused, not reduced: with a maximum of 99, a request for 100 keeps the
  // count already in `dm`.
  if ((f & DM_COPIES) && in.dmCopies >= 1 && in.dmCopies <= caps.maxCopies)
    dm->dmCopies = in.dmCopies;
  if (f & DM_PRINTQUALITY) {
    // A quality of 600 without a vertical resolution means 600 x 600.
    const int y = (f & DM_YRESOLUTION) && in.dmYResolution > 0 ? in.dmYResolution
                                                                : in.dmPrintQuality;
    // Negative qualities, the symbolic draft-to-high values, fail here, since the resolutions
    // CupsReadCaps lists are all positive.
    if (ResolutionOffered(caps, in.dmPrintQuality, y)) {
      dm->dmPrintQuality = in.dmPrintQuality;
      dm->dmYResolution = SHORT(y);
    }
  }
  if ((f & DM_COLOR) && (in.dmColor == DMCOLOR_MONOCHROME || (in.dmColor == DMCOLOR_COLOR && caps.color)))
    dm->dmColor = in.dmColor;
  if ((f & DM_DUPLEX) && caps.duplex && in.dmDuplex >= DMDUPLEX_SIMPLEX &&
      in.dmDuplex <= DMDUPLEX_HORIZONTAL)
    dm->dmDuplex = in.dmDuplex;
  if ((f & DM_COLLATE) && (in.dmCollate == DMCOLLATE_FALSE || in.dmCollate == DMCOLLATE_TRUE))
    dm->dmCollate = in.dmCollate;
}

CupsPage CupsPageOf(const CupsPrinterCaps& caps, const DEVMODEA* dm) {
  DEVMODEA settings;
  CupsDevModeDefaults(nullptr, caps, &settings);
  if (dm) CupsDevModeMerge(caps, *dm, &settings);
  CupsPage page{};
  page.dpiX = settings.dmPrintQuality;
  page.dpiY = settings.dmYResolution;
  page.color = settings.dmColor == DMCOLOR_COLOR;
  CupsMedia paper{};
  // The device mode has no margins, so the paper is looked up again in the capabilities. When
  // there is neither a match nor a default paper, as on a raw queue given no paper, the size stays
  // 0 x 0.
  if (!PaperOf(caps, settings, &paper) && caps.defaultMedia >= 0) paper = caps.media[caps.defaultMedia];
  page.media = paper.name;
  // Taken before the landscape turn below, because WriteHeader needs the sheet as it is fed.
  page.mediaWidth = paper.width;
  page.mediaLength = paper.length;
  page.landscape = settings.dmOrientation == DMORIENT_LANDSCAPE;
  // Otherwise `sides` stays null and StartDocument sends no such option.
  if (caps.duplex)
    page.sides = settings.dmDuplex == DMDUPLEX_VERTICAL     ? "two-sided-long-edge"
                 : settings.dmDuplex == DMDUPLEX_HORIZONTAL ? "two-sided-short-edge"
                                                            : "one-sided";
  // Landscape turns the paper a quarter left: its bottom edge becomes the left one.
  if (page.landscape)
    paper = {paper.name, paper.length, paper.width, paper.bottom, paper.top, paper.left, paper.right};
  page.width = Dots(paper.width, page.dpiX);
  page.height = Dots(paper.length, page.dpiY);
  page.offsetX = Dots(paper.left, page.dpiX);
  page.offsetY = Dots(paper.top, page.dpiY);
  // Each margin is rounded on its own and then subtracted, so offset, printable width and right
  // margin add up to the full width: 2480 dots with margins of 50 leave 2380. Margins wider than
  // the paper give 0, not a negative size.
  page.printWidth = std::max(0, page.width - page.offsetX - Dots(paper.right, page.dpiX));
  page.printHeight = std::max(0, page.height - page.offsetY - Dots(paper.bottom, page.dpiY));
  return page;
}
