#include "render/rp_engine.h"

namespace {

int g_users = 0;

}  // namespace

int RpEngineStart() {
  ++g_users;
  return 1;
}

int RpEngineStop() {
  if (g_users == 0) return 0;
  return --g_users == 0;
}

int RpEngineUsers() { return g_users; }
