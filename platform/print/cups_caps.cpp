/*
 * Asks the CUPS server about one named printer and copies the answers into a CupsPrinterCaps, so
 * that nothing in the result points into CUPS memory. CupsReadCaps resets the result, gets the
 * destination and its info record, lends both to a DestInfo, has the lists filled first and then
 * reads the single options itself. Both records must live until the last query and are freed
 * before the return. After a successful read a default index is -1 only when its list is empty.
 */
#include "platform/print/cups_caps.h"

#include <cups/cups.h>

#include <cstring>

namespace {

// Borrows both pointers: CupsReadCaps owns and frees them, so no copy may outlive that call.
struct DestInfo {
  cups_dest_t* dest;
  cups_dinfo_t* info;
  ipp_attribute_t* Supported(const char* option) const {
    return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, option);
  }
  std::string Default(const char* option) const {
    ipp_attribute_t* value = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, option);
    char text[256] = "";
    if (value) ippAttributeString(value, text, sizeof text);
    return text;
  }
  bool Offers(const char* option, const char* value) const {
    ipp_attribute_t* values = Supported(option);
    return values && ippContainsString(values, value);
  }
};

void ReadMedia(const DestInfo& d, CupsPrinterCaps* caps) {
  const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, d.dest, d.info, 0);
  const std::string wanted = d.Default("media");
  for (int i = 0; i < count; ++i) {
    cups_size_t size;
    if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, d.dest, d.info, i, 0, &size)) continue;
    if (size.width <= 0 || size.length <= 0) continue;
    // The index is taken before the push, so it is the place this paper is about to get; storing
    // `i` would go wrong once a paper had been skipped.
    if (wanted == size.media) caps->defaultMedia = int(caps->media.size());
    caps->media.push_back({size.media, size.width, size.length, size.left, size.right, size.top,
                           size.bottom});
  }
  if (caps->defaultMedia < 0 && !caps->media.empty()) caps->defaultMedia = 0;
}

// Resolutions per centimetre are turned into dots per inch.
CupsResolution ResolutionAt(ipp_attribute_t* values, int i) {
  ipp_res_t units;
  int y = 0;
  const int x = ippGetResolution(values, i, &y, &units);
  // 118 per centimetre gives (118 * 254 + 50) / 100 = 300; without the 50 that rounds to nearest
  // it would be 299.
  if (units == IPP_RES_PER_CM) return {(x * 254 + 50) / 100, (y * 254 + 50) / 100};
  return {x, y};
}

void ReadResolutions(const DestInfo& d, CupsPrinterCaps* caps) {
  ipp_attribute_t* values = d.Supported("printer-resolution");
  ipp_attribute_t* wanted = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d.dest, d.info,
                                                "printer-resolution");
  const CupsResolution want = wanted && ippGetValueTag(wanted) == IPP_TAG_RESOLUTION
                                  ? ResolutionAt(wanted, 0)
                                  : CupsResolution{0, 0};
  if (!values || ippGetValueTag(values) != IPP_TAG_RESOLUTION) return;
  for (int i = 0; i < ippGetCount(values); ++i) {
    const CupsResolution r = ResolutionAt(values, i);
    // Also keeps the 0 x 0 that `want` holds when no default is known from matching an entry.
    if (r.x <= 0 || r.y <= 0) continue;
    if (r.x == want.x && r.y == want.y) caps->defaultResolution = int(caps->resolutions.size());
    caps->resolutions.push_back(r);
  }
  if (caps->defaultResolution < 0 && !caps->resolutions.empty()) caps->defaultResolution = 0;
}

}  // namespace

bool CupsReadCaps(const char* name, CupsPrinterCaps* caps) {
  *caps = CupsPrinterCaps();
  if (name == nullptr) return false;
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr);
  if (dest == nullptr) return false;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (info == nullptr) {
    cupsFreeDests(1, dest);
    return false;
  }
  const DestInfo d{dest, info};
  ReadMedia(d, caps);
  ReadResolutions(d, caps);
  caps->color = d.Offers("print-color-mode", "color");
  // A default other than monochrome, such as "auto", counts as colour, but only where colour is
  // offered.
  caps->colorDefault = caps->color && d.Default("print-color-mode") != "monochrome";
  caps->duplex = d.Offers("sides", "two-sided-long-edge") || d.Offers("sides", "two-sided-short-edge");
  const std::string sides = d.Default("sides");
  caps->duplexDefault = !caps->duplex                         ? 0
                        : sides == "two-sided-long-edge"      ? 1
                        : sides == "two-sided-short-edge"     ? 2
                                                              : 0;
  ipp_attribute_t* copies = d.Supported("copies");
  // A range of 1-99 gives 99; a missing attribute, or one that is no range, leaves 1.
  int upper = 1;
  if (copies && ippGetValueTag(copies) == IPP_TAG_RANGE) ippGetRange(copies, 0, &upper);
  caps->maxCopies = upper > 1 ? upper : 1;
  // PostScript reaches the printer when the server takes it as it is or turns it into the
  // printer's own PostScript.
  caps->postScript = d.Offers("document-format", "application/postscript") ||
                     d.Offers("document-format", "application/vnd.cups-postscript");
  // Order is preference: the first format offered stays. The constant's own pointer is stored,
  // which outlives the CUPS records and lets StartDocument tell the formats apart by comparing
  // pointers.
  for (const char* format : {CUPS_FORMAT_PWG_RASTER, CUPS_FORMAT_CUPS_RASTER})
    if (!caps->rasterFormat && d.Offers("document-format", format)) caps->rasterFormat = format;
  cupsFreeDestInfo(info);
  cupsFreeDests(1, dest);
  return true;
}
