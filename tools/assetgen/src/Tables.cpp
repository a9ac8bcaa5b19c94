// The catalogue, the strings and name tables, the fonts and the credits.
#include "Captions.h"
#include "Csv.h"
#include "Languages.h"
#include "Tasks.h"

#include <fstream>
#include <sstream>

namespace assetgen {

namespace {
// The fallback is used only when the file cannot be opened; an existing but empty file yields an
// empty string.
std::string readFileOr(const std::filesystem::path& p, const std::string& fallback) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return fallback;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Hard-links a second copy of a big file when the file system allows it.
void placeCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::error_code ec;
    // The target may be a hard link left by placeLinked in an earlier run. Overwriting it in place
    // would change the other names of that file too, so the name is removed first. The error code
    // is ignored because a missing target is normal, and the copy itself throws if something is
    // really wrong.
    std::filesystem::remove(to, ec);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void placeLinked(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::error_code ec;
    // Linking fails across file systems, where links are not supported, and also when the target
    // already exists. In all these cases placeCopy replaces the target with a full copy, so the
    // content is the same either way.
    std::filesystem::create_hard_link(from, to, ec);
    if (ec) placeCopy(from, to);
}
}  // namespace

// Writes the level catalogue once, into the 1024 tree, then the text tables for each language into
// both profile trees. The levels have to be built beforehand, since their summaries supply the
// catalogue rows and the object names.
void writeTables(const Context& ctx, const std::vector<LevelSummary>& levels) {
    const auto root = ctx.out / kProfile1024.folder;
    // The first row is the header. The level name serves as folder id and resource id and is the
    // stem of both picture names: a level "attic" gets "attic_bg" and "attic_bg_thumb.jpg".
    std::vector<std::vector<std::string>> catalogue{{"location", "folderid", "resid", "background", "thumbnail"}};
    for (const LevelSummary& l : levels)
        catalogue.push_back({l.location, l.name, l.name, l.name + "_bg", l.name + "_bg_thumb.jpg"});
    writeFile(root / "maps" / "Description.csv", csvTable(catalogue));
    // The capacity counts levels without the catalogue's header row, so three levels give 3.
    writeFile(root / "maps" / "MapsConfig.csv",
              csvTable({{"Version", "Capacity"}, {"1.0", std::to_string(levels.size())}}));

    const TextTable strings(ctx.dataDir / "strings.csv");
    for (const Language& lang : kLanguages) {
        std::vector<std::vector<std::string>> rows{{"id", "Name"}};
        for (const std::string& key : strings.keys()) rows.push_back({key, strings.get(key, lang.code)});
        std::vector<std::vector<std::string>> names{{"id", "Name"}};
        // Rows follow level and item order and are not merged, so an id used in two levels appears
        // twice. The name is looked up by the item's icon, not by its id.
        for (const LevelSummary& l : levels)
            for (auto& [id, icon] : l.items) names.push_back({id, ctx.names.name(icon, lang.code)});
        // The text does not depend on the profile, so it is built once per language and the same
        // bytes go to both trees.
        const std::string table = csvTable(rows), nameTable = csvTable(names);
        for (const Profile& p : {kProfile1024, kProfile2048}) {
            const auto dir = ctx.out / p.folder / (std::string("ui-") + lang.code) / "strings";
            writeFile(dir / "strings.csv", table);
            writeFile(dir / "DisplayName.csv", nameTable);
        }
        // English is written a second time without a language folder. Under the search order
        // described in copyFonts, this copy in the 1024 tree can serve a language or profile that
        // has no table of its own.
        if (std::string(lang.code) == "en") {
            writeFile(root / "strings" / "strings.csv", table);
            writeFile(root / "strings" / "DisplayName.csv", nameTable);
        }
    }
}

void copyFonts(const Context& ctx) {
    // Only the 1024 tree carries fonts: the search order (language folder,
    // profile folder, then the other profile's) then finds the language's face
    // first in both profiles.
    const auto root = ctx.out / kProfile1024.folder;
    // All scripts share this one file name, and the folder decides which face is found. A
    // different name for one script would break that lookup.
    const std::string file = "Lucida Bright.ttf";
    placeCopy(ctx.fonts.latin, root / "fonts" / file);
    std::filesystem::path firstCjk;
    for (const Language& l : kLanguages) {
        // Latin and Cyrillic are both covered by the face just placed in the profile folder, so
        // they get no file of their own.
        if (l.script == Script::Latin || l.script == Script::Cyrillic) continue;
        const auto to = root / (std::string("ui-") + l.code) / "fonts" / file;
        if (l.script == Script::Cjk) {
            // The first CJK language gets a real copy and the later ones link to it, so zh, ja and
            // ko can share one file on disk. Linking to the copy instead of ctx.fonts.cjk keeps
            // the output from sharing storage with the font it was taken from.
            if (firstCjk.empty()) {
                placeCopy(ctx.fonts.cjk, to);
                firstCjk = to;
            } else {
                placeLinked(firstCjk, to);
            }
        } else {
            // In the present mapping only Arabic has its own face here; forScript would hand a
            // newly added script the Latin one until it gets a case.
            placeCopy(ctx.fonts.forScript(l.script), to);
        }
    }
}

// Gathers the licence texts, then writes the credits that refer to them. The full texts come from
// the places where Debian installs them; on a system without them a one-line note takes their
// place, so the files exist either way.
void writeCredits(const Context& ctx) {
    const auto dir = ctx.out / "LICENSES";
    writeFile(dir / "Apache-2.0.txt",
              readFileOr("/usr/share/common-licenses/Apache-2.0",
                         "Apache License, Version 2.0: https://www.apache.org/licenses/LICENSE-2.0\n"));
    // This text comes with the loaded name data rather than from a system folder, so it needs no
    // fallback.
    writeFile(dir / "Unicode-3.0-CLDR.txt", ctx.names.licenseText());
    writeFile(dir / "fonts-dejavu-core.copyright.txt",
              readFileOr("/usr/share/doc/fonts-dejavu-core/copyright",
                         "DejaVu fonts: Bitstream Vera licence and public domain changes.\n"));
    writeFile(dir / "fonts-hosny-amiri.copyright.txt",
              readFileOr("/usr/share/doc/fonts-hosny-amiri/copyright", "Amiri: SIL Open Font License 1.1.\n"));
    writeFile(dir / "fonts-wqy-zenhei.copyright.txt",
              readFileOr("/usr/share/doc/fonts-wqy-zenhei/copyright",
                         "WenQuanYi Zen Hei: GPL-2 with font embedding exception.\n"));
    writeFile(dir / "GPL-2.txt",
              readFileOr("/usr/share/common-licenses/GPL-2", "GNU General Public License, version 2.\n"));
    writeFile(
        dir / "fluid-soundfont-gm.copyright.txt",
        readFileOr("/usr/share/doc/fluid-soundfont-gm/copyright", "Fluid (R3) General MIDI SoundFont: MIT licence.\n"));
    std::ostringstream c;
    // Apart from the seed this text is fixed. The file names under LICENSES must match those
    // written above, and the number of languages and the fonts listed do not follow kLanguages or
    // ctx.fonts, so a change there has to be repeated here by hand.
    c << "Credits of the generated resources\n"
         "==================================\n\n"
         "Everything here was generated by zandrel-assetgen (seed "
      << ctx.seed
      << ") from these inputs:\n\n"
         "* Object, decoration and icon artwork: Noto Emoji by Google Inc., via the npm package\n"
         "  @iconify-json/noto. Licence: Apache License 2.0 (LICENSES/Apache-2.0.txt).\n"
         "  The pictures were redrawn, scaled, rotated, tinted, shaded and cut for the scenes.\n\n"
         "* Object names in twelve languages: Unicode CLDR annotations, via the npm package\n"
         "  cldr-annotations-full, Copyright (c) Unicode, Inc. Licence: Unicode License v3\n"
         "  (LICENSES/Unicode-3.0-CLDR.txt). Some names were shortened or corrected by hand.\n\n"
         "* fonts/Lucida Bright.ttf (default): DejaVu Serif Condensed Bold, from Debian's\n"
         "  fonts-dejavu-core (Bitstream Vera licence with DejaVu changes in the public domain;\n"
         "  LICENSES/fonts-dejavu-core.copyright.txt). It is not the face of that name.\n"
         "* ui-ar/fonts/Lucida Bright.ttf: Amiri Bold by Khaled Hosny, from fonts-hosny-amiri\n"
         "  (SIL Open Font License 1.1; LICENSES/fonts-hosny-amiri.copyright.txt).\n"
         "* ui-zh, ui-ja, ui-ko/fonts/Lucida Bright.ttf: WenQuanYi Zen Hei, from fonts-wqy-zenhei\n"
         "  (GPL-2 with font embedding exception; LICENSES/fonts-wqy-zenhei.copyright.txt,\n"
         "  LICENSES/GPL-2.txt). The same faces were used to draw the words in the pictures.\n\n"
         "* Music: composed by the generator and played through the Fluid (R3) General MIDI\n"
         "  SoundFont by Frank Wen, from Debian's fluid-soundfont-gm (MIT licence;\n"
         "  LICENSES/fluid-soundfont-gm.copyright.txt), rendered with FluidSynth and encoded\n"
         "  with LAME. Sound effects were synthesised by the generator.\n\n"
         "* Scenes, interface art and texts: made by the generator; no other artwork was used.\n";
    writeFile(ctx.out / "CREDITS.txt", c.str());
}

}  // namespace assetgen
