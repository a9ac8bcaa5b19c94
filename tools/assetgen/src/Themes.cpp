/*
 * Holds a fixed table of scene themes and hands out one row for a level number. The table is built
 * on the first call and stays in memory until the program ends, so the reference a caller gets
 * remains valid and is shared, read-only, by whoever asks for the same row. Row order is the level
 * order: moving, inserting or removing a row changes the look of the levels after it.
 */
#include "Themes.h"

namespace assetgen {

namespace {
// Light colours, named so that rows can share them. The light is chosen row by row and does not
// follow from the time field: Study, Bedroom and Wine Cellar are set at night yet take kWarm,
// while the two outdoor night scenes take kNight.
const Rgb kWarm{1.0, 0.95, 0.86}, kSun{1.0, 0.98, 0.92}, kDusk{1.0, 0.86, 0.74}, kNight{0.78, 0.82, 1.0},
    kCool{0.93, 0.97, 1.0};

// Each row fills the fields of Theme in their declared order: location, setting, three colours,
// wallpaper, ground, time, tags, light. A new field in the middle of the struct would therefore
// shift the values here. The rows stop before borrows, which is left empty, so the "any place of
// the same kind" rule in the header applies to all of them.
const std::vector<Theme>& themes()
{
    // A local static is initialised once, even if several threads make the first call together.
    // Both wallpaper and ground must be given in each row: indoor rows put Ground::Earth and
    // outdoor rows Wallpaper::Plain in the field that matters less to them.
    static const std::vector<Theme> t{
        {"Cosy Kitchen", Setting::Indoor, hex(0xe9c98f), hex(0x9a6a3f), hex(0x7a3b2a), Wallpaper::Tiles, Ground::Earth, Time::Day, {"kitchen", "food", "pantry"}, kWarm},
        {"Old Library", Setting::Indoor, hex(0x6e4a35), hex(0x5b3a26), hex(0xc9a35a), Wallpaper::Planks, Ground::Earth, Time::Dusk, {"library", "study", "antique"}, kDusk},
        {"Sunny Garden", Setting::Outdoor, hex(0x8fd0f0), hex(0x6fae45), hex(0xd96f4a), Wallpaper::Plain, Ground::Grass, Time::Day, {"garden", "park", "farm"}, kSun},
        {"Dusty Attic", Setting::Indoor, hex(0x8a6b4f), hex(0x6b4b33), hex(0xb88a4a), Wallpaper::Planks, Ground::Earth, Time::Dusk, {"attic", "antique", "toys"}, kDusk},
        {"Toy Room", Setting::Indoor, hex(0xb6d8e8), hex(0xc79a6a), hex(0xe85d5d), Wallpaper::Stripes, Ground::Earth, Time::Day, {"toys", "party", "sports"}, kWarm},
        {"Seaside Beach", Setting::Outdoor, hex(0x7cc8ee), hex(0xeed39a), hex(0x2f8fbf), Wallpaper::Plain, Ground::Sand, Time::Day, {"beach", "sea"}, kSun},
        {"Clockmaker's Workshop", Setting::Indoor, hex(0x7d6a52), hex(0x5e4632), hex(0xd0a040), Wallpaper::Bricks, Ground::Earth, Time::Day, {"workshop", "antique"}, kWarm},
        {"Village Market", Setting::Outdoor, hex(0x9fd3f2), hex(0xc4a27a), hex(0xd8483c), Wallpaper::Plain, Ground::Cobbles, Time::Day, {"market", "food"}, kSun},
        {"Music Room", Setting::Indoor, hex(0x8e3b46), hex(0x6a4327), hex(0xe0b050), Wallpaper::Damask, Ground::Earth, Time::Dusk, {"music", "home"}, kDusk},
        {"Winter Village", Setting::Outdoor, hex(0xbcd6ea), hex(0xf2f6fa), hex(0xb8403a), Wallpaper::Plain, Ground::Snow, Time::Day, {"winter", "toys"}, kCool},
        {"Bakery", Setting::Indoor, hex(0xf0d2a8), hex(0xa8774a), hex(0x9b4a2e), Wallpaper::Tiles, Ground::Earth, Time::Day, {"bakery", "food", "kitchen"}, kWarm},
        {"Forest Camp", Setting::Outdoor, hex(0x9cc7d8), hex(0x587f3a), hex(0xa8552e), Wallpaper::Plain, Ground::Earth, Time::Dusk, {"forest", "travel"}, kDusk},
        {"Study", Setting::Indoor, hex(0x3f5e4f), hex(0x6b4528), hex(0xc8a050), Wallpaper::Damask, Ground::Earth, Time::Night, {"study", "library"}, kWarm},
        {"Harbour", Setting::Outdoor, hex(0x8ec5e8), hex(0x8a6a4a), hex(0xcf4436), Wallpaper::Plain, Ground::Water, Time::Day, {"harbour", "sea", "travel"}, kSun},
        {"Antique Shop", Setting::Indoor, hex(0x5e4a6e), hex(0x5a3b2a), hex(0xd4af5a), Wallpaper::Damask, Ground::Earth, Time::Dusk, {"antique", "attic", "museum"}, kDusk},
        {"Farmyard", Setting::Outdoor, hex(0xa4d8f0), hex(0x86a84a), hex(0xb8442e), Wallpaper::Plain, Ground::Earth, Time::Day, {"farm", "garden"}, kSun},
        {"Classroom", Setting::Indoor, hex(0xd8e0b0), hex(0xa0744a), hex(0x3c6e4a), Wallpaper::Plain, Ground::Earth, Time::Day, {"classroom", "study"}, kWarm},
        {"Night Fair", Setting::Outdoor, hex(0x1e2350), hex(0x4a3b3a), hex(0xf0b43c), Wallpaper::Plain, Ground::Cobbles, Time::Night, {"fair", "night", "party", "food"}, kNight},
        {"Bedroom", Setting::Indoor, hex(0xc8b8dc), hex(0x9a7452), hex(0x6a4a8a), Wallpaper::Stripes, Ground::Earth, Time::Night, {"bedroom", "home", "toys", "fashion"}, kWarm},
        {"Park", Setting::Outdoor, hex(0x94ccee), hex(0x78b04a), hex(0xe0a030), Wallpaper::Plain, Ground::Grass, Time::Day, {"park", "sports", "garden"}, kSun},
        {"Wine Cellar", Setting::Indoor, hex(0x6a5a4e), hex(0x4a3a30), hex(0xa8743a), Wallpaper::Stone, Ground::Earth, Time::Night, {"cellar", "antique", "pantry"}, kWarm},
        {"Mountain Lake", Setting::Outdoor, hex(0x9ad0f4), hex(0x6a9a4a), hex(0x3a78b0), Wallpaper::Plain, Ground::Water, Time::Dusk, {"lake", "forest", "travel"}, kDusk},
        {"Art Studio", Setting::Indoor, hex(0xf0e6d2), hex(0xb08a5a), hex(0x3a8ac0), Wallpaper::Plain, Ground::Earth, Time::Day, {"art", "home", "sewing"}, kWarm},
        {"Railway Station", Setting::Outdoor, hex(0xaacde6), hex(0x9a9088), hex(0x8a3a2e), Wallpaper::Plain, Ground::Cobbles, Time::Dusk, {"station", "travel"}, kDusk},
        {"Sewing Corner", Setting::Indoor, hex(0xe8c8c8), hex(0x9a6e50), hex(0xb04a6a), Wallpaper::Damask, Ground::Earth, Time::Day, {"sewing", "fashion", "home"}, kWarm},
        {"Orchard", Setting::Outdoor, hex(0x9ed6f0), hex(0x7aa84a), hex(0xd0502e), Wallpaper::Plain, Ground::Grass, Time::Dusk, {"orchard", "garden", "picnic"}, kDusk},
        {"Living Room", Setting::Indoor, hex(0xd8c49a), hex(0x8a5e3a), hex(0x2e6a6a), Wallpaper::Stripes, Ground::Earth, Time::Dusk, {"home", "music", "party"}, kWarm},
        {"Picnic Meadow", Setting::Outdoor, hex(0x8ed2f4), hex(0x84bc52), hex(0xd83c3c), Wallpaper::Plain, Ground::Grass, Time::Day, {"picnic", "food", "park"}, kSun},
        {"Museum Hall", Setting::Indoor, hex(0xc8bca8), hex(0x7a6a5a), hex(0x8a2e2e), Wallpaper::Stone, Ground::Earth, Time::Day, {"museum", "antique", "classroom"}, kCool},
        {"Moonlit Garden", Setting::Outdoor, hex(0x23305e), hex(0x3e5e3a), hex(0xe8d070), Wallpaper::Plain, Ground::Grass, Time::Night, {"night", "garden", "forest"}, kNight},
    };
    return t;
}
}  // namespace

// Wraps round the table, so any level from 1 up has a theme and the number of rows may change
// without an edit here.
const Theme& themeForLevel(int level)
{
    const auto& t = themes();
    // With thirty rows, level 1 gives index 0, level 30 gives 29 and level 31 gives 0 again. The
    // level must be at least 1: for 0 the remainder is -1, which the cast turns into a huge index.
    return t[static_cast<std::size_t>((level - 1) % static_cast<int>(t.size()))];
}

}  // namespace assetgen
