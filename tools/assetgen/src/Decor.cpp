/*
 * Turns a theme's tags into one list of icon names for its decor. A fixed table maps each tag to a
 * string of names separated by blanks; decorFor looks up the tags in turn, splits each string and
 * keeps the first appearance of each name. The order of the result therefore follows the theme's
 * tags first and the table's strings second, and a change to either changes it.
 */
#include "Decor.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {
// The table is a static local, built on the first call and kept until the program ends, so the
// returned reference stays valid and later calls cost only the look-up. The mapped pointers refer
// to string literals, which live as long as the program does.
const std::map<std::string, const char*>& decorByTag() {
    // The pieces of one entry are joined by the language with nothing between them, so each piece
    // but the last needs a blank at its end; without it the last name of one line and the first of
    // the next would merge into a single word. Names hold hyphens and no blanks, since a blank
    // separates them. A name ending in a question mark, such as hay? or slipper?, stays in the
    // table but is left out of the result. Repeats are harmless, within an entry (herb in kitchen)
    // or across entries.
    static const std::map<std::string, const char*> m{
        {"kitchen",
         "cooking pot-of-food shallow-pan-of-food bowl-with-spoon bread cheese-wedge butter salt green-salad "
         "baguette-bread sandwich cup-with-straw glass-of-milk fork-and-knife-with-plate spoon herb basket "
         "teapot hot-beverage jar canned-food egg red-apple lemon tomato onion garlic carrot fork-and-knife herb"},
        {"pantry",
         "jar canned-food salt honey-pot basket bread cheese-wedge egg onion garlic potato sheaf-of-rice herb"},
        {"bakery",
         "bread croissant baguette-bread pretzel bagel pancakes waffle cookie birthday-cake shortcake cupcake pie "
         "doughnut custard honey-pot glass-of-milk hot-beverage egg butter basket sheaf-of-rice spoon fork-and-knife"},
        {"food",
         "red-apple green-apple pear tangerine lemon banana grapes strawberry cherries peach pineapple tomato eggplant "
         "carrot broccoli cucumber hot-pepper onion garlic mushroom bread cheese-wedge"},
        {"library",
         "books closed-book open-book green-book blue-book orange-book notebook-with-decorative-cover ledger "
         "bookmark-tabs scroll page-with-curl newspaper rolled-up-newspaper memo globe-showing-europe-africa "
         "candle hourglass-done fountain-pen black-nib magnifying-glass-tilted-left glasses"},
        {"study",
         "books notebook ledger memo page-facing-up pencil fountain-pen paperclip pushpin spiral-calendar bar-chart "
         "card-index file-folder open-file-folder desktop-computer keyboard computer-mouse laptop briefcase "
         "hot-beverage light-bulb glasses envelope"},
        {"classroom",
         "books notebook pencil crayon straight-ruler triangular-ruler scissors abacus backpack "
         "globe-showing-europe-africa test-tube microscope memo red-apple graduation-cap chart-increasing "
         "world-map"},
        {"antique",
         "amphora crystal-ball old-key mantelpiece-clock hourglass-done "
         "candle film-frames radio telephone crown gem-stone coin ring scroll telescope"},
        {"attic",
         "package teddy-bear framed-picture old-key mantelpiece-clock candle spider-web radio film-projector "
         "videocassette floppy-disk chair amphora nesting-dolls yarn thread top-hat womans-hat coat broom wood mouse"},
        {"museum",
         "moai amphora framed-picture crown shield crossed-swords dagger bow-and-arrow scroll gem-stone coin "
         "military-medal trophy sauropod t-rex mammoth telescope microscope compass"},
        {"cellar",
         "wine-glass bottle-with-popping-cork amphora candle spider-web old-key wood package basket jar cheese-wedge "
         "grapes garlic herb mouse"},
        {"toys",
         "teddy-bear kite yo-yo game-die puzzle-piece soccer-ball pinata wrapped-gift ribbon nesting-dolls "
         "video-game joystick locomotive automobile airplane rocket carousel-horse crayon kite bullseye"},
        {"party",
         "balloon party-popper confetti-ball wrapped-gift ribbon birthday-cake cupcake candy lollipop "
         "jack-o-lantern pinata mirror-ball"},
        {"fair",
         "balloon ticket admission-tickets carousel-horse candy lollipop popcorn soft-ice-cream red-paper-lantern "
         "teddy-bear crystal-ball ferris-wheel circus-tent sparkles sparkler clinking-glasses"},
        {"sports",
         "soccer-ball baseball basketball volleyball american-football tennis bowling ping-pong badminton "
         "boxing-glove trophy sports-medal running-shoe billed-cap goal-net flying-disc"},
        {"workshop",
         "toolbox hammer wrench screwdriver nut-and-bolt gear clamp magnet ladder carpentry-saw axe pick "
         "chains link hook brick wood package battery electric-plug light-bulb flashlight alarm-clock "
         "stopwatch watch mantelpiece-clock three-oclock nine-oclock"},
        {"music",
         "musical-score musical-note musical-notes headphone radio studio-microphone microphone saxophone "
         "accordion guitar trumpet violin banjo drum long-drum maracas musical-keyboard"},
        {"garden",
         "potted-plant tulip rose sunflower hibiscus blossom bouquet seedling herb four-leaf-clover shamrock "
         "mushroom snail butterfly lady-beetle honeybee basket bucket watering-can evergreen-tree"},
        {"park",
         "deciduous-tree blossom tulip four-leaf-clover soccer-ball kite bicycle dog duck fallen-leaf maple-leaf"},
        {"farm",
         "sheaf-of-rice ear-of-corn carrot chicken rooster ewe cow pig rabbit duck hatching-chick egg bucket "
         "basket tractor hay? horse"},
        {"orchard", "red-apple green-apple pear cherries peach tangerine lemon basket deciduous-tree honeybee ladder"},
        {"picnic",
         "basket sandwich watermelon grapes cheese-wedge bread red-apple cupcake strawberry cup-with-straw "
         "beverage-box fork-and-knife-with-plate kite butterfly"},
        {"beach",
         "spiral-shell coral crab tropical-fish blowfish umbrella-on-ground sunglasses bikini one-piece-swimsuit "
         "thong-sandal diving-mask volleyball watermelon coconut tropical-drink bucket palm-tree"},
        {"sea", "spiral-shell coral crab tropical-fish fish blowfish shrimp squid octopus sailboat anchor water-wave"},
        {"harbour",
         "anchor sailboat ferry motor-boat speedboat fishing-pole fish crab shrimp package chains link wood"},
        {"lake", "canoe fishing-pole fish duck frog evergreen-tree rock tent camping"},
        {"winter",
         "snowflake snowman snowman-without-snow skis sled ice-skate scarf gloves coat socks evergreen-tree "
         "christmas-tree wrapped-gift hot-beverage bell curling-stone ice-hockey"},
        {"station",
         // No cars or engines: the platform is for people (the train is the set's own).
         "luggage backpack briefcase ticket newspaper umbrella closed-umbrella watch bicycle world-map compass "
         "camera envelope package postbox"},
        {"travel", "luggage backpack world-map compass camera ticket airplane sunglasses"},
        {"fashion",
         "dress t-shirt jeans scarf gloves coat socks womans-hat billed-cap necktie handbag purse "
         "clutch-bag shopping-bags high-heeled-shoe mans-shoe running-shoe lipstick ring gem-stone"},
        {"sewing", "thread yarn sewing-needle knot scissors safety-pin ribbon straight-ruler dress t-shirt kimono"},
        {"bedroom", "bed teddy-bear alarm-clock couch-and-lamp potted-plant mirror candle books womans-hat slipper?"},
        {"home", "couch-and-lamp chair candle television books"},
        {"art",
         "artist-palette paintbrush crayon framed-picture pencil scissors straight-ruler triangular-ruler memo "
         "performing-arts thread amphora red-apple pear grapes lemon bouquet closed-book"},
        {"forest",
         "evergreen-tree deciduous-tree mushroom fallen-leaf maple-leaf leaf-fluttering-in-wind chestnut owl "
         "hedgehog rabbit fox deer snail rock wood camping flashlight axe hiking-boot backpack compass"},
        {"night", "crescent-moon star glowing-star sparkles candle owl bat red-paper-lantern telescope"},
    };
    return m;
}
}  // namespace

