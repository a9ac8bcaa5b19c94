#include "Level.h"

#include "Backdrop.h"
#include "Csv.h"
#include "Decor.h"
#include "Languages.h"
#include "Nature.h"
#include "Paint.h"
#include "Silhouette.h"
#include "SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace assetgen {

std::string levelName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, n < 10 ? "L0%d" : "L%d", n);
    return buf;
}

std::string itemId(int level, int item) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s_%s%d", levelName(level).c_str(), item < 10 ? "0" : "", item);
    return buf;
}

namespace {

constexpr int W = kMapWidth, H = kMapHeight;
constexpr int kMinSide = kTapSize;
// Two silhouettes of one level may share at most this much of their joint area in the item cell.
constexpr double kMostAlike = 0.78;

struct Placed {
    std::string icon;
    double cx, cy;  // centre, 1024 units
    double dw, dh;  // drawn size of the icon before rotation
    double angle;   // radians
};

// Frame of a hidden object: integer box at the 1024 profile.
struct Hidden {
    Placed art;
    IntRect box;
    Surface alpha2x;  // the object's own shape at 2x, in its box (for visibility)
    Sits sits = Sits::Rest;
    bool onLine = false;  // stands on (or hangs from) the line at lineY
    double lineY = 0;
};

void drawPlaced(const EmojiArt& art, cairo_t* cr, const Placed& p) {
    cairo_save(cr);
    cairo_translate(cr, p.cx, p.cy);
    cairo_rotate(cr, p.angle);
    art.draw(cr, p.icon, -p.dw / 2, -p.dh / 2, p.dw, p.dh);
    cairo_restore(cr);
}

Placed sized(const EmojiArt& art, const std::string& icon, double longSide, double angle, double cx, double cy) {
    Box b = art.bounds(icon);
    double s = longSide / std::max(b.w, b.h);
    return {icon, cx, cy, b.w * s, b.h * s, angle};
}

void rotatedExtent(const Placed& p, double& w, double& h) {
    double c = std::abs(std::cos(p.angle)), s = std::abs(std::sin(p.angle));
    w = p.dw * c + p.dh * s;
    h = p.dw * s + p.dh * c;
}

double overlapArea(const IntRect& a, const IntRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return (x1 > x0 && y1 > y0) ? static_cast<double>(x1 - x0) * (y1 - y0) : 0.0;
}

// Brightness of the scene's light at a point, matching the vignette of the finish.
double lightAt(const Theme& t, double x, double y) {
    double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
    double d2 = (dx * dx + dy * dy) / 2.0;
    double strength = t.time == Time::Night ? 0.32 : 0.2;
    return 1.0 - strength * d2;
}

// Sum over the box of a's alpha times b's alpha (b placed at an offset into a).
double sharedAlpha(const Surface& a, const Surface& b, int bx, int by) {
    cairo_surface_flush(a.get());
    cairo_surface_flush(b.get());
    const unsigned char* da = cairo_image_surface_get_data(a.get());
    const unsigned char* db = cairo_image_surface_get_data(b.get());
    int sa = cairo_image_surface_get_stride(a.get()), sb = cairo_image_surface_get_stride(b.get());
    double sum = 0;
    for (int y = std::max(0, by); y < std::min(a.height(), by + b.height()); ++y)
        for (int x = std::max(0, bx); x < std::min(a.width(), bx + b.width()); ++x) {
            unsigned aa = *reinterpret_cast<const std::uint32_t*>(da + y * sa + x * 4) >> 24;
            unsigned ab = *reinterpret_cast<const std::uint32_t*>(db + (y - by) * sb + (x - bx) * 4) >> 24;
            sum += (aa / 255.0) * (ab / 255.0);
        }
    return sum;
}

// Silhouettes read as solid shapes: see-through parts (glass, smoke) become firm.
void firmAlpha(Surface& s) {
    cairo_surface_flush(s.get());
    unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            auto* p = reinterpret_cast<std::uint32_t*>(d + y * stride + x * 4);
            const unsigned a = *p >> 24;
            if (!a || a == 255) continue;
            // Faint glows and smoke would leave a grey smear: they go.
            if (a < 96) {
                *p = 0;
                continue;
            }
            const unsigned na = std::min(255u, a * 2);
            const double k = static_cast<double>(na) / a;
            auto c = [&](unsigned v) { return std::min(na, static_cast<unsigned>(v * k + 0.5)); };
            *p = (na << 24) | (c((*p >> 16) & 255) << 16) | (c((*p >> 8) & 255) << 8) | c(*p & 255);
        }
    cairo_surface_mark_dirty(s.get());
}

Surface renderShape(const EmojiArt& art, const Placed& p, const IntRect& box, int scale) {
    Surface s(box.w * scale, box.h * scale);
    Painter cr(s);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -box.x, -box.y);
    drawPlaced(art, cr, p);
    return s;
}

// The in-scene picture: tinted, lit, with a soft contact shadow.
Surface renderInScene(const EmojiArt& art, const Theme& t, const Placed& p, const IntRect& box, int scale) {
    Surface shape = renderShape(art, p, box, scale);
    tint(shape, t.light, 0.12, lightAt(t, p.cx, p.cy));
    Surface shadow = shape.clone();
    flatten(shadow, {0.12, 0.07, 0.04}, 0.42);
    blur(shadow, std::max(1, scale * 2));
    Surface out(box.w * scale, box.h * scale);
    Painter cr(out);
    cairo_set_source_surface(cr, shadow.get(), 2.0 * scale, 3.0 * scale);
    cairo_paint(cr);
    cairo_set_source_surface(cr, shape.get(), 0, 0);
    cairo_paint(cr);
    return out;
}

struct AnimKind {
    const char* icon;
    enum Motion { Flutter, Bob, Sway, Twinkle, Spin } motion;
    enum Place { Air, Perch, Water } place = Perch;
};

