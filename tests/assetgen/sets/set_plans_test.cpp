// Paints the set of every theme with the generator's own painting code and
// checks what the objects are placed by: each place has a plan and a layout
// of its own, things to stand on from the top of the picture to the bottom,
// fronts that paint again the same way, a light and a scale that grows
// towards the viewer.
#include "Backdrop.h"
#include "Surface.h"
#include "Themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace assetgen;

constexpr int kLevels = 30;
constexpr double W = 1536, H = 1152, kBar = 124;
constexpr int kShrink = 4;  // painted at a quarter of the size: the layout does not depend on it

struct PaintedSet {
    SetLayout layout;
    Surface picture;
};

PaintedSet paint(int level, std::uint64_t seed = 7) {
    PaintedSet out{SetLayout{}, Surface(static_cast<int>(W) / kShrink, static_cast<int>(H) / kShrink)};
    Painter cr(out.picture);
    cairo_scale(cr, 1.0 / kShrink, 1.0 / kShrink);
    Random rng(seed, "level/" + std::to_string(level));
    out.layout = paintBackdrop(cr, themeForLevel(level), rng, W, H, level);
    return out;
}

std::vector<unsigned char> bytes(const Surface& s) {
    cairo_surface_flush(s.get());
    const unsigned char* d = cairo_image_surface_get_data(s.get());
    return {d, d + cairo_image_surface_get_stride(s.get()) * s.height()};
}

// Where the supports are, coarsely: two plans that differ only in name would give the same.
std::string shapeOf(const SetLayout& l) {
    std::ostringstream o;
    for (const Support& s : l.supports)
        o << static_cast<int>(s.kind) << ':' << std::lround(s.x0 / 40) << ',' << std::lround(s.x1 / 40) << ','
          << std::lround(s.y / 40) << ' ';
    return o.str();
}

TEST(SetPlans, EveryPlaceHasAPlanAndALayoutOfItsOwn) {
    std::map<std::string, int> planOf, shapeOfLevel;
    for (int level = 1; level <= kLevels; ++level) {
        const PaintedSet set = paint(level);
        SCOPED_TRACE(themeForLevel(level).location);
        EXPECT_FALSE(set.layout.plan.empty());
        const auto [p, newPlan] = planOf.emplace(set.layout.plan, level);
        EXPECT_TRUE(newPlan) << "shares its plan with level " << p->second;
        const auto [s, newShape] = shapeOfLevel.emplace(shapeOf(set.layout), level);
        EXPECT_TRUE(newShape) << "shares its layout with level " << s->second;
    }
}

