#include "Level.h"

#include "Backdrop.h"
#include "Csv.h"
#include "Decor.h"
#include "Languages.h"
#include "Nature.h"
#include "Paint.h"
#include "Placing.h"
#include "Silhouette.h"
#include "SpriteSheet.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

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
    Put put;          // where it stands, hangs, flies or floats, and its scale there
    Place place;      // the place of the set that carries it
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

struct AnimKind {
    const char* icon;
    enum Motion { Flutter, Bob, Sway, Twinkle, Spin } motion;
    enum Place { Air, Perch, Water } place = Perch;
};

// Whether the lower part of a box (where a swimmer meets the water) lies on the set's water.
bool inWater(const SetLayout& layout, const IntRect& box) {
    auto wet = [&](double x, double y) {
        for (const Area& a : layout.areas)
            if (a.kind == Spot::Water && x >= a.box.x && x <= a.box.x + a.box.w && y >= a.box.y &&
                y <= a.box.y + a.box.h)
                return true;
        return false;
    };
    const double y = box.y + box.h * 0.7;
    return wet(box.x + box.w * 0.15, y) && wet(box.x + box.w * 0.85, y) && wet(box.x + box.w * 0.5, box.y + box.h);
}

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

// Drawn size limits: hidden objects stay findable and do not fill the
// scene; clutter may be smaller (it is not searched for) and somewhat bigger.
constexpr SizeRule kHiddenSize{46, 190, 1.6};
constexpr SizeRule kClutterSize{30, 160, 1.6};

// Which objects hide in the level and which clutter its scene.
struct ObjectChoice {
    std::vector<std::string> hiddenIcons;  // in the order they are tried; a few spares past the level's count
    std::vector<std::string> clutter;      // the theme's scenery and its objects not hidden
    std::vector<std::string> strays;       // a few of other places of the same kind
    std::set<std::string> themed;          // the theme's own objects
};

// Objects from elsewhere come from places of the same kind, indoors or
// outdoors; nothing of winter or night where the theme has neither, nothing of the warm months in the snow.
bool sameKindOfPlace(const ObjectDef& def, const Theme& theme) {
    static const std::set<std::string> outdoorTags{"garden", "park",   "farm",    "beach",   "sea",   "forest",
                                                   "travel", "winter", "market",  "harbour", "lake",  "orchard",
                                                   "picnic", "fair",   "station", "sports",  "summer"};
    auto has = [](const std::vector<std::string>& tags, const char* tag) {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    };
    for (const char* season : {"winter", "night"})
        if (has(def.tags, season) && !has(theme.tags, season)) return false;
    // Nor what only lives or blooms in the warm months (a butterfly, a rose) in the snow.
    if (has(def.tags, "summer") && has(theme.tags, "winter")) return false;
    const bool indoor = theme.setting == Setting::Indoor;
    for (const std::string& t : def.tags)
        if ((outdoorTags.count(t) > 0) != indoor) return true;
    return false;
}