std::vector<AnimKind> animationPool(const Theme& t) {
    using A = AnimKind;
    if (t.setting == Setting::Indoor) {
        if (t.time == Time::Night)
            return {{"candle", A::Sway, A::Perch}, {"sparkles", A::Twinkle, A::Air}, {"cat", A::Bob, A::Perch}};
        return {{"candle", A::Sway, A::Perch},
                {"sparkles", A::Twinkle, A::Air},
                {"butterfly", A::Flutter, A::Air},
                {"hourglass-not-done", A::Sway, A::Perch},
                {"cat", A::Bob, A::Perch}};
    }
    if (t.time == Time::Night)
        return {{"sparkles", A::Twinkle, A::Air},
                {"owl", A::Bob, A::Perch},
                {"bat", A::Flutter, A::Air},
                {"glowing-star", A::Twinkle, A::Air}};
    if (t.ground == Ground::Water || t.ground == Ground::Sand)
        return {{"dove", A::Flutter, A::Air},
                {"sailboat", A::Bob, A::Water},
                {"crab", A::Sway, A::Perch},
                {"tropical-fish", A::Bob, A::Water}};
    if (t.ground == Ground::Snow)
        return {{"snowflake", A::Spin, A::Air}, {"bird", A::Flutter, A::Air}, {"sparkles", A::Twinkle, A::Air}};
    return {{"butterfly", A::Flutter, A::Air},
            {"honeybee", A::Bob, A::Air},
            {"bird", A::Flutter, A::Air},
            {"lady-beetle", A::Sway, A::Perch},
            {"sunflower", A::Sway, A::Perch}};
}

std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&') o += "&amp;";
        else if (c == '<') o += "&lt;";
        else if (c == '>') o += "&gt;";
        else if (c == '"') o += "&quot;";
        else o += c;
    }
    return o;
}

struct MapObject {
    int id;
    IntRect box;  // top-down, 1024 units
    std::vector<std::pair<std::string, std::string>> props;
    std::string name;
};

std::string tmxDocument(const std::vector<MapObject>& bg, const std::vector<MapObject>& anims,
                        const std::vector<MapObject>& objs, int nextId) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.2\" tiledversion=\"1.2.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << W / 32 << "\" height=\"" << H / 32
      << "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"" << nextId << "\">\n";
    int layer = 1;
    auto group = [&](const char* name, const std::vector<MapObject>& list) {
        if (list.empty()) return;
        x << " <objectgroup id=\"" << layer++ << "\" name=\"" << name << "\">\n";
        for (const MapObject& o : list) {
            x << "  <object id=\"" << o.id << "\" name=\"" << xmlEscape(o.name) << "\" x=\"" << o.box.x << "\" y=\""
              << o.box.y << "\" width=\"" << o.box.w << "\" height=\"" << o.box.h << "\">\n   <properties>\n";
            for (auto& [k, v] : o.props)
                x << "    <property name=\"" << xmlEscape(k) << "\" value=\"" << xmlEscape(v) << "\"/>\n";
            x << "   </properties>\n  </object>\n";
        }
        x << " </objectgroup>\n";
    };
    group("BGObject", bg);
    group("Animation", anims);
    group("Objects", objs);
    x << "</map>\n";
    return x.str();
}

// ---- The stages of a level, in the order buildLevel runs them. Each draws
// from the level's one random sequence, so their order is part of the output.

constexpr int S = 2;  // the set is painted at 2x

// Which objects hide in the level and which clutter its scene.
struct ObjectChoice {
    std::vector<std::string> hiddenIcons;
    std::vector<std::string> decor, themedRest, otherRest;
    std::size_t themedCount = 0;  // hidden objects taken from the theme
};

ObjectChoice chooseObjects(const Context& ctx, const Theme& theme, Random& rng, const std::vector<AnimKind>& animPool) {
    const EmojiArt& art = ctx.art;
    ObjectChoice c;
    std::set<std::string> reserved;
    for (auto& a : animPool) reserved.insert(a.icon);
    std::vector<std::string> themed, others;
    for (const ObjectDef& d : ctx.catalogue) {
        if (reserved.count(d.icon)) continue;
        bool fits = std::any_of(d.tags.begin(), d.tags.end(), [&](const std::string& tag) {
            return std::find(theme.tags.begin(), theme.tags.end(), tag) != theme.tags.end();
        });
        (fits ? themed : others).push_back(d.icon);
    }
    rng.shuffle(themed);
    rng.shuffle(others);
    // Strays from elsewhere: first those of the same kind of place, fliers
    // first outdoors (the sky wants some).
    const NatureTable nature(ctx.dataDir / "nature.txt");
    const bool indoor = theme.setting == Setting::Indoor;
    auto strayRank = [&](const std::string& icon) {
        const ObjectDef* def = nullptr;
        for (const ObjectDef& d : ctx.catalogue)
            if (d.icon == icon) def = &d;
        static const std::set<std::string> outdoorTags{"garden", "park",   "farm",    "beach",   "sea",  "forest",
                                                       "travel", "winter", "market",  "harbour", "lake", "orchard",
                                                       "picnic", "fair",   "station", "sports"};
        // No snowflakes on the beach, no moon by day.
        for (const char* season : {"winter", "night"})
            if (std::find(def->tags.begin(), def->tags.end(), season) != def->tags.end() &&
                std::find(theme.tags.begin(), theme.tags.end(), season) == theme.tags.end())
                return 9;
        bool sameKind = false;
        for (const std::string& t : def->tags) sameKind = sameKind || (outdoorTags.count(t) > 0) != indoor;
        const bool flier = nature.of(icon).sits == Sits::Air;
        return (sameKind ? 0 : 2) + (!indoor && flier ? 0 : 1);
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const std::string& x, const std::string& y) { return strayRank(x) < strayRank(y); });
    std::vector<std::string>& hiddenIcons = c.hiddenIcons;
    std::vector<std::string>& themedRest = c.themedRest;
    std::vector<std::string>& otherRest = c.otherRest;
    // As many objects as the theme has, keeping a few of them back as clutter;
    // the rest of the list from elsewhere only when the theme runs short. An
    // object whose silhouette is too like one already taken is left for clutter.
    const std::size_t keepBack = std::min<std::size_t>(6, themed.size() / 4);
    std::vector<std::vector<float>> shapes;
    auto distinct = [&](const std::string& icon) {
        std::vector<float> shape = cellShape(art, icon);
        for (const auto& other : shapes)
            if (shapeOverlap(shape, other) > kMostAlike) return false;
        shapes.push_back(std::move(shape));
        return true;
    };
    for (std::size_t i = 0; i < themed.size(); ++i) {
        const bool take = i + keepBack < themed.size() && hiddenIcons.size() < kObjectsPerLevel && distinct(themed[i]);
        (take ? hiddenIcons : themedRest).push_back(themed[i]);
    }
    c.themedCount = hiddenIcons.size();
    std::size_t k = 0;
    for (; hiddenIcons.size() < kObjectsPerLevel && k < others.size(); ++k)
        if (distinct(others[k])) hiddenIcons.push_back(others[k]);
        else otherRest.push_back(others[k]);
    for (std::size_t i = 0; i < 12 && k < others.size(); ++i) otherRest.push_back(others[k++]);
    rng.shuffle(hiddenIcons);
    // Clutter: mostly the theme's own scenery, then its other objects, a few strays.
    const std::set<std::string> hiddenSet(hiddenIcons.begin(), hiddenIcons.end());
    std::vector<std::string>& decor = c.decor;
    for (const std::string& icon : decorFor(theme))
        if (art.has(icon) && !hiddenSet.count(icon) && !reserved.count(icon)) decor.push_back(icon);
    if (decor.empty()) decor = themedRest;
    if (themedRest.empty()) themedRest = decor;
    return c;
}

