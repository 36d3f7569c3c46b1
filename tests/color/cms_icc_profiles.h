// ICC profiles made with Little CMS for the tests and benchmarks of the real engine, and a
// device profile file of four of them.
#pragma once
#include <string>

// An RGB display profile with the given primaries and gamma: "adobe" (wide) or "srgb".
std::string IccRgbProfile(const char* primaries, double gamma);
// A CMYK printer whose tables are the fixed formulas: CMYK to RGB by R = 255 - min(C + K, 255)
// (and so on), the RGB taken as sRGB; and back with full black generation.
std::string IccFormulaCmykProfile();
// The device profile file: every group present, an RGB composite printer, simulation through
// the composite printer; the display given (by default a wide one), an sRGB-primaries
// correction with gamma 1.8, an sRGB composite and the formula printer.
std::string RealDeviceProfile(const std::string& display = IccRgbProfile("adobe", 2.2));

// The engine module at modulePath with the named profiles and RealDeviceProfile's device profile
// configured, as the tests of the real engine run; StopRealEngine takes both away.
void UseRealEngine(const char* modulePath);
void StopRealEngine();
