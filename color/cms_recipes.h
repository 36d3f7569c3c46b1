// The transforms of the conversion slots: each slot's build code, the recipe that chains named
// profiles through the engine for it, and the transform it holds once built; and the
// six-channel device transform, read whole from the profile of the output variant.
//
// Build codes of the 46 slots (what each slot's users expect, Part of the row conversions):
//   slot  code   transform                      slot  code   transform
//   0     15009  RGB to monitor (correction)    24    15034  RGB to Lab
//   1     15010  RGB to display                 25    15021  never built
//   2/9   15014  RGB to composite device        26    15035  Lab to display
//         15025                                 27/33 15036  Lab to composite device
//   3/10  15013  RGB to printer CMYK                  15042
//         15024                                 28/34 15037  Lab to printer CMYK
//   4/11  15016  RGB as the composite prints           15043
//         15027  it, on the display             29/35 15038  Lab as the composite prints
//   5/12  15015  RGB as the printer prints it,        15044  it, on the display
//         15026  on the display                 30/36 15039  Lab as the printer prints
//   6/13  15012  composite device to RGB              15045  it, on the display
//         15023                                 31/37 15040  composite device to Lab
//   7/14  15011  printer CMYK to RGB                  15046
//         15022                                 32/38 15041  printer CMYK to Lab
//   8/15  15018  printer CMYK to display              15047
//         15029                                 39/40 15048  Lab into the composite gamut
//   16    15032  gamut mask of RGB                      15049
//   17/19 15020  RGB into the composite gamut   41/42 15050  Lab into the printer gamut
//         15031                                       15051
//   18/20 15019  RGB into the printer gamut     43    15052  gamut mask of Lab
//         15030                                 44, 45 15021 never built
//   21/22 15017  composite device to display
//         15028
//   23    15033  Lab to monitor RGB
// The first slot of a pair takes intent I4 where its recipe offers two, the second I3.
#pragma once
#include "color/engine/cms_abi.h"

inline constexpr int CMS_FIRST_BUILD_CODE = 15009;
inline constexpr int CMS_LAST_BUILD_CODE = 15052;

// The build code of a slot (0 to 45).
int CmsSlotBuildCode(int slot);

// Builds the slot's transform from the recipe of code: every device table the recipe names
// must be in the configured device profile (its chunk is copied to its table file first), then
// each step's profile is opened and its piece joined to the chain. 1 with the slot's transform
// set; 0 with it cleared and any chain freed. The calling thread is attached around it.
int CmsBuildSlotTransform(int code, int slot);

// The slot's transform, or null.
CmsHandle CmsSlotTransform(int slot);
void CmsFreeSlotTransform(int slot);
void CmsFreeSlotTransforms();

// The six-channel device transform, read on first use while the engine runs from the profile
// named by string 15112 (output variant 1) or 15113 (variant 0); null when it cannot be made
// (not tried again until the variant changes or it is freed).
CmsHandle CmsSixInkTransform();
void CmsFreeSixInkTransform();
int CmsGetOutputVariant();
// A change frees the six-channel device transform.
void CmsSetOutputVariant(int value);

// The whole profile file at path as a piece of the engine; null when it cannot be read.
CmsHandle CmsReadProfileChunk(const char* path);