TEST(SetPlans, ThingsCanStandInEveryThirdOfThePicture) {
    const double third = (H - kBar) / 3;
    for (int level = 1; level <= kLevels; ++level) {
        const SetLayout l = paint(level).layout;
        SCOPED_TRACE(themeForLevel(level).location);
        // Lines to stand on, and areas (walls, sky, water) to hang, fly or float in.
        int lines[3] = {0, 0, 0}, areas[3] = {0, 0, 0};
        // Everything lies inside the picture (things placed by them must be).
        for (const Support& s : l.supports) {
            EXPECT_LT(s.x0, s.x1);
            EXPECT_GE(s.x0, 0);
            EXPECT_LE(s.x1, W);
            EXPECT_GE(s.y, 0);
            EXPECT_LE(s.y, H);
            EXPECT_GT(s.pxPerMetre, 0);
            if (s.y >= 0 && s.y < H - kBar) ++lines[static_cast<int>(s.y / third)];
        }
        for (const Area& a : l.areas) {
            EXPECT_FALSE(a.box.empty());
            EXPECT_TRUE(a.box.x >= 0 && a.box.y >= 0 && a.box.x + a.box.w <= W && a.box.y + a.box.h <= H)
                << "area " << a.box.x << "," << a.box.y << " " << a.box.w << "x" << a.box.h;
            EXPECT_GT(a.pxPerMetre, 0);
            // A wall to hang things on is bare wall, not a window or a picture.
            if (a.kind == Spot::Wall) {
                for (const IntRect& c : l.calm) {
                    const bool apart = a.box.x >= c.x + c.w || c.x >= a.box.x + a.box.w || a.box.y >= c.y + c.h ||
                                       c.y >= a.box.y + a.box.h;
                    EXPECT_TRUE(apart) << "a wall area runs over a window or picture at " << c.x << "," << c.y;
                }
            }
            for (int k = 0; k < 3; ++k) areas[k] += a.box.y < third * (k + 1) && a.box.y + a.box.h > third * k;
        }
        // Nothing stands on open water: no ground line runs across a pond, a lake or the sea.
        for (const Support& s : l.supports) {
            if (s.kind != Spot::Ground) continue;
            for (const Area& w : l.areas) {
                const bool crosses = w.kind == Spot::Water && s.y > w.box.y && s.y < w.box.y + w.box.h &&
                                     s.x0 < w.box.x + w.box.w && s.x1 > w.box.x;
                EXPECT_FALSE(crosses) << "ground at " << s.y << " runs over water";
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(lines[k], 1) << "third " << k;
            EXPECT_GE(lines[k] + areas[k], 2) << "third " << k;
        }
    }
}

bool overlaps(const IntRect& a, double x0, double y0, double x1, double y1) {
    return x0 < a.x + a.w && x1 > a.x && y0 < a.y + a.h && y1 > a.y;
}

// Nothing stands on the ground hidden behind a house, a stall, a barn, a
// haystack or a trunk (it would stand glued to the wall), nor at its very
// foot (its shadow would fall on the wall), nothing floats behind a boat, and what walks
// the coarse view's boards never rides a boat.
TEST(SetPlans, NothingStandsBehindBuildingsOrRidesBoats) {
    constexpr double kStep = 10;  // what stands at a wall stands a step in front of its foot
    int buildings = 0, hulls = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const SetLayout l = paint(level).layout;
        SCOPED_TRACE(themeForLevel(level).location);
        buildings += static_cast<int>(l.buildings.size());
        hulls += static_cast<int>(l.hulls.size());
        for (const IntRect& b : l.buildings) {
            const double inside0 = b.y + 1, inside1 = b.y + b.h + kStep;
            for (const Support& s : l.supports) {
                if (s.kind != Spot::Ground && s.kind != Spot::Floor) continue;
                EXPECT_FALSE(overlaps(b, s.x0, s.y, s.x1, s.y + 1) && s.y > inside0 && s.y < inside1)
                    << "ground at " << s.y << " runs behind the building at " << b.x << "," << b.y;
            }
            for (const Area& a : l.areas) {
                if (a.kind != Spot::Ground && a.kind != Spot::Floor) continue;
                const double y0 = std::max<double>(a.box.y, inside0), y1 = std::min<double>(a.box.y + a.box.h, inside1);
                EXPECT_FALSE(y0 < y1 && overlaps(b, a.box.x, y0, a.box.x + a.box.w, y1))
                    << "ground area at " << a.box.x << "," << a.box.y << " lies behind a building";
            }
        }
        for (const IntRect& h : l.hulls) {
            for (const Area& a : l.areas)
                EXPECT_FALSE(a.kind == Spot::Water &&
                             overlaps(h, a.box.x, a.box.y, a.box.x + a.box.w, a.box.y + a.box.h))
                    << "water area at " << a.box.x << "," << a.box.y << " runs behind a boat";
            for (const Shelf& sh : l.shelves)
                EXPECT_FALSE(overlaps(h, sh.x0, sh.y, sh.x1, sh.y + 1)) << "a coarse board on a boat at " << sh.y;
        }
    }
    // The places have houses, stalls and barns, and boats on their water.
    EXPECT_GT(buildings, 0);
    EXPECT_GT(hulls, 0);
}

// The colour of the painted set at a point of the 1024 units.
void colourAt(const Surface& picture, double x, double y, int& r, int& g, int& b) {
    cairo_surface_flush(picture.get());
    const int px = std::clamp(static_cast<int>(x / kShrink), 0, picture.width() - 1),
              py = std::clamp(static_cast<int>(y / kShrink), 0, picture.height() - 1);
    const unsigned char* row =
        cairo_image_surface_get_data(picture.get()) + py * cairo_image_surface_get_stride(picture.get());
    std::uint32_t v;
    std::memcpy(&v, row + 4 * px, 4);
    r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
}