// One clutter icon: mostly the theme's scenery, then its other objects, a few strays.
const std::string& pickClutter(Random& rng, const ObjectChoice& c) {
    double u = rng.uniform();
    if (u < 0.62) return rng.pick(c.decor);
    if (u < 0.94) return rng.pick(c.themedRest);
    return c.otherRest.empty() ? rng.pick(c.decor) : rng.pick(c.otherRest);
}

// The window "alone" looks in: four tap sizes square, centred on the object.
IntRect neighbourhood(const IntRect& box) {
    const int side = 4 * kTapSize;
    return {box.x + box.w / 2 - side / 2, box.y + box.h / 2 - side / 2, side, side};
}

// Clutter of the given nature, or empty when the level has none of it.
std::string clutterOf(Random& rng, const ObjectChoice& c, const NatureTable& nature, Sits sits) {
    for (int k = 0; k < 16; ++k) {
        const std::string& icon = pickClutter(rng, c);
        if (nature.of(icon).sits == sits) return icon;
    }
    return {};
}

// Clutter on every shelf, in heaps on the floor, on the walls or in the sky,
// and beside every hidden object that would otherwise stand alone; on a layer
// of its own so it can be tinted and given a shadow in one go, then laid onto
// the scene. Returns the boxes of the pieces.
std::vector<IntRect> paintClutter(const EmojiArt& art, const Theme& theme, const NatureTable& nature, Random& rng,
                                  const ObjectChoice& choice, const SetLayout& layout,
                                  const std::vector<Hidden>& hidden, Surface& scene) {
    // Things that sit on boards: fliers and floaters are kept for the air and the water.
    auto restingClutter = [&]() -> std::string {
        std::string icon = clutterOf(rng, choice, nature, Sits::Rest);
        return icon.empty() ? pickClutter(rng, choice) : icon;
    };
    const bool indoor = theme.setting == Setting::Indoor;
    std::set<std::string> hiddenSet;
    for (const Hidden& h : hidden) hiddenSet.insert(h.art.icon);
    // What fills walls and sky when the theme brings nothing of the kind.
    auto openClutter = [&]() -> std::string {
        std::string icon = clutterOf(rng, choice, nature, indoor ? Sits::Hang : Sits::Air);
        if (!icon.empty()) return icon;
        for (const char* f : indoor ? std::vector<const char*>{"framed-picture", "spiral-calendar", "mantelpiece-clock"}
                                    : std::vector<const char*>{"cloud", "bird", "cloud"})
            if (art.has(f) && !hiddenSet.count(f) && rng.chance(0.6)) return f;
        return art.has(indoor ? "framed-picture" : "cloud") && !hiddenSet.count(indoor ? "framed-picture" : "cloud")
                   ? std::string(indoor ? "framed-picture" : "cloud")
                   : std::string();
    };
    auto box = [](const Placed& p) {
        double rw, rh;
        rotatedExtent(p, rw, rh);
        return IntRect{static_cast<int>(p.cx - rw / 2), static_cast<int>(p.cy - rh / 2), static_cast<int>(rw),
                       static_cast<int>(rh)};
    };
    auto onSea = [&](double y) { return y > layout.seaY0 - 10 && y < layout.seaY1 + 10; };
    std::vector<IntRect> clutterBoxes;
    Surface props(W * S, H * S);
    {
        Painter cr(props);
        cairo_scale(cr, S, S);
        auto put = [&](const Placed& p) {
            drawPlaced(art, cr, p);
            clutterBoxes.push_back(box(p));
        };
        for (const Shelf& sh : layout.shelves) {
            bool floorShelf = sh.y > layout.floorY + 40;
            double x = sh.x0 + rng.range(0, 20);
            while (x < sh.x1 - 30) {
                const std::string icon = restingClutter();
                double size = (floorShelf ? rng.range(56, 84) : rng.range(44, 72)) * nature.of(icon).size;
                Placed p = sized(art, icon, size, rng.range(-0.12, 0.12), 0, 0);
                double rw, rh;
                rotatedExtent(p, rw, rh);
                if (x + rw > sh.x1) break;
                p.cx = x + rw / 2;
                p.cy = sh.y - rh / 2 + rng.range(0, 4);
                put(p);
                x += rw * (floorShelf ? rng.range(0.9, 1.6) : rng.range(0.6, 1.05));
            }
        }
        // Heaps on the floor or the ground: things lying against each other.
        int heaps = rng.between(4, 6);
        for (int h = 0; h < heaps; ++h) {
            double hx = rng.range(120, W - 120), hy = rng.range(layout.floorY + 60, H - kBarReserve);
            if (onSea(hy)) continue;
            int n = rng.between(5, 9);
            for (int i = 0; i < n; ++i) {
                const std::string icon = restingClutter();
                Placed p = sized(art, icon, rng.range(48, 76) * nature.of(icon).size, rng.range(-0.35, 0.35), 0, 0);
                double rw, rh;
                rotatedExtent(p, rw, rh);
                p.cx = hx + rng.normal(0, 60);
                p.cy = hy + rng.normal(0, 20) - rh / 2;
                if (!onSea(p.cy + rh / 2)) put(p);
            }
        }
        // Loose things standing about.
        int loose = rng.between(18, 28);
        for (int i = 0; i < loose; ++i) {
            const std::string icon = restingClutter();
            Placed p = sized(art, icon, rng.range(40, 68) * nature.of(icon).size, rng.range(-0.2, 0.2), 0, 0);
            double rw, rh;
            rotatedExtent(p, rw, rh);
            const double foot = rng.range(layout.floorY + 20, H - 40);
            p.cx = rng.range(40, W - 40);
            p.cy = foot - rh / 2;
            if (!onSea(foot)) put(p);
        }
        // The walls or the sky: hung pictures and clocks, clouds and birds.
        int open = rng.between(6, 10);
        for (int i = 0; i < open; ++i) {
            const std::string icon = openClutter();
            if (icon.empty()) break;
            Placed p = sized(art, icon, rng.range(50, 80) * nature.of(icon).size, rng.range(-0.1, 0.1),
                             rng.range(60, W - 60), rng.range(70, layout.floorY - 90));
            const IntRect b = box(p);
            bool calm = false;
            for (const IntRect& c : layout.calm)
                if (overlapArea(b, c) > 0) calm = true;
            if (!calm) put(p);
        }
        // Company for every hidden object that has none in its neighbourhood.
        for (const Hidden& h : hidden) {
            const IntRect win = neighbourhood(h.box);
            auto company = [&] {
                int n = 0;
                for (const IntRect& c : clutterBoxes) n += overlapArea(win, c) > 0;
                for (const Hidden& o : hidden) n += (&o != &h && overlapArea(win, o.box) > 0);
                return n;
            };
            for (int k = 0; k < 4 && company() < 2; ++k) {
                const bool standing = h.onLine && h.sits != Sits::Hang;
                std::string icon = standing ? restingClutter() : clutterOf(rng, choice, nature, h.sits);
                if (icon.empty() && h.sits == Sits::Water)
                    for (const char* f : {"water-wave", "lotus", "spiral-shell"})
                        if (icon.empty() && art.has(f) && !hiddenSet.count(f)) icon = f;
                if (icon.empty()) icon = openClutter();
                if (icon.empty()) break;
                const double size = rng.range(44, 64) * nature.of(icon).size;
                Placed p = sized(art, icon, size, rng.range(-0.12, 0.12), 0, 0);
                double rw, rh;
                rotatedExtent(p, rw, rh);
                const double side = (k % 2 ? -1 : 1) * (h.box.w / 2.0 + rw / 2.0 - 4);
                p.cx = h.art.cx + side;
                p.cy = standing ? h.lineY - rh / 2 + 2 : h.art.cy + rng.range(-40, 40);
                if (p.cx - rw / 2 < 0 || p.cx + rw / 2 > W) continue;
                put(p);
            }
        }
    }
    tint(props, theme.light, 0.12, 0.97);
    {
        Painter cr(scene);
        paintShadow(cr, props, {0.1, 0.06, 0.03}, 0.45, 4 * S, 3 * S, 5 * S);
        cairo_set_source_surface(cr, props.get(), 0, 0);
        cairo_paint(cr);
    }
    return clutterBoxes;
}

