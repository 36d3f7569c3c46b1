// Writes the named profiles that the installation's colour data folder holds: the working and
// monitor RGB (sRGB) and Lab with the D50 white, as ICC files made by Little CMS.
// Usage: limner-cms-profiles <folder> <sRGB file name> <Lab file name>
#include <lcms2.h>

#include <cstdio>
#include <string>

namespace {

bool Save(cmsHPROFILE profile, const std::string& path) {
  const bool saved = profile && cmsSaveProfileToFile(profile, path.c_str());
  if (profile) cmsCloseProfile(profile);
  if (!saved) std::fprintf(stderr, "limner-cms-profiles: cannot write %s\n", path.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: limner-cms-profiles <folder> <sRGB name> <Lab name>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const bool rgb = Save(cmsCreate_sRGBProfile(), folder + argv[2]);
  const bool lab = Save(cmsCreateLab4Profile(nullptr), folder + argv[3]);
  return rgb && lab ? 0 : 1;
}