// What floats floats on water that is seen: every water area of a set shows
// water (a blue that is no green of a tree or shore, no wood, roof or stone),
// not the house on the shore, the pines in front or the pier across it. Every
// set with water keeps some to float on.
TEST(SetPlans, WaterAreasLieOnWaterThatIsSeen) {
    int sets = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const PaintedSet set = paint(level);
        SCOPED_TRACE(themeForLevel(level).location);
        bool water = false;
        for (const Area& a : set.layout.areas) {
            if (a.kind != Spot::Water) continue;
            water = true;
            int samples = 0, blue = 0;
            for (double y = a.box.y + 2; y < a.box.y + a.box.h; y += 4)
                for (double x = a.box.x + 2; x < a.box.x + a.box.w; x += 4) {
                    int r, g, b;
                    colourAt(set.picture, x, y, r, g, b);
                    ++samples;
                    blue += b > r + 12 && b + 8 >= g;
                }
            EXPECT_GE(blue, 0.95 * samples) << "water area " << a.box.x << "," << a.box.y << " " << a.box.w << "x"
                                            << a.box.h << " shows water at " << blue << " of " << samples << " points";
        }
        sets += water;
    }
    EXPECT_GE(sets, 4) << "sea, harbour, lake and ponds";
}

TEST(SetPlans, LightAndScaleAreSet) {
    for (int level = 1; level <= kLevels; ++level) {
        const SetLayout l = paint(level).layout;
        SCOPED_TRACE(themeForLevel(level).location);
        EXPECT_NEAR(std::hypot(l.light.dx, l.light.dy), 1.0, 1e-9);
        EXPECT_GT(l.light.strength, 0);
        EXPECT_GT(l.floorY, H * 0.2);  // above the floor or ground there is room for what flies
        EXPECT_LT(l.horizonY, l.floorY + 1);
        // Further back is smaller: a thing on the ground near the bottom edge is
        // drawn bigger than the same thing standing just below the horizon.
        EXPECT_GT(l.groundScale(H - kBar), 1.1 * l.groundScale(l.floorY + 20));
        std::vector<const Support*> ground;
        for (const Support& s : l.supports)
            if (s.kind == Spot::Floor || s.kind == Spot::Ground) ground.push_back(&s);
        EXPECT_GE(ground.size(), 2u);
        for (const Support* a : ground) {
            for (const Support* b : ground) {
                if (a->y > b->y + 50) {
                    EXPECT_GT(a->pxPerMetre, b->pxPerMetre) << a->y << " against " << b->y;
                }
            }
        }
    }
}

TEST(SetPlans, FrontsLieInThePictureAndPaintAgainTheSameWay) {
    int withFronts = 0;
    for (int level = 1; level <= kLevels; ++level) {
        const PaintedSet a = paint(level), b = paint(level);
        SCOPED_TRACE(themeForLevel(level).location);
        EXPECT_EQ(bytes(a.picture), bytes(b.picture));
        ASSERT_EQ(a.layout.fronts.size(), a.layout.frontPainters.size());
        for (const Front& f : a.layout.fronts) {
            EXPECT_FALSE(f.box.empty());
            EXPECT_GE(f.box.x + f.box.w, 0);
            EXPECT_LE(f.box.x, W);
            EXPECT_LE(f.box.y + f.box.h, H);
        }
        withFronts += !a.layout.fronts.empty();
        // Painting the fronts needs no randomness: twice over the same picture gives the same bytes.
        Surface one = a.picture.clone(), two = a.picture.clone();
        for (Surface* s : {&one, &two}) {
            Painter cr(*s);
            cairo_scale(cr, 1.0 / kShrink, 1.0 / kShrink);
            paintFronts(cr, themeForLevel(level), a.layout);
        }
        EXPECT_EQ(bytes(one), bytes(two));
        if (!a.layout.fronts.empty()) {
            EXPECT_NE(bytes(one), bytes(a.picture));
        }
    }
    EXPECT_EQ(withFronts, kLevels) << "every place has pieces that stand in front of things";
}

}  // namespace