// Which third of the playable height (above the bottom bar) a point is in, top first.
int bandOf(double y) {
    const double third = (H - kBarReserve) / 3.0;
    return std::clamp(static_cast<int>(y / third), 0, 2);
}

// A spot for an object of the given nature and drawn extent: centre and the
// line it stands on (resting things) or hangs from (hanging things), if any.
struct Spot {
    double cx = 0, cy = 0;
    bool onLine = false;
    double lineY = 0;
};

bool pickSpot(const Theme& theme, Random& rng, const SetLayout& layout, Sits sits, double rw, double rh, Spot& spot) {
    const bool indoor = theme.setting == Setting::Indoor;
    const bool sea = layout.seaY1 > layout.seaY0 + rh * 0.6;
    auto along = [&](const Shelf& sh) {
        return rng.range(sh.x0 + rw / 2, std::max(sh.x0 + rw / 2 + 1, sh.x1 - rw / 2));
    };
    auto restOn = [&](const Shelf& sh) {
        spot.cx = along(sh);
        // Standing on the board, a little sunk in so that its front edge laps over the foot.
        spot.cy = sh.y - rh / 2 + rng.range(0, rh * 0.12);
        spot.onLine = true;
        spot.lineY = sh.y;
    };
    if (sits == Sits::Water && sea) {
        spot.cx = rng.range(30, W - 30);
        spot.cy = rng.range(layout.seaY0 + rh * 0.2, layout.seaY1 - rh * 0.3);
        return true;
    }
    if (sits == Sits::Air) {
        spot.cx = rng.range(30, W - 30);
        spot.cy = rng.range(40 + rh / 2, layout.floorY - (indoor ? 90 : 30));
        return true;
    }
    if (sits == Sits::Hang) {
        if (indoor) {
            spot.cx = rng.range(30, W - 30);
            spot.cy = rng.range(50 + rh / 2, layout.floorY - 60 - rh / 2);
            return true;
        }
        if (!layout.perches.empty() && rng.chance(0.7)) {
            const Shelf& p = layout.perches[rng.index(layout.perches.size())];
            spot.cx = along(p);
            spot.cy = p.y + rh / 2 - rng.range(0, rh * 0.1);
            spot.onLine = true;
            spot.lineY = p.y;
            return true;
        }
    }
    // Resting things: on a board, in a tree, or on the floor or ground.
    const double u = rng.uniform();
    if (!layout.perches.empty() && u < 0.3) restOn(layout.perches[rng.index(layout.perches.size())]);
    else if (!layout.shelves.empty() && u < 0.8) restOn(layout.shelves[rng.index(layout.shelves.size())]);
    else {
        const double foot = rng.range(layout.floorY + 30, H - kBarReserve - 8);
        if (foot > layout.seaY0 - 10 && foot < layout.seaY1 + 20) return false;  // no standing on the water
        restOn({30, W - 30, foot});
    }
    // Nothing stands on open water; a thing on the shore may reach up over it.
    const double foot = spot.onLine ? spot.lineY : spot.cy;
    return !(foot > layout.seaY0 && foot < layout.seaY1);
}

