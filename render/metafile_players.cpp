/*
 * Keeps its own copy of the player table, so the caller's struct need not outlive the install
 * call.
 */
#include "render/metafile_players.h"

namespace {
RpMetafilePlayers g_players;
bool g_installed = false;
}  // namespace

void RpSetMetafilePlayers(const RpMetafilePlayers* players) {
  g_installed = players != nullptr;
  if (players != nullptr) g_players = *players;
}

const RpMetafilePlayers* RpMetafilePlayersGet() { return g_installed ? &g_players : nullptr; }
