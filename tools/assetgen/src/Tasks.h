// The generation steps other than the levels: interface art, tables, fonts,
// sounds and the credits.
#pragma once

#include "Context.h"
#include "Level.h"
#include "Surface.h"

#include <string>
#include <vector>

namespace assetgen {

// Interface art of one profile; lang "" writes the profile folder's own
// (English) pictures, a language code writes that language folder's pictures.
void buildInterface(const Context& ctx, const Profile& profile, const std::string& lang);
// Catalogue, strings tables, object-name tables and fonts.
void writeTables(const Context& ctx, const std::vector<LevelSummary>& levels);
void copyFonts(const Context& ctx);
// Effects and music as MP3 (needs sox or our synthesiser, fluidsynth and lame).
void buildSounds(const Context& ctx);
// LICENSES/ and CREDITS.txt.
void writeCredits(const Context& ctx);

}  // namespace assetgen
