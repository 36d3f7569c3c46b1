/*
 * Makes ICC profiles in memory with Little CMS and packs four of them into a device profile for
 * the real engine. RGB profiles come straight from primaries and a gamma curve. The CMYK printer
 * is sampled instead: each grid point of its tables runs a sampler that joins a fixed ink formula
 * to an sRGB/Lab transform. Every profile ends in Saved, which turns the handle into bytes and
 * closes it.
 */
#include "tests/color/cms_icc_profiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>

#include "tests/color/cms_fixture.h"

namespace {

std::string Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  // With a null buffer the call only reports the size needed; the second call fills the string.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// sRGB in 0..1 and Lab, both ways, for the samplers.
struct Conversions {
  cmsHTRANSFORM toLab;
  cmsHTRANSFORM toRgb;
};

int CmykToRgbSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto* c = static_cast<const Conversions*>(cargo);
  const double k = in[3] / 65535.0 * 255;
  double rgb[3];
  // Black is added to each ink and the sum clipped: cyan 200 with black 40 gives red (255 - 240) /
  // 255, and cyan 255 with black 40 stays at 0.
  for (int i = 0; i < 3; ++i) rgb[i] = (255 - std::min(in[i] / 65535.0 * 255 + k, 255.0)) / 255;
  cmsCIELab lab;
  cmsDoTransform(c->toLab, rgb, &lab, 1);
  // The V2 Lab encoding goes with the version 2.1 set on the profile; V4 encoding would shift
  // every colour, as it scales lightness differently.
  cmsFloat2LabEncodedV2(out, &lab);
  return 1;
}

int LabToCmykSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto* c = static_cast<const Conversions*>(cargo);
  cmsCIELab lab;
  cmsLabEncoded2FloatV2(&lab, in);
  double rgb[3];
  cmsDoTransform(c->toRgb, &lab, rgb, 1);
  double cmy[3];
  // Lab colours outside sRGB can give channels beyond 0..1; unclamped, they would overflow the
  // 16-bit outputs.
  for (int i = 0; i < 3; ++i) cmy[i] = 1 - std::clamp(rgb[i], 0.0, 1.0);
  // All the shared grey moves to black, so at least one ink is always 0: RGB 0.2, 0.5, 0.6 gives
  // inks 0.8, 0.5, 0.4, then 0.4, 0.1, 0 with black 0.4.
  const double k = std::min({cmy[0], cmy[1], cmy[2]});
  for (int i = 0; i < 3; ++i) out[i] = static_cast<cmsUInt16Number>((cmy[i] - k) * 65535 + 0.5);
  out[3] = static_cast<cmsUInt16Number>(k * 65535 + 0.5);
  return 1;
}

cmsPipeline* Sampled(int inputs, int outputs, int points, cmsSAMPLER16 sampler, void* cargo) {
  cmsPipeline* pipe = cmsPipelineAlloc(nullptr, inputs, outputs);
  cmsStage* clut = cmsStageAllocCLut16bit(nullptr, points, inputs, outputs, nullptr);
  cmsStageSampleCLut16bit(clut, sampler, cargo, 0);
  // The pipeline now owns the stage, so the caller frees only the pipeline.
  cmsPipelineInsertStage(pipe, cmsAT_END, clut);
  return pipe;
}

}  // namespace

std::string IccRgbProfile(const char* primaries, double gamma) {
  cmsCIExyY white;
  cmsWhitePointFromTemp(&white, 6504);
  const cmsCIExyYTRIPLE srgb = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  const cmsCIExyYTRIPLE wide = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile =
      cmsCreateRGBProfile(&white, std::strcmp(primaries, "adobe") == 0 ? &wide : &srgb, curves);
  cmsFreeToneCurve(curve);
  return Saved(profile);
}

std::string IccFormulaCmykProfile() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  Conversions c = {
      cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0),
      cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)};
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  // Set before the tags, because Little CMS picks a tag's stored type by the profile version when
  // it is written.
  cmsSetProfileVersion(profile, 2.1);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  // The grid grows with the power of the inputs: 18^4 = 104976 points here, 33^3 = 35937 for the
  // way back. Both samplers use c, so its transforms must outlive these two calls.
  cmsPipeline* toPcs = Sampled(4, 3, 18, CmykToRgbSampler, &c);
  cmsPipeline* fromPcs = Sampled(3, 4, 33, LabToCmykSampler, &c);
  // Each write stores its own copy, so one pipeline serves all three intents and is freed
  // afterwards.
  for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag}) cmsWriteTag(profile, tag, toPcs);
  for (cmsTagSignature tag : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag}) cmsWriteTag(profile, tag, fromPcs);
  cmsPipelineFree(toPcs);
  cmsPipelineFree(fromPcs);
  cmsDeleteTransform(c.toLab);
  cmsDeleteTransform(c.toRgb);
  cmsCloseProfile(srgb);
  cmsCloseProfile(lab);
  return Saved(profile);
}

std::string RealDeviceProfile(const std::string& display) {
  HeaderSpec header;
  header.names[0] = "Display";
  // The order is fixed by DeviceProfileBytes: display, correction, composite, printer.
  const std::string tables[4] = {display, IccRgbProfile("srgb", 1.8),
                                 IccRgbProfile("srgb", 2.0), IccFormulaCmykProfile()};
  return DeviceProfileBytes(header, tables);
}

void UseRealEngine(const char* modulePath) {
  UseEngine(modulePath);
  UseNamedProfiles();
  const std::string profile = RealDeviceProfile();
  UseDeviceProfile(&profile);
}

void StopRealEngine() {
  // Removes the device profile file and the settings entries; the copied module and named profiles
  // stay on disk, and the next UseRealEngine overwrites them.
  UseDeviceProfile(nullptr);
  UseEngine(nullptr);
}