// The hidden objects, each where its kind belongs, spread evenly over the
// three bands of the scene, their sizes in proportion, turned a little.
std::vector<Hidden> placeHidden(const EmojiArt& art, const Theme& theme, const NatureTable& nature, Random& rng,
                                const ObjectChoice& choice, const SetLayout& layout) {
    const std::vector<std::string>& hiddenIcons = choice.hiddenIcons;
    std::vector<Hidden> hidden;
    int inBand[3] = {0, 0, 0};
    for (std::size_t i = 0; i < hiddenIcons.size() && hidden.size() < kObjectsPerLevel; ++i) {
        const std::string& icon = hiddenIcons[i];
        const Nature n = nature.of(icon);
        // Gather good spots, then take the one in the band with fewest objects so far.
        struct Candidate {
            Placed p;
            IntRect box;
            Spot spot;
        };
        std::vector<Candidate> good;
        for (int attempt = 0; attempt < 800 && good.size() < 32; ++attempt) {
            const double longSide = std::clamp(rng.range(52, 72) * n.size, 44.0, 92.0);
            // Things on a line stand upright or nearly; fliers may turn more.
            const double turn = n.sits == Sits::Air ? 0.6 : 0.18;
            const double angle = rng.chance(0.3) ? 0.0 : rng.range(-turn, turn);
            Placed p = sized(art, icon, longSide, angle, 0, 0);
            double rw, rh;
            rotatedExtent(p, rw, rh);
            Spot spot;
            if (!pickSpot(theme, rng, layout, n.sits, rw, rh, spot)) continue;
            int bw = std::max(kMinSide, static_cast<int>(std::ceil(rw)) + 10);
            int bh = std::max(kMinSide, static_cast<int>(std::ceil(rh)) + 10);
            IntRect box{static_cast<int>(std::lround(spot.cx - bw / 2.0)),
                        static_cast<int>(std::lround(spot.cy - bh / 2.0)), bw, bh};
            if (box.x < 4 || box.y < 4 || box.x + box.w > W - 4 || box.y + box.h > H - kBarReserve) continue;
            bool clash = false;
            for (const Hidden& o : hidden) {
                double a = overlapArea(box, o.box);
                if (a > 0.06 * std::min(box.w * box.h, o.box.w * o.box.h)) {
                    clash = true;
                    break;
                }
            }
            for (const IntRect& c : layout.calm)
                if (overlapArea(box, c) > 0.3 * box.w * box.h) clash = true;
            if (!clash) good.push_back({p, box, spot});
        }
        if (good.empty()) continue;
        // Fliers and hangers are the few that reach the top of most scenes: they lean there.
        auto need = [&](const Candidate& c) {
            const int band = bandOf(c.box.y + c.box.h / 2.0);
            return inBand[band] - ((n.sits == Sits::Air || n.sits == Sits::Hang) && band == 0 ? 3 : 0);
        };
        const Candidate* best = &good.front();
        for (const Candidate& c : good)
            if (need(c) < need(*best)) best = &c;
        Placed p = best->p;
        p.cx = best->box.x + best->box.w / 2.0;
        p.cy = best->box.y + best->box.h / 2.0;
        Hidden h{p, best->box, Surface(), n.sits, best->spot.onLine, best->spot.lineY};
        h.alpha2x = renderShape(art, p, best->box, S);
        hidden.push_back(std::move(h));
        ++inBand[bandOf(p.cy)];
    }
    return hidden;
}

// Foreground pieces that lap over some hidden objects (the object then looks
// tucked behind them). Each keeps every object at least ~72% visible.
struct Occluder {
    Placed art;
    IntRect box;
    Surface shape;  // at 2x, in its box
};

struct Foreground {
    std::vector<Occluder> occluders;
    std::vector<double> covered;  // per hidden object: alpha the occluders hide
    std::vector<double> total;    // per hidden object: its whole alpha
};

Foreground placeOccluders(const EmojiArt& art, const NatureTable& nature, Random& rng, const ObjectChoice& choice,
                          const std::vector<Hidden>& hidden) {
    Foreground fg;
    std::vector<Occluder>& occluders = fg.occluders;
    std::vector<double>& covered = fg.covered;
    std::vector<double>& total = fg.total;
    covered.assign(hidden.size(), 0.0);
    total.assign(hidden.size(), 0.0);
    for (std::size_t i = 0; i < hidden.size(); ++i) total[i] = alphaSum(hidden[i].alpha2x);
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        if (!rng.chance(0.45)) continue;
        const Hidden& h = hidden[i];
        // The cover is of the object's own kind: a thing on the same board in
        // front of it, or another flier, hanger or floater beside it.
        const bool standing = h.onLine && h.sits != Sits::Hang;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const std::string icon = clutterOf(rng, choice, nature, standing ? Sits::Rest : h.sits);
            if (icon.empty()) break;
            double size = std::max(h.art.dw, h.art.dh) * rng.range(0.8, 1.3) * nature.of(icon).size;
            double dir = rng.range(0, 2 * M_PI);
            double dist = size * rng.range(0.62, 0.8);
            Placed p = sized(art, icon, size, standing ? rng.range(-0.1, 0.1) : rng.range(-0.4, 0.4),
                             h.art.cx + std::cos(dir) * dist, h.art.cy + std::sin(dir) * dist);
            double rw, rh;
            rotatedExtent(p, rw, rh);
            if (standing) {
                p.cx = h.art.cx + (std::cos(dir) < 0 ? -1 : 1) * dist;
                p.cy = h.lineY - rh / 2 + rng.range(3, 10);
            }
            IntRect box{static_cast<int>(std::floor(p.cx - rw / 2)) - 2,
                        static_cast<int>(std::floor(p.cy - rh / 2)) - 2, static_cast<int>(std::ceil(rw)) + 4,
                        static_cast<int>(std::ceil(rh)) + 4};
            Surface shape = renderShape(art, p, box, S);
            bool ok = true;
            std::vector<double> extra(hidden.size(), 0.0);
            for (std::size_t j = 0; j < hidden.size() && ok; ++j) {
                if (overlapArea(box, hidden[j].box) <= 0) continue;
                extra[j] =
                    sharedAlpha(hidden[j].alpha2x, shape, (box.x - hidden[j].box.x) * S, (box.y - hidden[j].box.y) * S);
                if ((covered[j] + extra[j]) / std::max(1.0, total[j]) > 0.26) ok = false;
            }
            if (!ok) continue;
            for (std::size_t j = 0; j < hidden.size(); ++j) covered[j] += extra[j];
            occluders.push_back({p, box, std::move(shape)});
            break;
        }
    }
    return fg;
}