std::vector<std::string> decorFor(const Theme& theme) {
    // The set only answers whether a name was taken before; the vector holds the result. Returning
    // the set's content instead would sort the names, and kitchen would begin with baguette-bread
    // and not with cooking.
    std::set<std::string> seen;
    std::vector<std::string> out;
    // With the tags bedroom and home, in that order, bedroom gives its eight names from bed to
    // books and then womans-hat, and home adds only chair and television, because couch-and-lamp,
    // candle and books are already in. With the tags swapped, home's five names would lead.
    for (const std::string& tag : theme.tags) {
        auto it = decorByTag().find(tag);
        // A tag without an entry adds nothing and is no error, so a theme whose tags are all
        // unknown gets an empty list. A misspelt tag is passed over in the same silent way.
        if (it == decorByTag().end()) continue;
        std::istringstream ss(it->second);
        // Extraction skips runs of blanks and never yields an empty word, so reading the last
        // character is valid. The question mark is tested before the insert, which keeps marked
        // names out of the set as well as out of the result. The insert reports true only for a
        // new name: after kitchen, the pantry entry adds just honey-pot, potato and sheaf-of-rice,
        // its other ten names being there already.
        for (std::string icon; ss >> icon;)
            if (icon.back() != '?' && seen.insert(icon).second) out.push_back(icon);
    }
    // Names are returned as the table spells them, without a check here that art exists for them.
    return out;
}

}  // namespace assetgen