ObjectChoice chooseObjects(const Context& ctx, const Theme& theme, const NatureTable& nature, const Places& places,
                           Random& rng, const std::vector<AnimKind>& animPool) {
    const EmojiArt& art = ctx.art;
    ObjectChoice c;
    std::set<std::string> reserved;
    for (auto& a : animPool) reserved.insert(a.icon);
    // Everything a level may show needs a nature: a slip in the file would
    // otherwise quietly leave a thing out of every scene.
    {
        std::vector<std::string> shown = decorFor(theme);
        for (const ObjectDef& d : ctx.catalogue) shown.push_back(d.icon);
        for (const std::string& icon : shown)
            if (art.has(icon) && !nature.names(icon))
                throw std::runtime_error("nature.txt names no place or size for " + icon);
    }
    // Only what has a place in this set at a fair size can hide here.
    auto placeable = [&](const std::string& icon, const SizeRule& rule) {
        const Nature n = nature.of(icon, theme.setting);
        return n.known() && places.fits(n, rule);
    };
    // Borrowed objects come from the theme's kindred places first; those of
    // any other place of the kind only when the kindred ones run out.
    std::vector<std::string> themed, others, strangers;
    auto tagged = [](const ObjectDef& d, const std::vector<std::string>& tags) {
        return std::any_of(d.tags.begin(), d.tags.end(), [&](const std::string& tag) {
            return std::find(tags.begin(), tags.end(), tag) != tags.end();
        });
    };
    // What lives on or by the water (a seal, an otter, a shell, a canoe)
    // comes from another place only to a set with water of its own; and a
    // big thing from an unrelated place (a tractor on a platform) would
    // stand out as lost.
    // A trough or a puddle is no water to live in: the set's seen water must be a stretch of some size.
    double waterSeen = 0;
    for (const Place& p : places.all())
        if (p.kind == Spot::Water) waterSeen += (p.x1 - p.x0) * (p.y1 - p.y0);
    const bool wet = waterSeen > 40000;
    static const std::set<std::string> waterTags{"beach", "sea", "harbour", "lake"};
    auto ofTheWater = [&](const ObjectDef& d) {
        return nature.of(d.icon, theme.setting).can(Spot::Water) ||
               std::all_of(d.tags.begin(), d.tags.end(), [&](const std::string& t) { return waterTags.count(t) > 0; });
    };
    constexpr double kLostAbove = 100;  // cm
    for (const ObjectDef& d : ctx.catalogue) {
        if (reserved.count(d.icon)) continue;
        if (tagged(d, theme.tags)) themed.push_back(d.icon), c.themed.insert(d.icon);
        else if (!sameKindOfPlace(d, theme) || (!wet && ofTheWater(d))) continue;
        else if (theme.borrows.empty() || tagged(d, theme.borrows)) others.push_back(d.icon);
        else if (nature.of(d.icon, theme.setting).sizeCm < kLostAbove) strangers.push_back(d.icon);
    }
    rng.shuffle(themed);
    rng.shuffle(others);
    rng.shuffle(strangers);
    std::vector<std::string>& hiddenIcons = c.hiddenIcons;
    std::vector<std::string> themedFit;
    for (const std::string& icon : themed)
        if (placeable(icon, kHiddenSize)) themedFit.push_back(icon);
        else c.clutter.push_back(icon);
    // A few of the theme's objects stay back as clutter, where the theme has
    // more than a level's worth (a short one needs all its own objects).
    const std::size_t spare = themedFit.size() > kObjectsPerLevel ? themedFit.size() - kObjectsPerLevel : 0;
    const std::size_t keepBack = std::min<std::size_t>({6, themedFit.size() / 5, spare});
    for (std::size_t i = 0; i < keepBack; ++i) c.clutter.push_back(themedFit[themedFit.size() - 1 - i]);
    themedFit.resize(themedFit.size() - keepBack);

    // Every third of the scene needs its share of objects that can be there:
    // those that fill a short third are taken first, the theme's own before
    // others. An object whose silhouette is too like one already taken is left
    // for the clutter. A few spares go last, for objects that find no free spot.
    const std::size_t wanted = kObjectsPerLevel + 24;
    constexpr std::size_t kPerThird = 9;
    std::size_t inReach[3] = {0, 0, 0};
    std::map<std::string, unsigned> reachOf;
    std::vector<std::vector<float>> shapes;
    std::set<std::string> taken, names;
    auto tryTake = [&](const std::string& icon, int band, bool areasOnly) {
        if (hiddenIcons.size() >= wanted || taken.count(icon)) return;
        const Nature n = nature.of(icon, theme.setting);
        const unsigned r = places.reach(n, kHiddenSize);
        const unsigned wide = areasOnly ? places.reach(n, kHiddenSize, true) : r;
        if (!r || (band >= 0 && (!(wide >> band & 1) || inReach[band] >= kPerThird))) return;
        std::vector<float> shape = cellShape(art, icon);
        for (const auto& other : shapes)
            if (shapeOverlap(shape, other) > kMostAlike) return;
        // The list names what to find: two objects called alike in any
        // language (a newspaper and a rolled-up one, say) could not be told apart.
        std::vector<std::string> called;
        for (const Language& lang : kLanguages) {
            called.push_back(std::string(lang.code) + ":" + ctx.names.name(icon, lang.code));
            if (names.count(called.back())) return;
        }
        names.insert(called.begin(), called.end());
        shapes.push_back(std::move(shape));
        taken.insert(icon);
        hiddenIcons.push_back(icon);
        reachOf[icon] = r;
        for (int b = 0; b < 3; ++b) inReach[b] += r >> b & 1;
    };
    // The top third first: fewest things can be up there, and its boards
    // are soon full, so things for its walls and sky come first.
    for (const std::string& icon : themedFit) tryTake(icon, 0, true);
    for (int band = 0; band < 3; ++band)
        for (const std::string& icon : themedFit) tryTake(icon, band, false);
    for (int band = 0; band < 3; ++band)
        for (const std::string& icon : others) tryTake(icon, band, false);
    for (const std::string& icon : themedFit) tryTake(icon, -1, false);
    for (const std::string& icon : others) tryTake(icon, -1, false);
    // Strangers come last, as spares for a crowded set.
    for (int band = 0; band < 3; ++band)
        for (const std::string& icon : strangers) tryTake(icon, band, false);
    for (const std::string& icon : strangers) tryTake(icon, -1, false);
    for (const std::string& icon : themedFit)
        if (!taken.count(icon)) c.clutter.push_back(icon);
    for (const std::string& icon : others)
        if (!taken.count(icon) && c.strays.size() < 10 && placeable(icon, kClutterSize)) c.strays.push_back(icon);
    // The level's own objects are placed the least free first, so that a
    // thing only the sky or the top shelves can carry finds its place.
    const std::size_t main = std::min<std::size_t>(kObjectsPerLevel, hiddenIcons.size());
    auto freedom = [&](const std::string& icon) { return std::bitset<3>(reachOf[icon]).count(); };
    std::stable_sort(hiddenIcons.begin(), hiddenIcons.begin() + static_cast<std::ptrdiff_t>(main),
                     [&](const std::string& x, const std::string& y) { return freedom(x) < freedom(y); });
    // Clutter: the theme's own scenery and its objects that are not hidden.
    const std::set<std::string> hiddenSet(hiddenIcons.begin(), hiddenIcons.end());
    for (const std::string& icon : decorFor(theme))
        if (art.has(icon) && !hiddenSet.count(icon) && !reserved.count(icon)) c.clutter.push_back(icon);
    auto unfit = [&](const std::string& icon) { return !placeable(icon, kClutterSize) || hiddenSet.count(icon); };
    c.clutter.erase(std::remove_if(c.clutter.begin(), c.clutter.end(), unfit), c.clutter.end());
    return c;
}

// The light on a thing at a point: the scene's colour, dimmer away from the
// source and in the corners, hazier and a little darker further back.
struct Lit {
    Rgb colour;
    double brightness, desaturate;
};

Lit lightOn(const Theme& t, const SetLayout& layout, const Places& places, double x, double y, double pxPerMetre) {
    const double near = places.nearness(pxPerMetre);
    const double fromSource = std::hypot(x - layout.light.x, y - layout.light.y) / std::hypot(W, H);
    const double b = lightAt(t, x, y) * (1.0 - 0.16 * layout.light.strength * fromSource) * (0.9 + 0.1 * near);
    return {layout.light.colour, b, 0.08 + 0.14 * (1.0 - near)};
}