// The occluders laid onto the scene with their shadow, then the finish.
// Returns the foreground layer (the item pictures are cut by it).
Surface paintForeground(const Theme& theme, Random& rng, const Foreground& fg, Surface& scene) {
    Surface front(W * S, H * S);
    {
        Painter cr(front);
        for (const Occluder& o : fg.occluders) {
            cairo_set_source_surface(cr, o.shape.get(), o.box.x * S, o.box.y * S);
            cairo_paint(cr);
        }
    }
    tint(front, theme.light, 0.12, 0.97);
    {
        Painter cr(scene);
        paintShadow(cr, front, {0.1, 0.06, 0.03}, 0.4, 3 * S, 2 * S, 4 * S);
        cairo_set_source_surface(cr, front.get(), 0, 0);
        cairo_paint(cr);
    }
    {
        Painter cr(scene);
        cairo_scale(cr, S, S);
        paintFinish(cr, theme, rng, W, H, W * S, H * S);
    }
    return front;
}

// The least visible share of any object: what the foreground and the later
// objects leave of it.
double leastVisible(const std::vector<Hidden>& hidden, const Foreground& fg, double least) {
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        double lost = fg.covered[i];
        for (std::size_t j = i + 1; j < hidden.size(); ++j)
            if (overlapArea(hidden[i].box, hidden[j].box) > 0)
                lost += sharedAlpha(hidden[i].alpha2x, hidden[j].alpha2x, (hidden[j].box.x - hidden[i].box.x) * S,
                                    (hidden[j].box.y - hidden[i].box.y) * S);
        least = std::min(least, 1.0 - lost / std::max(1.0, fg.total[i]));
    }
    return least;
}

// The item sprites of the three sheets (index 0: the 1024 profile, 1: 2048),
// and the thumbnail's base: the scene at 1x with the objects in place.
struct ItemSheets {
    SpriteSheet word[2], picture[2], silhouette[2];
    Surface scene1, thumbBase1;
};

void itemSprites(const EmojiArt& art, const Theme& theme, int level, const std::vector<Hidden>& hidden,
                 const Surface& scene, const Surface& front, ItemSheets& out, LevelSummary& summary) {
    SpriteSheet* word = out.word;
    SpriteSheet* picture = out.picture;
    SpriteSheet* silhouette = out.silhouette;
    out.scene1 = resized(scene, W, H);
    out.thumbBase1 = out.scene1.clone();
    Surface& thumbBase1 = out.thumbBase1;
    summary.smallestSide = 1 << 20;
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const Hidden& h = hidden[i];
        const std::string id = itemId(level, static_cast<int>(i) + 1);
        summary.items.emplace_back(id, h.art.icon);
        summary.smallestSide = std::min({summary.smallestSide, h.box.w, h.box.h});
        Surface w2 = renderInScene(art, theme, h.art, h.box, S);
        cutAway(w2, front, h.box.x * S, h.box.y * S);
        Surface w1 = resized(w2, h.box.w, h.box.h);
        {
            Painter cr(thumbBase1);
            cairo_set_source_surface(cr, w1.get(), h.box.x, h.box.y);
            cairo_paint(cr);
        }
        word[1].add(id + "_w.png", std::move(w2));
        word[0].add(id + "_w.png", std::move(w1));
        // Clean picture and silhouette for the item list's 118 x 85 cells.
        Box b = art.bounds(h.art.icon);
        double s = std::min(94.0 / b.w, 66.0 / b.h);
        int pw = static_cast<int>(std::ceil(b.w * s)) + 4, ph = static_cast<int>(std::ceil(b.h * s)) + 4;
        Surface p2(pw * S, ph * S);
        {
            Painter cr(p2);
            cairo_scale(cr, S, S);
            art.draw(cr, h.art.icon, 2, 2, pw - 4, ph - 4);
        }
        Surface s2 = p2.clone();
        flatten(s2, hex(0x2a2035));
        firmAlpha(s2);
        Surface p1 = resized(p2, pw, ph), s1 = resized(s2, pw, ph);
        picture[1].add(id + "_p.png", std::move(p2));
        picture[0].add(id + "_p.png", std::move(p1));
        silhouette[1].add(id + "_s.png", std::move(s2));
        silhouette[0].add(id + "_s.png", std::move(s1));
    }
}

// One frame of a looping decoration, at 2x.
Surface animationFrame(const EmojiArt& art, const AnimKind& kind, int fw, int fh, double ph) {
    Surface fr(fw * S, fh * S);
    {
        Painter cr(fr);
        cairo_scale(cr, S, S);
        double size = 58, cx = fw / 2.0, cy = fh / 2.0;
        cairo_translate(cr, cx, cy);
        switch (kind.motion) {
            case AnimKind::Flutter:
                cairo_translate(cr, 0, 4 * std::sin(ph));
                cairo_scale(cr, 0.55 + 0.45 * std::abs(std::cos(ph)), 1.0);
                break;
            case AnimKind::Bob: cairo_translate(cr, 0, 6 * std::sin(ph)); break;
            case AnimKind::Sway:
                cairo_translate(cr, 0, size / 2);
                cairo_rotate(cr, 0.14 * std::sin(ph));
                cairo_translate(cr, 0, -size / 2);
                break;
            case AnimKind::Twinkle: {
                double k = 0.88 + 0.14 * std::sin(ph);
                cairo_scale(cr, k, k);
                break;
            }
            case AnimKind::Spin: cairo_rotate(cr, ph / 4); break;
        }
        art.drawFit(cr, kind.icon, -size / 2, -size / 2, size, size);
    }
    return fr;
}

