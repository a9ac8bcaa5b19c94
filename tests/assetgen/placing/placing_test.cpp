// Where the generator puts things: only at the set's places their nature
// names, inside the picture, at a fair size.
#include "Placing.h"
#include "Nature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {
namespace {

constexpr double kW = 1536, kBottom = 1028;

NatureTable natureOf(const std::string& lines) {
    const auto file = std::filesystem::temp_directory_path() / "placing-test-nature.txt";
    std::ofstream(file) << lines;
    NatureTable table(file);
    std::filesystem::remove(file);
    return table;
}

// A room: a wall in strips (one reaching above and beside the picture, as a
// set may describe it), a shelf, a floor line; and the sky of a garden.
SetLayout roomLayout() {
    SetLayout l;
    l.floorY = 760;
    l.horizonY = 200;
    l.supports.push_back({100, 700, 400, Spot::Shelf, 340});
    l.supports.push_back({-50, 1600, 900, Spot::Floor, 430});
    l.areas.push_back({{-40, -60, 700, 124}, Spot::Wall, 340});
    l.areas.push_back({{-40, 64, 700, 64}, Spot::Wall, 340});
    l.areas.push_back({{900, 0, 700, 300}, Spot::Sky, 60});
    return l;
}

TEST(Placing, ThingsGoOnlyWhereTheirNatureSaysAndStayInThePicture) {
    const NatureTable nature = natureOf(
        "30 shelf,table : teapot\n"
        "90 floor : chair\n"
        "30 wall : calendar\n"
        "90 sky : kite\n");
    const SetLayout layout = roomLayout();
    const Places places(layout, Setting::Indoor, kW, kBottom);
    Random rng(5);
    struct Case {
        const char* icon;
        Spot allowed;
    };
    for (const Case& c : {Case{"teapot", Spot::Shelf}, Case{"chair", Spot::Floor}, Case{"calendar", Spot::Wall},
                          Case{"kite", Spot::Sky}}) {
        const Nature n = nature.of(c.icon, Setting::Indoor);
        int put = 0;
        for (const Place& p : places.all())
            for (int k = 0; k < 200; ++k) {
                Put out;
                const bool ok = places.put(
                    rng, p, n, {46, 400, 1.6}, [](double longSide, double& w, double& h) { w = h = longSide; }, out);
                if (!ok) continue;
                ++put;
                EXPECT_EQ(p.kind, c.allowed) << c.icon << " put on a place its nature does not name";
                EXPECT_GE(out.longSide, 46) << c.icon;
                EXPECT_GE(out.cx - out.longSide / 2, -1) << c.icon << " outside the picture";
                EXPECT_LE(out.cx + out.longSide / 2, kW + 1) << c.icon << " outside the picture";
                if (p.kind == Spot::Wall || p.kind == Spot::Sky) {
                    EXPECT_GE(out.cy - out.longSide / 2, -1) << c.icon << " above the picture";
                }
            }
        EXPECT_GT(put, 0) << c.icon << " found no place at all";
    }
}

TEST(Placing, AWallInStripsCarriesThingsTallerThanOneStrip) {
    const NatureTable nature = natureOf("30 wall : calendar\n");
    const SetLayout layout = roomLayout();
    const Places places(layout, Setting::Indoor, kW, kBottom);
    Random rng(9);
    const Nature n = nature.of("calendar", Setting::Indoor);
    bool tall = false;
    for (const Place& p : places.all())
        for (int k = 0; k < 400 && !tall; ++k) {
            Put out;
            // 102 px high: more than one 64 px strip.
            tall = places.put(
                       rng, p, n, {46, 400, 1.6}, [](double s, double& w, double& h) { w = h = s; }, out) &&
                   out.longSide > 64;
        }
    EXPECT_TRUE(tall);
}

// A lake seen in stretches: a pier between them, a house on the near part of
// one and a tree over the far part beside the house. What floats stays wholly over the stretches of water (only what rises
// past the far edge of the water may stand out of it).
TEST(Placing, FloatingThingsStayOverTheWaterThatIsSeen) {
    const NatureTable nature = natureOf("80 water : swan\n");
    SetLayout l;
    l.horizonY = 400;
    l.floorY = 900;
    l.areas.push_back({{0, 432, 640, 320}, Spot::Water, 80});     // left of the pier
    l.areas.push_back({{768, 432, 384, 160}, Spot::Water, 80});   // right, far part: a house stands below it
    l.areas.push_back({{1152, 592, 384, 160}, Spot::Water, 80});  // right, near part beside the house, under a tree
    const Places places(l, Setting::Outdoor, kW, kBottom);
    const Nature swan = nature.of("swan", Setting::Outdoor);
    auto inWater = [&](double x, double y) {
        for (const Area& a : l.areas)
            if (x >= a.box.x - 8 && x <= a.box.x + a.box.w + 8 && y >= a.box.y - 8 && y <= a.box.y + a.box.h + 8)
                return true;
        return false;
    };
    Random rng(3);
    int put = 0;
    for (const Place& p : places.all())
        for (int k = 0; k < 300; ++k) {
            Put out;
            double w = 0, h = 0;
            if (!places.put(
                    rng, p, swan, {46, 400, 1.6},
                    [&](double side, double& ew, double& eh) { ew = w = side, eh = h = side * 0.8; }, out))
                continue;
            ++put;
            const double top = std::max(432.0, out.cy - h / 2);
            for (double fx : {0.0, 0.5, 1.0})
                for (double fy : {0.0, 0.5, 1.0}) {
                    const double x = out.cx - w / 2 + w * fx, y = top + (out.footY - top) * fy;
                    EXPECT_TRUE(inWater(x, y)) << "a swan at " << out.cx << "," << out.footY << " reaches " << x << ","
                                               << y << ", off the water";
                }
        }
    EXPECT_GT(put, 50);
}

// Far things are smaller by just as much as the set is smaller there: a
// thing's drawn size follows the ground's scale at its foot, with no
// softening of the perspective. Big things (an animal, a boat) are drawn at
// the set's own scale; small ones may be lifted for finding, by one factor
// at every depth, and are then never drawn bigger than a bigger thing beside them.
TEST(Placing, DrawnSizesFollowTheScaleOfTheSpotAtEveryDepth) {
    const NatureTable nature = natureOf(
        "150 ground : seal\n"
        "60 ground : dog\n"
        "30 ground : hedgehog\n");
    SetLayout l;
    l.horizonY = 400;
    l.eyeHeight = 2.0;
    l.floorY = 400;
    l.areas.push_back({{0, 420, 1536, 600}, Spot::Ground, 100});
    l.areas.push_back({{0, 0, 1536, 300}, Spot::Sky, 30});
    const Places places(l, Setting::Outdoor, kW, kBottom);
    ASSERT_FALSE(places.all().empty());
    const Place* ground = nullptr;
    for (const Place& p : places.all())
        if (p.kind == Spot::Ground) ground = &p;
    ASSERT_NE(ground, nullptr);
    const SizeRule rule{46, 400, 1.6};
    struct Depth {
        double footY;
    };
    const std::vector<Depth> depths{{620}, {760}, {900}, {1000}};
    for (const char* icon : {"seal", "dog", "hedgehog"}) {
        const Nature n = nature.of(icon, Setting::Outdoor);
        double perMetre = -1;
        for (const Depth& d : depths) {
            const double scale = places.scaleAt(*ground, d.footY);
            const double size = places.sizeAt(n, *ground, d.footY, rule);
            if (size <= rule.minLong) continue;  // held at the floor, not by the scale
            const double ratio = size / scale;
            if (perMetre < 0) perMetre = ratio;
            EXPECT_NEAR(ratio, perMetre, 1e-9) << icon << " at " << d.footY << " is out of proportion with the set";
        }
        EXPECT_GT(perMetre, 0) << icon << " never drawn above the floor";
        if (std::string(icon) == "seal") {
            EXPECT_NEAR(perMetre, 1.5, 1e-9) << "a big thing keeps the set's scale";
        }
    }
    const double y = 760;
    const double seal = places.sizeAt(nature.of("seal", Setting::Outdoor), *ground, y, rule),
                 dog = places.sizeAt(nature.of("dog", Setting::Outdoor), *ground, y, rule),
                 hedgehog = places.sizeAt(nature.of("hedgehog", Setting::Outdoor), *ground, y, rule);
    EXPECT_LT(hedgehog, dog);
    EXPECT_LT(dog, seal);
}

// The generator's own table: things of the water never stand on grass or a
// floor, animals never sit on roofs, and the sizes keep a farm's animals,
// its fruit and its bicycles in their true order.
TEST(Placing, TheNatureTableKeepsThingsWhereAndAsBigAsTheyAre) {
    const NatureTable nature(ASSETGEN_NATURE);
    struct Never {
        const char* icon;
        Spot spot;
    };
    for (const Never& c :
         {Never{"water-wave", Spot::Ground}, Never{"water-wave", Spot::Floor}, Never{"ring-buoy", Spot::Ground},
          Never{"ring-buoy", Spot::Branch}, Never{"swan", Spot::Roof}, Never{"cat", Spot::Roof},
          Never{"rabbit", Spot::Roof}, Never{"pig", Spot::Roof}})
        for (Setting s : {Setting::Indoor, Setting::Outdoor}) EXPECT_FALSE(nature.of(c.icon, s).can(c.spot)) << c.icon;
    const auto size = [&](const char* icon) { return nature.of(icon, Setting::Outdoor).sizeCm; };
    for (const auto& [small, big] : std::vector<std::pair<const char*, const char*>>{
             {"watermelon", "rabbit"}, {"strawberry", "hedgehog"}, {"bicycle", "pig"}, {"ewe", "cow"}})
        EXPECT_LT(size(small), size(big)) << small << " drawn bigger than " << big;
}

}  // namespace
}  // namespace assetgen