// The soft shadow a thing casts: an ellipse under the base of a standing
// thing (shifted a little along the light), the thing's own shape a little
// offset for a hanging one, nothing for what flies or floats. Drawn in the
// context's units; `shape` is the thing's picture at `scale`, placed at (ox, oy).
void castShadow(cairo_t* cr, const SetLayout& layout, const Put& put, double rw, const Surface* shape, double ox,
                double oy, int scale, double maxRy = 1e9) {
    const Rgb dark{0.09, 0.06, 0.04};
    if (put.sits == Sits::Rest) {
        const double rx = rw * 0.46, ry = std::min(maxRy, std::max(2.5, rw * 0.075));
        cairo_save(cr);
        cairo_translate(cr, put.cx + layout.light.dx * rw * 0.08, put.footY - ry * 0.25);
        cairo_scale(cr, rx, ry);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        addStop(g, 0, dark, 0.42);
        addStop(g, 0.6, dark, 0.22);
        addStop(g, 1, dark, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    } else if (put.sits == Sits::Hang && shape) {
        cairo_save(cr);
        cairo_translate(cr, ox + layout.light.dx * 3, oy + std::abs(layout.light.dy) * 4);
        cairo_scale(cr, 1.0 / scale, 1.0 / scale);
        Surface s = shape->clone();
        flatten(s, dark, 0.2);
        blur(s, 2 * scale);
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// The in-scene picture of a hidden object: lit where it is, with its shadow
// inside its frame.
Surface renderInScene(const EmojiArt& art, const Theme& t, const SetLayout& layout, const Places& places,
                      const Hidden& h, int scale) {
    Surface shape = renderShape(art, h.art, h.box, scale);
    const Lit lit = lightOn(t, layout, places, h.art.cx, h.art.cy, h.put.pxPerMetre);
    tint(shape, lit.colour, lit.desaturate, lit.brightness);
    Surface out(h.box.w * scale, h.box.h * scale);
    Painter cr(out);
    {
        Surface shadow(h.box.w * scale, h.box.h * scale);
        {
            Painter sh(shadow);
            cairo_scale(sh, scale, scale);
            cairo_translate(sh, -h.box.x, -h.box.y);
            double rw, rh;
            rotatedExtent(h.art, rw, rh);
            castShadow(sh, layout, h.put, rw, &shape, h.box.x, h.box.y, scale, 4.0);
        }
        blur(shadow, 1);
        cairo_set_source_surface(cr, shadow.get(), 0, 0);
        cairo_paint(cr);
    }
    cairo_set_source_surface(cr, shape.get(), 0, 0);
    cairo_paint(cr);
    return out;
}

// The window "alone" looks in: four tap sizes square, centred on the object.
IntRect neighbourhood(const IntRect& box) {
    const int side = 4 * kTapSize;
    return {box.x + box.w / 2 - side / 2, box.y + box.h / 2 - side / 2, side, side};
}

IntRect boxOf(const Placed& p) {
    double rw, rh;
    rotatedExtent(p, rw, rh);
    return {static_cast<int>(p.cx - rw / 2), static_cast<int>(p.cy - rh / 2), static_cast<int>(rw),
            static_cast<int>(rh)};
}

// What fills the sky or the water when the theme brings nothing that can be
// there. A room's clutter is its theme's own: a stock filler would be the
// same calendar on the walls, the same plant on the floor of every room, so
// indoors these only keep a lone object company, and none of them hangs.
std::vector<std::string> fillers(const EmojiArt& art, const Theme& theme) {
    const Setting setting = theme.setting;
    static const std::vector<std::string> indoor{"potted-plant", "candle", "package", "wastebasket"};
    static const std::vector<std::string> outdoor{"cloud",    "bird", "dove",  "water-wave", "lotus", "rock",
                                                  "seedling", "herb", "goose", "duck",       "wood"};
    static const std::vector<std::string> night{"cloud", "star", "bat",      "owl",  "water-wave",
                                                "lotus", "rock", "seedling", "herb", "wood"};
    // A paved square or platform has no rocks, stumps or weeds lying about, nor ducks and geese.
    static const std::set<std::string> wild{"rock", "seedling", "herb", "wood", "duck", "goose"};
    const bool paved = setting == Setting::Outdoor && theme.ground == Ground::Cobbles;
    std::vector<std::string> out;
    for (const std::string& icon : setting == Setting::Indoor ? indoor : theme.time == Time::Night ? night : outdoor)
        if (art.has(icon) && !(paved && wild.count(icon))) out.push_back(icon);
    return out;
}

// The clutter's pools: the theme's own things dealt in turn, now and then a
// stray, and the fillers when neither has anything for the place.
struct ClutterDealer {
    Deck own, strays, filler;
    Random& rng;
    const NatureTable& nature;
    Setting setting;
    std::set<std::string> hidden;  // never dealt: a copy would be a false find
    // One icon comes back at most kMaxUses times in a scene; company for a
    // lone object may go past that (maxUses) when nothing else is left.
    static constexpr int kMaxUses = 3;
    static constexpr int kCompanyUses = 6;
    std::string deal(const std::function<bool(const Nature&, const std::string&)>& fits, int maxUses = kMaxUses) {
        auto test = [&](const std::string& icon) {
            return !hidden.count(icon) && fits(nature.of(icon, setting), icon);
        };
        std::string icon;
        if (!strays.empty() && rng.chance(0.08)) icon = strays.deal(test, kMaxUses);
        if (icon.empty()) icon = own.deal(test, kMaxUses);
        // Indoors a lone object's company is the room's own things again before a stock one.
        if (icon.empty() && setting == Setting::Indoor && maxUses > kMaxUses) icon = own.deal(test, maxUses);
        if (icon.empty() && (setting == Setting::Outdoor || maxUses > kMaxUses)) icon = filler.deal(test, kMaxUses);
        if (icon.empty() && maxUses > kMaxUses) icon = filler.deal(test, maxUses);
        if (icon.empty() && maxUses > kMaxUses) icon = own.deal(test, maxUses);
        return icon;
    }
};

ClutterDealer clutterDealer(const EmojiArt& art, const Theme& theme, const NatureTable& nature, Random& rng,
                            const ObjectChoice& choice, const std::vector<Hidden>& hidden) {
    ClutterDealer d{Deck(choice.clutter, rng),
                    Deck(choice.strays, rng),
                    Deck(fillers(art, theme), rng),
                    rng,
                    nature,
                    theme.setting,
                    {}};
    for (const Hidden& h : hidden) d.hidden.insert(h.art.icon);
    return d;
}

// One piece of clutter put at a place: the piece and its spot, or nothing.
struct Piece {
    Placed art;
    Put put;
    Spot spot = Spot::Floor;
};

// On the floor, the ground or the water a lower foot is nearer: what stands
// there in front of a thing must be painted over it, never under it.
bool onGroundPlane(Spot kind) { return kind == Spot::Floor || kind == Spot::Ground || kind == Spot::Water; }

// A piece of clutter standing on the ground plane, for what is painted after the clutter.
struct GroundPiece {
    IntRect box;
    double footY;
};

// One line of the preview's list of what a scene shows: the role (object,
// clutter, cover), the icon, the spot it is at and its drawn long side.
void listThing(std::ostringstream* listing, const char* role, const std::string& icon, Spot spot, double longSide) {
    if (listing) *listing << role << ' ' << icon << ' ' << spotName(spot) << ' ' << std::lround(longSide) << '\n';
}

bool putPiece(const EmojiArt& art, const Places& places, Random& rng, const Place& place, const Nature& n,
              const std::string& icon, const SizeRule& rule, double turn, Piece& out, double footY = std::nan("")) {
    const double angle = rng.chance(0.4) ? 0.0 : rng.range(-turn, turn);
    Placed p = sized(art, icon, 100, angle, 0, 0);
    auto extent = [&](double longSide, double& w, double& h) {
        Placed q = sized(art, icon, longSide, angle, 0, 0);
        rotatedExtent(q, w, h);
    };
    Put put;
    if (!places.put(rng, place, n, rule, extent, put, footY)) return false;
    p = sized(art, icon, put.longSide, angle, put.cx, put.cy);
    out = {p, put, place.kind};
    return true;
}

// Clutter on every support, in heaps and loose on the floor or the ground, on
// the walls, in the sky and on the water, and beside every hidden object that
// would otherwise stand alone. Each piece is lit where it stands and casts
// its shadow; the pieces are laid onto the scene. Returns their boxes.
std::vector<IntRect> paintClutter(const EmojiArt& art, const Theme& theme, const SetLayout& layout,
                                  const Places& places, const NatureTable& nature, Random& rng, ClutterDealer& dealer,
                                  const std::vector<Hidden>& hidden, Surface& scene, std::vector<GroundPiece>& onGround,
                                  std::ostringstream* listing) {
    std::vector<IntRect> clutterBoxes;
    std::vector<Piece> pieces;
    std::vector<bool> grounded;
    // Clutter is painted into the background, under every hidden object: a
    // piece standing in front of one (a rock on the shore before a floating
    // lotus) would show behind it.
    auto beforeHidden = [&](const Place& place, const Piece& piece, const IntRect& b) {
        if (!onGroundPlane(place.kind)) return false;
        for (const Hidden& h : hidden)
            if (onGroundPlane(h.place.kind) && piece.put.footY > h.put.footY + 3 && overlapArea(b, h.box) > 0)
                return true;
        return false;
    };
    auto calm = [&](const IntRect& b) {
        for (const IntRect& c : layout.calm)
            if (overlapArea(b, c) > 0) return true;
        return false;
    };
    // What hangs or flies keeps clear of the boards' loads.
    auto overSupport = [&](const IntRect& b) {
        for (const Place& p : places.all())
            if (p.line && p.kind != Spot::Floor && p.kind != Spot::Ground &&
                overlapArea(
                    b, {static_cast<int>(p.x0), static_cast<int>(p.y0) - 110, static_cast<int>(p.x1 - p.x0), 120}) > 0)
                return true;
        return false;
    };
    // A busy sky reads as noise: few of one flier, and the sky holds at most
    // a fifth of the clutter (company for a lone flier may go past both).
    constexpr int kSameInSky = 2;
    std::map<std::string, int> inSky;
    int skyPieces = 0;
    // Pieces per place, by its size (a fraction left over is a chance of one more).
    auto shareOf = [](const Place& place) {
        const double width = place.x1 - place.x0, height = place.y1 - place.y0;
        if (place.line) return width / 90;
        if (place.kind == Spot::Ground) return width * height / 24000;
        if (place.kind == Spot::Floor) return width * height / 45000;  // a room's floor is kept clearer
        if (place.kind == Spot::Sky || place.kind == Spot::Wall) return width * height / 100000;
        return width * height / 36000;
    };
    double planned = 0;
    for (const Place& place : places.all()) planned += std::min(40.0, shareOf(place));
    const int skyBudget = std::max(1, static_cast<int>(planned / 5));
    auto skyFull = [&] { return skyPieces >= skyBudget; };
    auto skyTaken = [&](const Place& place, const std::string& icon) {
        auto it = inSky.find(icon);
        return place.kind == Spot::Sky && it != inSky.end() && it->second >= kSameInSky;
    };
    auto countSky = [&](const Place& place, const std::string& icon) {
        if (place.kind == Spot::Sky) ++inSky[icon], ++skyPieces;
    };
    auto tryPlace = [&](const Place& place, double turn) {
        if (place.kind == Spot::Sky && skyFull()) return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The spot first, then the least recently used thing that fits there.
            const double foot = places.footAt(rng, place);
            const std::string icon = dealer.deal([&](const Nature& n, const std::string& name) {
                return !skyTaken(place, name) && places.sizeAt(n, place, foot, kClutterSize) > 0;
            });
            if (icon.empty()) continue;
            Piece piece;
            if (!putPiece(art, places, rng, place, nature.of(icon, theme.setting), icon, kClutterSize, turn, piece,
                          foot))
                continue;
            const IntRect b = boxOf(piece.art);
            if (b.x < -b.w / 3 || b.x + b.w > W + b.w / 3 || b.y < 0 || calm(b)) continue;
            if (piece.put.sits != Sits::Rest && overSupport(b)) continue;
            if (beforeHidden(place, piece, b)) continue;
            pieces.push_back(piece);
            grounded.push_back(onGroundPlane(place.kind));
            clutterBoxes.push_back(b);
            countSky(place, icon);
            return true;
        }
        return false;
    };
    for (const Place& place : places.all()) {
        const double share = shareOf(place);
        const int count = static_cast<int>(share + rng.uniform());
        const double turn = place.kind == Spot::Sky ? 0.4 : place.line ? 0.08 : 0.2;
        for (int i = 0; i < std::min(count, 40); ++i) tryPlace(place, turn);
    }
    // Company for every hidden object that has none in its neighbourhood: a
    // thing of the same kind beside it, standing on the same line.
    for (const Hidden& h : hidden) {
        const IntRect win = neighbourhood(h.box);
        auto company = [&] {
            int n = 0;
            for (const IntRect& c : clutterBoxes) n += overlapArea(win, c) > 0;
            for (const Hidden& o : hidden) n += (&o != &h && overlapArea(win, o.box) > 0);
            return n;
        };
        for (int k = 0; k < 10 && company() < 2; ++k) {
            const std::string icon = dealer.deal(
                [&](const Nature& n, const std::string&) {
                    return places.sizeAt(n, h.place, h.put.footY, kClutterSize) > 0;
                },
                ClutterDealer::kCompanyUses);
            if (icon.empty()) break;
            Place beside = h.place;
            // To one side, reaching into the object's neighbourhood.
            const bool right = k % 2 == 0;
            beside.x0 = right ? h.box.x + h.box.w - 10 : win.x - 150;
            beside.x1 = right ? win.x + win.w + 150 : h.box.x + 10;
            if (h.put.onLine) {
                beside.pxPerMetre = places.scaleAt(h.place, h.put.footY);
                beside.line = true;
                beside.y0 = beside.y1 = h.put.footY;
            } else beside.y0 = h.box.y - 40, beside.y1 = h.box.y + h.box.h + 40;
            // Water has no grid of its own to keep a piece in: company on the
            // water stays within the object's own stretch of it, and company
            // on the ground within its own stretch, which stops at a building.
            if (onGroundPlane(h.place.kind)) {
                beside.x0 = std::max(beside.x0, h.place.x0), beside.x1 = std::min(beside.x1, h.place.x1);
                beside.y0 = std::max(beside.y0, h.place.y0), beside.y1 = std::min(beside.y1, h.place.y1);
                if (beside.x1 - beside.x0 < 24 || beside.y1 <= beside.y0) continue;
            }
            Piece piece;
            if (!putPiece(art, places, rng, beside, nature.of(icon, theme.setting), icon, kClutterSize, 0.12, piece))
                continue;
            const IntRect b = boxOf(piece.art);
            if (b.x < 0 || b.x + b.w > W || b.y < 0 || overlapArea(win, b) <= 0) continue;
            if (beforeHidden(beside, piece, b)) continue;
            pieces.push_back(piece);
            grounded.push_back(onGroundPlane(beside.kind));
            clutterBoxes.push_back(b);
        }
        // Still alone: anything that belongs at another place reaching into the neighbourhood.
        std::vector<Place> near;
        for (const Place& p : places.all())
            if (p.x1 > win.x && p.x0 < win.x + win.w && p.y1 + 60 > win.y && p.y0 - 60 < win.y + win.h) {
                Place q = p;
                q.x0 = std::max(p.x0, win.x - 60.0);
                q.x1 = std::min(p.x1, win.x + win.w + 60.0);
                near.push_back(q);
            }
        for (int k = 0; k < 64 && !near.empty() && company() == 0; ++k) {
            const Place& place = near[rng.index(near.size())];
            const double foot = places.footAt(rng, place);
            const std::string icon = dealer.deal(
                [&](const Nature& n, const std::string&) { return places.sizeAt(n, place, foot, kClutterSize) > 0; },
                1 << 20);
            Piece piece;
            if (icon.empty() || !putPiece(art, places, rng, place, nature.of(icon, theme.setting), icon, kClutterSize,
                                          0.1, piece, foot))
                continue;
            const IntRect b = boxOf(piece.art);
            if (b.x < 0 || b.x + b.w > W || b.y < 0 || overlapArea(win, b) <= 0) continue;
            pieces.push_back(piece);
            grounded.push_back(onGroundPlane(place.kind));
            clutterBoxes.push_back(b);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (grounded[i]) onGround.push_back({boxOf(pieces[i].art), pieces[i].put.footY});
    // Back to front, so that nearer things lap over farther ones.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.put.footY < b.put.footY; });
    Surface props(W * S, H * S), shadows(W * S, H * S);
    {
        Painter cr(props), sh(shadows);
        cairo_scale(sh, S, S);
        for (const Piece& piece : pieces) {
            listThing(listing, "clutter", piece.art.icon, piece.spot, piece.put.longSide);
            const IntRect b = boxOf(piece.art);
            const IntRect box{b.x - 2, b.y - 2, b.w + 4, b.h + 4};
            Surface shape = renderShape(art, piece.art, box, S);
            const Lit lit = lightOn(theme, layout, places, piece.art.cx, piece.art.cy, piece.put.pxPerMetre);
            tint(shape, lit.colour, lit.desaturate, lit.brightness);
            double rw, rh;
            rotatedExtent(piece.art, rw, rh);
            castShadow(sh, layout, piece.put, rw, &shape, box.x, box.y, S);
            cairo_set_source_surface(cr, shape.get(), box.x * S, box.y * S);
            cairo_paint(cr);
        }
    }
    blur(shadows, S);
    {
        Painter cr(scene);
        cairo_set_source_surface(cr, shadows.get(), 0, 0);
        cairo_paint(cr);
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

// How much of a shape (at 2x in its box) the set's fronts cover.
double frontShare(const Surface& shape, const IntRect& box, const Surface& fronts) {
    const double total = std::max(1.0, alphaSum(shape));
    return sharedAlpha(fronts, shape, box.x * S, box.y * S) / total;
}

// The hidden objects, each at a place that can carry it, drawn at its size
// there, spread evenly over the three bands of the scene. A set's fronts may
// cover a part of an object, never much.
std::vector<Hidden> placeHidden(const EmojiArt& art, const Theme& theme, const NatureTable& nature,
                                const Places& places, Random& rng, const ObjectChoice& choice, const SetLayout& layout,
                                const Surface& fronts) {
    const std::vector<std::string>& hiddenIcons = choice.hiddenIcons;
    std::vector<Hidden> hidden;
    int inBand[3] = {0, 0, 0};
    const std::vector<Place>& all = places.all();
    struct Candidate {
        Placed p;
        IntRect box;
        Put put;
        std::size_t place;
    };
    // Free spots for an object, up to eight in each third (only in `onlyBand`
    // when it is given); `lap`: how much of its frame may lie over another's.
    auto candidates = [&](const std::string& icon, const Nature& n, int onlyBand, std::size_t skip, double lap = 0.06) {
        std::vector<Candidate> good;
        std::vector<std::size_t> fitting;
        const double third = (H - kBarReserve) / 3.0;
        for (std::size_t k = 0; k < all.size(); ++k)
            if (n.can(all[k].kind) &&
                (onlyBand < 0 || (all[k].y1 + 100 > onlyBand * third && all[k].y0 - 200 < (onlyBand + 1) * third)))
                fitting.push_back(k);
        if (fitting.empty()) return good;
        int perBand[3] = {0, 0, 0};
        for (int attempt = 0; attempt < 900 && good.size() < 24; ++attempt) {
            const std::size_t k = fitting[rng.index(fitting.size())];
            // Things on a support stand upright or nearly; fliers may turn more.
            const double turn = all[k].kind == Spot::Sky ? 0.5 : 0.12;
            const double angle = rng.chance(0.35) ? 0.0 : rng.range(-turn, turn);
            auto extent = [&](double longSide, double& w, double& h) {
                Placed q = sized(art, icon, longSide, angle, 0, 0);
                rotatedExtent(q, w, h);
            };
            Put put;
            if (!places.put(rng, all[k], n, kHiddenSize, extent, put)) continue;
            Placed p = sized(art, icon, put.longSide, angle, put.cx, put.cy);
            double rw, rh;
            rotatedExtent(p, rw, rh);
            int bw = std::max(kMinSide, static_cast<int>(std::ceil(rw)) + 10);
            int bh = std::max(kMinSide, static_cast<int>(std::ceil(rh)) + 10);
            IntRect box{static_cast<int>(std::lround(put.cx - bw / 2.0)),
                        static_cast<int>(std::lround(put.cy - bh / 2.0)), bw, bh};
            if (box.x < 4 || box.y < 4 || box.x + box.w > W - 4 || box.y + box.h > H - kBarReserve) continue;
            const int band = bandOf(box.y + box.h / 2.0);
            if (onlyBand >= 0 && band != onlyBand) continue;
            bool clash = false;
            for (std::size_t j = 0; j < hidden.size() && !clash; ++j)
                clash = j != skip && overlapArea(box, hidden[j].box) >
                                         lap * std::min(box.w * box.h, hidden[j].box.w * hidden[j].box.h);
            for (const IntRect& c : layout.calm)
                if (overlapArea(box, c) > 0.3 * box.w * box.h) clash = true;
            if (!clash && perBand[band] < 8) good.push_back({p, box, put, k}), ++perBand[band];
        }
        return good;
    };
    // The first candidate the set's fronts leave well visible, as a hidden object.
    auto settle = [&](const std::vector<Candidate>& good, const std::string&, Hidden& out) {
        for (const Candidate& c : good) {
            Placed p = c.p;
            p.cx = c.box.x + c.box.w / 2.0;
            p.cy = c.box.y + c.box.h / 2.0;
            Surface shape = renderShape(art, p, c.box, S);
            if (frontShare(shape, c.box, fronts) > 0.2) continue;
            Put put = c.put;
            put.cy += p.cy - c.put.cy;
            put.footY += p.cy - c.put.cy;
            out = Hidden{p, c.box, std::move(shape), put, all[c.place]};
            return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < hiddenIcons.size() && hidden.size() < kObjectsPerLevel; ++i) {
        const std::string& icon = hiddenIcons[i];
        const Nature n = nature.of(icon, theme.setting);
        std::vector<Candidate> good = candidates(icon, n, -1, hidden.size());
        // The candidate in the band with the fewest objects so far; a band
        // short of its fifth, and the top third, which fewer things can
        // reach, are favoured.
        auto need = [&](const Candidate& c) {
            const int band = bandOf(c.box.y + c.box.h / 2.0);
            return inBand[band] - (inBand[band] < 8 ? 10 : 0) - (band == 0 ? 3 : 0);
        };
        std::stable_sort(good.begin(), good.end(),
                         [&](const Candidate& a, const Candidate& b) { return need(a) < need(b); });
        Hidden h;
        if (!settle(good, icon, h)) continue;
        ++inBand[bandOf(h.box.y + h.box.h / 2.0)];
        hidden.push_back(std::move(h));
    }
    // A crowded set: the spares that found no spot may lap a little more over the others.
    for (std::size_t i = 0; i < hiddenIcons.size() && hidden.size() < kObjectsPerLevel; ++i) {
        const std::string& icon = hiddenIcons[i];
        if (std::any_of(hidden.begin(), hidden.end(), [&](const Hidden& h) { return h.art.icon == icon; })) continue;
        Hidden h;
        if (!settle(candidates(icon, nature.of(icon, theme.setting), -1, hidden.size(), 0.2), icon, h)) continue;
        ++inBand[bandOf(h.box.y + h.box.h / 2.0)];
        hidden.push_back(std::move(h));
    }
    // A third still short of its fifth takes objects from the fullest third
    // that can be there as well.
    const int fifth = (static_cast<int>(hidden.size()) + 4) / 5;
    for (int band = 0; band < 3; ++band) {
        for (std::size_t i = hidden.size(); i-- > 0 && inBand[band] < fifth;) {
            const int from = bandOf(hidden[i].box.y + hidden[i].box.h / 2.0);
            if (from == band || inBand[from] <= fifth + 1) continue;
            const std::string icon = hidden[i].art.icon;
            Hidden h;
            if (!settle(candidates(icon, nature.of(icon, theme.setting), band, i), icon, h)) continue;
            hidden[i] = std::move(h);
            --inBand[from];
            ++inBand[band];
        }
        // Or a spare that can be there takes the place of the fullest third's last object.
        for (std::size_t s = 0; s < hiddenIcons.size() && inBand[band] < fifth; ++s) {
            const std::string& icon = hiddenIcons[s];
            if (std::any_of(hidden.begin(), hidden.end(), [&](const Hidden& h) { return h.art.icon == icon; }))
                continue;
            const int fullest = static_cast<int>(std::max_element(inBand, inBand + 3) - inBand);
            std::size_t out = hidden.size();
            for (std::size_t i = hidden.size(); i-- > 0 && out == hidden.size();)
                if (bandOf(hidden[i].box.y + hidden[i].box.h / 2.0) == fullest) out = i;
            if (out == hidden.size() || inBand[fullest] <= fifth + 1) break;
            Hidden h;
            if (!settle(candidates(icon, nature.of(icon, theme.setting), band, out), icon, h)) continue;
            hidden[out] = std::move(h);
            --inBand[fullest];
            ++inBand[band];
        }
    }
    return hidden;
}

// Foreground pieces that lap over some hidden objects (the object then looks
// tucked behind them). With the set's fronts, each keeps every object at
// least ~70% visible.
struct Occluder {
    Placed art;
    IntRect box;
    Surface shape;  // at 2x, in its box
    Put put;
    Spot spot;
};

struct Foreground {
    std::vector<Occluder> occluders;
    std::vector<double> covered;  // per hidden object: alpha the occluders and the set's fronts hide
    std::vector<double> total;    // per hidden object: its whole alpha
};

constexpr double kMostCovered = 0.3;

Foreground placeOccluders(const EmojiArt& art, const Theme& theme, const NatureTable& nature, const Places& places,
                          Random& rng, ClutterDealer& dealer, const std::vector<Hidden>& hidden,
                          const std::vector<GroundPiece>& groundClutter, const SetLayout& layout,
                          const Surface& fronts) {
    Foreground fg;
    fg.covered.assign(hidden.size(), 0.0);
    fg.total.assign(hidden.size(), 0.0);
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        fg.total[i] = alphaSum(hidden[i].alpha2x);
        fg.covered[i] = sharedAlpha(fronts, hidden[i].alpha2x, hidden[i].box.x * S, hidden[i].box.y * S);
    }
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        if (!rng.chance(0.45)) continue;
        const Hidden& h = hidden[i];
        // The cover is of the object's own kind at its depth: a thing on the
        // same line in front of it, or another hanger, flier or floater beside it.
        for (int attempt = 0; attempt < 6; ++attempt) {
            // Cover may take an icon the clutter has used up, like company.
            const std::string icon = dealer.deal(
                [&](const Nature& n, const std::string&) {
                    return places.sizeAt(n, h.place, h.put.footY, kClutterSize) > 0;
                },
                ClutterDealer::kCompanyUses);
            if (icon.empty()) break;
            const double dir = rng.range(0, 2 * M_PI);
            const double dist = std::max(h.art.dw, h.art.dh) * rng.range(0.55, 0.8);
            Place near = h.place;
            near.x0 = near.x1 = h.art.cx + std::cos(dir) * dist;
            near.x0 -= 1;
            near.x1 += 1;
            if (h.put.onLine) {
                near.pxPerMetre = places.scaleAt(h.place, h.put.footY);
                near.line = true;
                near.y0 = near.y1 = h.put.footY + rng.range(2, 8);
            } else near.y0 = near.y1 = h.art.cy + std::sin(dir) * dist, near.y0 -= 200, near.y1 += 200;
            Piece piece;
            const SizeRule rule{kClutterSize.minLong, std::max(h.art.dw, h.art.dh) * 1.3, kClutterSize.stretch};
            Place wide = near;
            wide.x0 -= 200;
            wide.x1 += 200;
            if (!putPiece(art, places, rng, wide, nature.of(icon, theme.setting), icon, rule, 0.1, piece)) continue;
            piece.art.cx = near.x0 + 1;
            piece.put.cx = piece.art.cx;
            if (!h.put.onLine) {
                piece.art.cy = h.art.cy + std::sin(dir) * dist;
                piece.put.cy = piece.art.cy;
            }
            double rw, rh;
            rotatedExtent(piece.art, rw, rh);
            IntRect box{static_cast<int>(std::floor(piece.art.cx - rw / 2)) - 2,
                        static_cast<int>(std::floor(piece.art.cy - rh / 2)) - 2, static_cast<int>(std::ceil(rw)) + 4,
                        static_cast<int>(std::ceil(rh)) + 4};
            // Cover is painted over the clutter: it must not lap over clutter standing nearer than itself.
            if (onGroundPlane(h.place.kind)) {
                const double foot = h.put.onLine ? piece.put.footY : piece.art.cy + rh * 0.4;
                bool behind = false;
                // Nor stand on the ground hidden behind a building, glued to its wall.
                behind = layout.behindBuilding(box.x, box.x + box.w, foot);
                for (const GroundPiece& g : groundClutter)
                    behind = behind || (g.footY > foot + 3 && overlapArea(box, g.box) > 0);
                if (behind) continue;
            }
            Surface shape = renderShape(art, piece.art, box, S);
            bool ok = true;
            std::vector<double> extra(hidden.size(), 0.0);
            for (std::size_t j = 0; j < hidden.size() && ok; ++j) {
                if (overlapArea(box, hidden[j].box) <= 0) continue;
                extra[j] =
                    sharedAlpha(hidden[j].alpha2x, shape, (box.x - hidden[j].box.x) * S, (box.y - hidden[j].box.y) * S);
                if ((fg.covered[j] + extra[j]) / std::max(1.0, fg.total[j]) > kMostCovered) ok = false;
            }
            if (!ok) continue;
            for (std::size_t j = 0; j < hidden.size(); ++j) fg.covered[j] += extra[j];
            fg.occluders.push_back({piece.art, box, std::move(shape), piece.put, piece.spot});
            break;
        }
    }
    return fg;
}

// The occluders laid onto the scene, lit and with their shadows, then the
// set's fronts over everything, then the finish. Returns what covers the
// hidden objects (occluders and fronts), which the item pictures are cut by.
Surface paintForeground(const Theme& theme, const SetLayout& layout, const Places& places, Random& rng,
                        const Foreground& fg, const Surface& fronts, Surface& scene) {
    Surface front(W * S, H * S), shadows(W * S, H * S);
    {
        Painter cr(front), sh(shadows);
        cairo_scale(sh, S, S);
        for (const Occluder& o : fg.occluders) {
            Surface shape = o.shape.clone();
            const Lit lit = lightOn(theme, layout, places, o.art.cx, o.art.cy, o.put.pxPerMetre);
            tint(shape, lit.colour, lit.desaturate, lit.brightness);
            double rw, rh;
            rotatedExtent(o.art, rw, rh);
            castShadow(sh, layout, o.put, rw, &shape, o.box.x, o.box.y, S);
            cairo_set_source_surface(cr, shape.get(), o.box.x * S, o.box.y * S);
            cairo_paint(cr);
        }
    }
    blur(shadows, S);
    {
        Painter cr(scene);
        cairo_set_source_surface(cr, shadows.get(), 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, front.get(), 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, fronts.get(), 0, 0);
        cairo_paint(cr);
    }
    {
        Painter cr(front);
        cairo_set_source_surface(cr, fronts.get(), 0, 0);
        cairo_paint(cr);
    }
    {
        Painter cr(scene);
        cairo_scale(cr, S, S);
        paintFinish(cr, theme, rng, W, H, W * S, H * S);
    }
    return front;
}

// The least visible share of any object: what the foreground, the set's
// fronts and the later objects leave of it.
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

void itemSprites(const EmojiArt& art, const Theme& theme, const SetLayout& layout, const Places& places, int level,
                 const std::vector<Hidden>& hidden, const Surface& scene, const Surface& front, ItemSheets& out,
                 LevelSummary& summary) {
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
        Surface w2 = renderInScene(art, theme, layout, places, h, S);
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
            // A swimmer swims in water that is seen, not over a boat, a pier or the far quay.
            if (kind.place == AnimKind::Water && !inWater(layout, box)) continue;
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
                  const LevelSummary& summary, const std::string& listing) {
    writeFile(pdir / (L + "_things.txt"), listing);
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

// One draw of the level. A draw that leaves a hidden object alone is given
// up before anything is written (unless it is the last one allowed), so the
// caller can draw again from another stream.
LevelSummary drawLevel(const Context& ctx, int level, int attempt, bool last) {
    const EmojiArt& art = ctx.art;
    const Theme& theme = themeForLevel(level);
    const std::string L = levelName(level);
    Random rng(ctx.seed, attempt == 0 ? "level/" + L : "level/" + L + "/again-" + std::to_string(attempt));
    LevelSummary summary;
    summary.name = L;
    summary.location = theme.location;

    auto animPool = animationPool(theme);

    // The set, painted at 2x, and its fronts on a layer of their own.
    Surface scene(W * S, H * S), fronts(W * S, H * S);
    SetLayout layout;
    {
        Painter cr(scene);
        cairo_scale(cr, S, S);
        layout = paintBackdrop(cr, theme, rng, W, H, level);
    }
    {
        Painter cr(fronts);
        cairo_scale(cr, S, S);
        paintFronts(cr, theme, layout);
    }
    const NatureTable nature(ctx.dataDir / "nature.txt");
    const Places places(layout, theme.setting, W, H - kBarReserve);
    const ObjectChoice choice = chooseObjects(ctx, theme, nature, places, rng, animPool);
    const std::vector<Hidden> hidden = placeHidden(art, theme, nature, places, rng, choice, layout, fronts);
    // One dealer for clutter and cover, so that no icon comes back too often in the scene.
    ClutterDealer dealer = clutterDealer(art, theme, nature, rng, choice, hidden);
    // What the scene shows, for the preview (which icons hang on its walls, say).
    const char* preview = std::getenv("ASSETGEN_PREVIEW");
    std::ostringstream listing;
    std::ostringstream* list = preview ? &listing : nullptr;
    for (const Hidden& h : hidden) listThing(list, "object", h.art.icon, h.place.kind, h.put.longSide);
    std::vector<GroundPiece> groundClutter;
    const std::vector<IntRect> clutter =
        paintClutter(art, theme, layout, places, nature, rng, dealer, hidden, scene, groundClutter, list);
    const Foreground fg =
        placeOccluders(art, theme, nature, places, rng, dealer, hidden, groundClutter, layout, fronts);
    for (const Occluder& o : fg.occluders) listThing(list, "cover", o.art.icon, o.spot, o.put.longSide);
    const Surface front = paintForeground(theme, layout, places, rng, fg, fronts, scene);
    summary.leastVisible = leastVisible(hidden, fg, summary.leastVisible);
    for (const Hidden& h : hidden) summary.themed += choice.themed.count(h.art.icon);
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
    itemSprites(art, theme, layout, places, level, hidden, scene, front, sheets, summary);

    int nextObjectId = 1;
    std::vector<MapObject> bgObjects{{nextObjectId++, {0, 0, W, H}, {{"Name", L + "_bg"}}, L + "_bg"}};
    Animations anim;
    animations(art, theme, rng, L, animPool, layout, hidden, nextObjectId, anim);

    spreadMeasures(hidden, clutter, fg, anim.objects, summary);
    if (summary.alone > 0 && !last) return summary;

    std::vector<MapObject> mapObjects;
    for (std::size_t i = 0; i < hidden.size(); ++i)
        mapObjects.push_back({nextObjectId++, hidden[i].box, {{"ID", summary.items[i].first}}, summary.items[i].first});

    if (preview) writePreview(preview, L, sheets, summary, listing.str());

    writeLevelFiles(ctx, L, scene, sheets, anim, tmxDocument(bgObjects, anim.objects, mapObjects, nextObjectId),
                    summary);
    return summary;
}

}  // namespace

// The first draw is the level for nearly every seed; an unlucky one that
// leaves an object alone is drawn again (deterministically: the same seed
// gives the same draws), and only the last draw's failure stops the run.
LevelSummary buildLevel(const Context& ctx, int level) {
    constexpr int kDraws = 4;
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == kDraws - 1;
        LevelSummary summary = drawLevel(ctx, level, attempt, last);
        if (summary.alone == 0 || last) return summary;
    }
}

}  // namespace assetgen