// The looping decorations: their map objects, frames and description.
struct Animations {
    std::vector<MapObject> objects;
    SpriteSheet sheet[2];
    std::ostringstream xml;
    std::string file;
};

void animations(const EmojiArt& art, const Theme& theme, Random& rng, const std::string& L,
                std::vector<AnimKind>& animPool, const SetLayout& layout, const std::vector<Hidden>& hidden,
                int& nextObjectId, Animations& out) {
    std::vector<MapObject>& animObjects = out.objects;
    SpriteSheet* animSheet = out.sheet;
    std::ostringstream& animXml = out.xml;
    out.file = L + "_anim.xml";
    const std::string& animFile = out.file;
    animXml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n <plist>" << L << "_anim.plist</plist>\n";
    rng.shuffle(animPool);
    const int animCount = rng.between(1, 3);
    for (int a = 0; a < static_cast<int>(animPool.size()) && (a < animCount || animObjects.empty()); ++a) {
        const AnimKind& kind = animPool[static_cast<std::size_t>(a)];
        if (!art.has(kind.icon)) continue;
        const int fw = 84, fh = 84, frames = 8;
        IntRect box;
        bool found = false;
        for (int attempt = 0; attempt < 300 && !found; ++attempt) {
            // Fliers in the air, swimmers on the water, the rest standing on a board.
            int y = rng.between(30, H - kBarReserve - fh);
            int x = rng.between(20, W - fw - 20);
            if (kind.place == AnimKind::Air) {
                y = rng.between(30, std::max(31, static_cast<int>(layout.floorY) - fh - 20));
            } else if (kind.place == AnimKind::Water && layout.seaY1 > layout.seaY0 + fh * 0.5) {
                y = rng.between(static_cast<int>(layout.seaY0), std::max(static_cast<int>(layout.seaY0) + 1,
                                                                         static_cast<int>(layout.seaY1) - fh * 2 / 3));
            } else if (!layout.shelves.empty()) {
                const Shelf& sh = layout.shelves[rng.index(layout.shelves.size())];
                x = rng.between(static_cast<int>(sh.x0),
                                std::max(static_cast<int>(sh.x0) + 1, static_cast<int>(sh.x1) - fw));
                y = static_cast<int>(sh.y) - fh + 8;
            }
            box = {x, y, fw, fh};
            if (box.x < 0 || box.y < 0 || box.x + fw > W || box.y + fh > H - kBarReserve) continue;
            found = true;
            for (const Hidden& h : hidden)
                if (overlapArea(box, h.box) > 0) found = false;
            for (const MapObject& o : animObjects)
                if (overlapArea(box, o.box) > 0) found = false;
        }
        if (!found) continue;
        const std::string name = L + "_a" + std::to_string(a + 1);
        animXml << " <animation>\n  <name>" << name << "</name>\n  <delay>"
                << (kind.motion == AnimKind::Spin ? "0.12" : "0.1") << "</delay>\n";
        // Drawn but unused: kept so that the random sequence stays as it was.
        (void)rng.range(0, 1);
        for (int f = 0; f < frames; ++f) {
            double ph = 2 * M_PI * f / frames;
            Surface fr = animationFrame(art, kind, fw, fh, ph);
            tint(fr, theme.light, 0.1, lightAt(theme, box.x + fw / 2.0, box.y + fh / 2.0));
            char frameName[64];
            std::snprintf(frameName, sizeof frameName, "%s_%02d.png", name.c_str(), f + 1);
            animXml << "  <spriteFrame>" << frameName << "</spriteFrame>\n";
            Surface f1 = resized(fr, fw, fh);
            animSheet[1].add(frameName, std::move(fr));
            animSheet[0].add(frameName, std::move(f1));
        }
        animXml << "  <flipX>" << (rng.chance(0.5) ? "true" : "false")
                << "</flipX>\n  <flipY>false</flipY>\n </animation>\n";
        char first[64];
        std::snprintf(first, sizeof first, "%s_01.png", name.c_str());
        animObjects.push_back(
            {nextObjectId++, box, {{"Name", name}, {"FirstFrame", first}, {"TargetFile", animFile}}, name});
    }
    animXml << "</animations>\n";
}

// How the objects spread: per band of the playable height, and how many
// have nothing else (object, clutter, cover or animation) in their neighbourhood.
void spreadMeasures(const std::vector<Hidden>& hidden, const std::vector<IntRect>& clutter, const Foreground& fg,
                    const std::vector<MapObject>& anims, LevelSummary& summary) {
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        const IntRect& b = hidden[i].box;
        ++summary.bands[bandOf(b.y + b.h / 2.0)];
        const IntRect win = neighbourhood(b);
        bool company = false;
        for (std::size_t j = 0; j < hidden.size() && !company; ++j)
            company = j != i && overlapArea(win, hidden[j].box) > 0;
        for (const IntRect& c : clutter) company = company || overlapArea(win, c) > 0;
        for (const Occluder& o : fg.occluders) company = company || overlapArea(win, o.box) > 0;
        for (const MapObject& a : anims) company = company || overlapArea(win, a.box) > 0;
        summary.alone += !company;
    }
}

// A look at the finished scene and its item pictures, for whoever tunes the
// art (ASSETGEN_PREVIEW names the folder).
void writePreview(const std::filesystem::path& pdir, const std::string& L, const ItemSheets& sheets,
                  const LevelSummary& summary) {
    const Surface& thumbBase1 = sheets.thumbBase1;
    const SpriteSheet* picture = sheets.picture;
    const SpriteSheet* silhouette = sheets.silhouette;
    writePng(thumbBase1, pdir / (L + "_scene.png"));
    writePng(resized(thumbBase1, 224, 168), pdir / (L + "_thumb.png"));
    Surface items(8 * 120, 8 * 90);
    {
        Painter cr(items);
        cairo_set_source_rgb(cr, 0.35, 0.22, 0.12);
        cairo_paint(cr);
        for (std::size_t i = 0; i < summary.items.size(); ++i) {
            const std::string& id = summary.items[i].first;
            const Surface* row[] = {picture[0].find(id + "_p.png"), silhouette[0].find(id + "_s.png")};
            for (int r = 0; r < 2; ++r) {
                int cx = static_cast<int>(i % 8) * 120, cy = (static_cast<int>(i / 8) * 2 + r) * 90;
                cairo_set_source_rgb(cr, 0.97, 0.91, 0.78);
                cairo_rectangle(cr, cx + 4, cy + 4, 110, 80);
                cairo_fill(cr);
                cairo_set_source_surface(cr, row[r]->get(), cx + 59 - row[r]->width() / 2,
                                         cy + 44 - row[r]->height() / 2);
                cairo_paint(cr);
            }
        }
    }
    writePng(items, pdir / (L + "_items.png"));
}

// Every file of the level, per profile and language.
void writeLevelFiles(const Context& ctx, const std::string& L, const Surface& scene, const ItemSheets& sheets,
                     const Animations& anim, const std::string& tmx, const LevelSummary& summary) {
    const Surface& scene1 = sheets.scene1;
    const Surface& thumbBase1 = sheets.thumbBase1;
    const std::string& animFile = anim.file;
    for (const Profile& prof : ctx.profiles) {
        const int pi = prof.scale == 2 ? 1 : 0;
        const auto dir = ctx.out / prof.folder / "maps" / L;
        if (pi == 1) writeJpeg(scene, dir / (L + "_bg.jpg"), 86);
        else writeJpeg(scene1, dir / (L + "_bg.jpg"), 88);
        writeJpeg(resized(thumbBase1, 224 * prof.scale, 168 * prof.scale), dir / (L + "_bg_thumb.jpg"), 90);
        sheets.word[pi].write(dir, L + "_word");
        sheets.picture[pi].write(dir, L + "_picture");
        sheets.silhouette[pi].write(dir, L + "_silhouette");
        if (!anim.sheet[pi].empty()) {
            anim.sheet[pi].write(dir, L + "_anim");
            writeFile(dir / animFile, anim.xml.str());
        }
        if (pi == 0) writeFile(dir / (L + ".tmx"), tmx);
        for (const Language& lang : kLanguages) {
            std::vector<std::vector<std::string>> rows{{"id", "Name"}};
            for (auto& [id, icon] : summary.items) rows.push_back({id, ctx.names.name(icon, lang.code)});
            const std::string table = csvTable(rows);
            writeFile(ctx.out / prof.folder / (std::string("ui-") + lang.code) / "maps" / L / "DisplayName.csv", table);
            if (std::string(lang.code) == "en") writeFile(dir / "DisplayName.csv", table);
        }
    }
    // The 2048 profile reads the map from the 1024 folder (same coordinates).
    if (!ctx.wants(1)) writeFile(ctx.out / kProfile1024.folder / "maps" / L / (L + ".tmx"), tmx);
}

}  // namespace

LevelSummary buildLevel(const Context& ctx, int level) {
    const EmojiArt& art = ctx.art;
    const Theme& theme = themeForLevel(level);
    const std::string L = levelName(level);
    Random rng(ctx.seed, "level/" + L);
    LevelSummary summary;
    summary.name = L;
    summary.location = theme.location;

    auto animPool = animationPool(theme);
    const ObjectChoice choice = chooseObjects(ctx, theme, rng, animPool);

    // The set, painted at 2x, with its clutter.
    Surface scene(W * S, H * S);
    SetLayout layout;
    {
        Painter cr(scene);
        cairo_scale(cr, S, S);
        layout = paintBackdrop(cr, theme, rng, W, H, level);
    }
    const NatureTable nature(ctx.dataDir / "nature.txt");
    const std::vector<Hidden> hidden = placeHidden(art, theme, nature, rng, choice, layout);
    const std::vector<IntRect> clutter = paintClutter(art, theme, nature, rng, choice, layout, hidden, scene);
    const Foreground fg = placeOccluders(art, nature, rng, choice, hidden);
    const Surface front = paintForeground(theme, rng, fg, scene);
    summary.leastVisible = leastVisible(hidden, fg, summary.leastVisible);
    summary.themed = choice.themedCount;
    {
        std::vector<std::vector<float>> shapes;
        for (const Hidden& h : hidden) shapes.push_back(cellShape(art, h.art.icon));
        for (std::size_t i = 0; i < shapes.size(); ++i)
            for (std::size_t j = i + 1; j < shapes.size(); ++j)
                if (double o = shapeOverlap(shapes[i], shapes[j]); o > summary.worstSilhouettePair) {
                    summary.worstSilhouettePair = o;
                    summary.mostAlike = hidden[i].art.icon + "~" + hidden[j].art.icon;
                }
    }

    ItemSheets sheets;
    itemSprites(art, theme, level, hidden, scene, front, sheets, summary);

    int nextObjectId = 1;
    std::vector<MapObject> bgObjects{{nextObjectId++, {0, 0, W, H}, {{"Name", L + "_bg"}}, L + "_bg"}};
    Animations anim;
    animations(art, theme, rng, L, animPool, layout, hidden, nextObjectId, anim);

    spreadMeasures(hidden, clutter, fg, anim.objects, summary);

    std::vector<MapObject> mapObjects;
    for (std::size_t i = 0; i < hidden.size(); ++i)
        mapObjects.push_back({nextObjectId++, hidden[i].box, {{"ID", summary.items[i].first}}, summary.items[i].first});

    if (const char* preview = std::getenv("ASSETGEN_PREVIEW")) writePreview(preview, L, sheets, summary);

    writeLevelFiles(ctx, L, scene, sheets, anim, tmxDocument(bgObjects, anim.objects, mapObjects, nextObjectId),
                    summary);
    return summary;
}

}  // namespace assetgen
