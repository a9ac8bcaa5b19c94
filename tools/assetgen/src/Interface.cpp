// The interface art: the four interface sheets, the menu and level-selection
// backgrounds, the panel box, the tutorial, the particles and the two small
// home-screen pictures. One warm style: wood, parchment, gold and cream.
#include "Captions.h"
#include "Languages.h"
#include "Paint.h"
#include "SpriteSheet.h"
#include "Tasks.h"
#include "Text.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace assetgen {

namespace {

// The palette is shared by the buttons, panels, banners, glyphs and captions, so a change here
// shows up across the sheets, the tutorial and the home-screen buttons. Lighter and darker shades
// are mostly derived with lighter() and darker() where they are used, and follow the base colour.
const Rgb kWood = hex(0x6b3f22), kWoodDark = hex(0x3e2313), kWoodLight = hex(0x9a6438);
const Rgb kParchment = hex(0xf7e8c6), kParchmentDark = hex(0xe2c896);
const Rgb kGold = hex(0xf2c14e), kGoldDark = hex(0xc98a1c), kCream = hex(0xfff6e0);
const Rgb kRed = hex(0xd2553f), kGreen = hex(0x5a9a3c), kTeal = hex(0x2f8a86), kBlue = hex(0x3f78b8);

using DrawFn = std::function<void(cairo_t*)>;

// Carries what a drawing function needs for one profile and one language. ctx and captions are
// references, so both must outlive the Art; buildInterface keeps the table in a static for this.
// The drawing code works in design units and leaves the pixel scale to frame().
struct Art {
    const Context& ctx;
    int s;             // pixel scale of the profile
    std::string lang;  // language of the words
    const TextTable& captions;
    Random rng;

    // Makes a surface of w by h design units and lets draw() fill it. The surface has w * s by h *
    // s pixels and the painter is scaled by s, so the same numbers serve each profile: a 300 x 92
    // button at s = 2 becomes 600 x 184 pixels. A surface made here is therefore s times too large
    // when it is painted into another frame, and the caller has to scale it back by 1 / s.
    Surface frame(int w, int h, const DrawFn& draw) const {
        Surface out(w * s, h * s);
        Painter cr(out);
        cairo_scale(cr, s, s);
        draw(cr);
        return out;
    }
    // Looks up a caption in the language of this Art. The returned reference belongs to the
    // caption table, not to the Art.
    const std::string& word(const std::string& key) const { return captions.get(key, lang); }
};

// The common look of lettering: cream with a dark wood outline and a shadow, both in proportion to
// the size. A size of 50 gives an outline of 4.5 and a shadow of 4. Callers change the returned
// copy when they need gold letters or plain dark ones without outline.
TextStyle captionStyle(double size) {
    TextStyle t;
    t.size = size;
    t.r = kCream.r;
    t.g = kCream.g;
    t.b = kCream.b;
    t.outline = size * 0.09;
    t.or_ = kWoodDark.r;
    t.og = kWoodDark.g;
    t.ob = kWoodDark.b;
    t.shadow = size * 0.08;
    return t;
}

// A rounded button: dark rim, coloured body with a glossy top, optional pressed look.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb body, bool pressed) {
    // The shadow, the rim and the face are painted in that order, each over the last. The bottom 3
    // units of the height belong to the shadow alone: it runs from y + 3 to y + h, while the rim
    // stops at y + h - 3. The whole button thus stays inside the w by h box, and its visible
    // middle lies 1.5 units above the middle of the box.
    roundedRect(cr, x + 1, y + 3, w - 2, h - 3, radius);
    setColor(cr, {0, 0, 0}, 0.3);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h - 3, radius);
    setColor(cr, kWoodDark);
    cairo_fill(cr);
    // The rim is 6% of the height but at least 3 units, so the minimum takes over below a height
    // of 50. A 92-unit button gets 5.52 units of rim, and one of 44 would get 3 instead of 2.64.
    const double in = std::max(3.0, h * 0.06);
    // A pressed button keeps its outline and size and changes only its shading: both ends of the
    // gradient are darker and the gloss below is left out. The two states can therefore be swapped
    // in place without the edge moving.
    Rgb top = pressed ? darker(body, 0.12) : lighter(body, 0.28),
        bottom = pressed ? darker(body, 0.35) : darker(body, 0.12);
    roundedRect(cr, x + in, y + in, w - 2 * in, h - 3 - 2 * in, radius - in);
    fillVertical(cr, y + in, y + h - in, top, bottom);
    if (!pressed) {
        cairo_save(cr);
        roundedRect(cr, x + in * 2, y + in * 1.5, w - 4 * in, (h - 3) * 0.42, radius - in * 2);
        fillVertical(cr, y + in, y + h * 0.5, {1, 1, 1}, {1, 1, 1}, 0.0);
        // The gloss is white that fades from 0.45 to 0.02 opacity over the upper half of the
        // button. The pattern is built in absolute y, so it must use the same y and h as the shape
        // it fills. cairo_set_source holds its own reference, which is why the pattern can be
        // destroyed after the fill.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.02);
        roundedRect(cr, x + in * 2, y + in * 1.5, w - 4 * in, (h - 3) * 0.42, radius - in * 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

// Puts a caption on a button with half-round ends. The text may use w - 0.7 * h, which keeps it
// off the round ends: 300 x 92 leaves 235.6 units for letters of size 38.64. A pressed caption
// sits 2 units lower, at y = 46 instead of 44. With an empty caption the button stays blank, as
// the popup buttons need.
Surface pillButton(const Art& a, int w, int h, Rgb body, bool pressed, const std::string& caption) {
    return a.frame(w, h, [&](cairo_t* cr) {
        buttonBody(cr, 0, 0, w, h, h / 2.0, body, pressed);
        if (!caption.empty())
            drawText(cr, caption, a.lang, w / 2.0, h / 2.0 - 2 + (pressed ? 2 : 0), w - h * 0.7,
                     captionStyle(h * 0.42));
    });
}

// Simple vector glyphs in cream, centred at (0, 0) in a unit of size u.
void glyph(cairo_t* cr, const std::string& name, double u) {
    // The save and the restore at the end keep line caps, joins, widths and colours from leaking
    // into the caller's drawing. A name that matches no branch draws nothing and reports nothing,
    // so a new glyph needs its branch here before a sheet can use it.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The dark line is stroked first and keeps the path, then the cream fill covers its inner
    // half. At u = 50 the line is 8 units wide, of which 4 remain as a rim outside the shape.
    // Filling first would let the dark line eat into the cream.
    auto strokeAndFill = [&](bool fill) {
        cairo_set_source_rgba(cr, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.85);
        cairo_set_line_width(cr, u * 0.16);
        if (fill) cairo_stroke_preserve(cr);
        else cairo_stroke_preserve(cr);
        setColor(cr, kCream);
        if (fill) cairo_fill(cr);
        else {
            cairo_set_line_width(cr, u * 0.08);
            cairo_stroke(cr);
        }
    };
    if (name == "play") {
        cairo_move_to(cr, -u * 0.3, -u * 0.42);
        cairo_line_to(cr, u * 0.45, 0);
        cairo_line_to(cr, -u * 0.3, u * 0.42);
        cairo_close_path(cr);
        strokeAndFill(true);
    } else if (name == "pause") {
        roundedRect(cr, -u * 0.32, -u * 0.4, u * 0.22, u * 0.8, u * 0.05);
        roundedRect(cr, u * 0.1, -u * 0.4, u * 0.22, u * 0.8, u * 0.05);
        strokeAndFill(true);
    } else if (name == "replay") {
        // Without a fresh path cairo_arc would draw a line from any leftover current point to the
        // start of the arc. The arc runs from -54 to 261 degrees, a sweep of 315, so a gap of 45
        // degrees stays open for the arrowhead.
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, u * 0.34, -M_PI * 0.3, M_PI * 1.45);
        // The ring is an open line, so it gets its rim from two strokes of one path: 0.24 u dark,
        // then 0.12 u cream on top, leaving 0.06 u of dark on either side.
        cairo_set_source_rgba(cr, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.85);
        cairo_set_line_width(cr, u * 0.24);
        cairo_stroke_preserve(cr);
        setColor(cr, kCream);
        cairo_set_line_width(cr, u * 0.12);
        cairo_stroke(cr);
        // Arrowhead at the start of the arc, pointing along it (anticlockwise).
        const double th = -M_PI * 0.3, r = u * 0.34;
        // y grows downwards, so the angle of -54 degrees lies at the upper right, near (0.2 u,
        // -0.275 u). (nx, ny) points outwards along the radius and (dx, dy) is at right angles to
        // it. The tip lies 0.24 u ahead of the arc's start and the base is 0.4 u wide, centred on
        // the ring.
        const double px = std::cos(th) * r, py = std::sin(th) * r;
        const double dx = std::sin(th), dy = -std::cos(th);  // against the arc's direction
        const double nx = std::cos(th), ny = std::sin(th);
        cairo_move_to(cr, px + dx * u * 0.24, py + dy * u * 0.24);
        cairo_line_to(cr, px + nx * u * 0.2, py + ny * u * 0.2);
        cairo_line_to(cr, px - nx * u * 0.2, py - ny * u * 0.2);
        cairo_close_path(cr);
        strokeAndFill(true);
    } else if (name == "home") {
        cairo_move_to(cr, 0, -u * 0.45);
        cairo_line_to(cr, u * 0.45, -u * 0.02);
        cairo_line_to(cr, u * 0.3, -u * 0.02);
        cairo_line_to(cr, u * 0.3, u * 0.4);
        cairo_line_to(cr, u * 0.08, u * 0.4);
        cairo_line_to(cr, u * 0.08, u * 0.12);
        cairo_line_to(cr, -u * 0.08, u * 0.12);
        cairo_line_to(cr, -u * 0.08, u * 0.4);
        cairo_line_to(cr, -u * 0.3, u * 0.4);
        cairo_line_to(cr, -u * 0.3, -u * 0.02);
        cairo_line_to(cr, -u * 0.45, -u * 0.02);
        cairo_close_path(cr);
        strokeAndFill(true);
    } else if (name == "gear") {
        const int teeth = 8;
        // The circle is cut into 16 slices of 22.5 degrees, even ones at the outer radius and odd
        // ones at the inner. Both ends of a slice use the same radius, which gives a flat top or
        // valley, and the line to the next slice becomes the straight side of a tooth.
        for (int i = 0; i < teeth * 2; ++i) {
            double a0 = M_PI * 2 * i / (teeth * 2), a1 = M_PI * 2 * (i + 1) / (teeth * 2);
            double r = (i % 2 == 0) ? u * 0.44 : u * 0.33;
            if (i == 0) cairo_move_to(cr, std::cos(a0) * r, std::sin(a0) * r);
            else cairo_line_to(cr, std::cos(a0) * r, std::sin(a0) * r);
            cairo_line_to(cr, std::cos(a1) * r, std::sin(a1) * r);
        }
        cairo_close_path(cr);
        // The new sub-path stops cairo from joining the gear's outline to the hole. The outline
        // runs with growing angles and the hole is traced backwards, so under cairo's default
        // winding rule the middle stays unfilled. An ordinary cairo_arc here would fill it.
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 0, 0, u * 0.13, 2 * M_PI, 0);
        strokeAndFill(true);
    } else if (name == "next" || name == "previous" || name == "back") {
        // The sign d mirrors the arrow: 1 puts the tip at x = 0.24 u, pointing right, and -1 puts
        // it at -0.24 u. "back" and "previous" give the same picture.
        double d = name == "previous" || name == "back" ? -1 : 1;
        cairo_move_to(cr, -d * u * 0.18, -u * 0.38);
        cairo_line_to(cr, d * u * 0.24, 0);
        cairo_line_to(cr, -d * u * 0.18, u * 0.38);
        cairo_set_source_rgba(cr, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.85);
        cairo_set_line_width(cr, u * 0.3);
        cairo_stroke_preserve(cr);
        setColor(cr, kCream);
        cairo_set_line_width(cr, u * 0.16);
        cairo_stroke(cr);
    } else if (name == "close" || name == "wrong") {
        // The whole cross is drawn dark in the first pass and light in the second. Finishing one
        // bar before starting the other would leave the second bar's dark edge across the first at
        // the crossing. cairo_stroke clears the path, so both passes build it again.
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, -u * 0.28, -u * 0.28);
            cairo_line_to(cr, u * 0.28, u * 0.28);
            cairo_move_to(cr, u * 0.28, -u * 0.28);
            cairo_line_to(cr, -u * 0.28, u * 0.28);
            if (k == 0) {
                cairo_set_source_rgba(cr, kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.9);
                cairo_set_line_width(cr, u * 0.3);
            } else {
                setColor(cr, name == "wrong" ? hex(0xff5a4a) : kCream);
                cairo_set_line_width(cr, u * 0.16);
            }
            cairo_stroke(cr);
        }
    } else if (name == "plus") {
        // Two passes for the same reason as the cross above: both bars must be dark before either
        // is painted cream. The rim is a dark red here instead of the wood colour used by the
        // other glyphs.
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, -u * 0.32, 0);
            cairo_line_to(cr, u * 0.32, 0);
            cairo_move_to(cr, 0, -u * 0.32);
            cairo_line_to(cr, 0, u * 0.32);
            if (k == 0) {
                cairo_set_source_rgba(cr, 0.4, 0.1, 0.05, 0.9);
                cairo_set_line_width(cr, u * 0.3);
            } else {
                setColor(cr, kCream);
                cairo_set_line_width(cr, u * 0.16);
            }
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// A non-empty icon takes precedence over glyphName, which is then ignored; the hint button passes
// an empty glyph name for that reason. The art is drawn at 0.6 of the diameter and a glyph with a
// unit of 0.62, so both stay well inside the rim.
Surface roundButton(const Art& a, int d, Rgb body, bool pressed, const std::string& glyphName,
                    const std::string& icon = "") {
    return a.frame(d, d, [&](cairo_t* cr) {
        buttonBody(cr, 0, 0, d, d, d / 2.0, body, pressed);
        // The button body is 3 units shorter than its box, so its centre lies at d / 2 - 1.5, and
        // that is where the picture goes. On a pressed button it moves down by 2 units, like the
        // caption of a pill button.
        cairo_translate(cr, d / 2.0, d / 2.0 - 1.5 + (pressed ? 2 : 0));
        if (!icon.empty()) a.ctx.art.drawFit(cr, icon, -d * 0.3, -d * 0.3, d * 0.6, d * 0.6);
        else glyph(cr, glyphName, d * 0.62);
    });
}

// A panel in a wooden frame with a gold line: parchment inside, or dark
// leather for the dialogs, whose message is written in white.
void panel(cairo_t* cr, Random& rng, double x, double y, double w, double h, double radius, bool dark = false) {
    // The stains come from the caller's generator. Callers seed one with a fixed tag, so a panel
    // looks the same in each run with the same seed, and drawing something else from that
    // generator before the call would move the stains.
    const Rgb top = dark ? hex(0x5a3a24) : lighter(kParchment, 0.3);
    const Rgb bottom = dark ? hex(0x2f1c10) : kParchmentDark;
    roundedRect(cr, x + 2, y + 6, w - 4, h - 6, radius);
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h - 4, radius);
    fillVertical(cr, y, y + h, kWoodLight, kWoodDark);
    const double b = std::max(8.0, std::min(w, h) * 0.04);
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 4 - 2 * b, radius - b * 0.6);
    fillVertical(cr, y + b, y + h - b, top, bottom);
    // The blobs are centred anywhere in the panel and can be larger than the distance to its edge,
    // so the clip to the inner area keeps them off the wood. The restore after the loop must come
    // before anything else is drawn outside that area.
    cairo_save(cr);
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 4 - 2 * b, radius - b * 0.6);
    cairo_clip(cr);
    for (int i = 0; i < 30; ++i) {
        blobPath(cr, rng, x + rng.range(0, w), y + rng.range(0, h), rng.range(20, 90), rng.range(10, 50), 0.3);
        setColor(cr, darker(bottom, 0.1), dark ? 0.15 : 0.07);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The corner radius shrinks with the inset so the gold line runs roughly parallel to the
    // frame. The floor of 2 keeps it positive when the panel's own radius is small against the
    // border.
    roundedRect(cr, x + b + 6, y + b + 6, w - 2 * b - 12, h - 4 - 2 * b - 12, std::max(2.0, radius - b - 6));
    setColor(cr, kGoldDark, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The picture is fitted into the frame with 2 units left free on each side, so its edge does not
// touch the edge of the sprite.
Surface emojiFrame(const Art& a, int w, int h, const std::string& icon) {
    return a.frame(w, h, [&](cairo_t* cr) { a.ctx.art.drawFit(cr, icon, 2, 2, w - 4, h - 4); });
}

// Lettering without a background. It may use the width less 12 units, which leaves 6 on either
// side for the outline and the shadow. Only the fill colour differs from the usual caption style.
Surface textFrame(const Art& a, int w, int h, const std::string& text, double size, Rgb fill = kCream) {
    return a.frame(w, h, [&](cairo_t* cr) {
        TextStyle st = captionStyle(size);
        st.r = fill.r;
        st.g = fill.g;
        st.b = fill.b;
        drawText(cr, text, a.lang, w / 2.0, h / 2.0, w - 12, st);
    });
}

// A banner (ribbon) carrying a title.
Surface bannerTitle(const Art& a, int w, int h, const std::string& text, Rgb ribbon) {
    return a.frame(w, h, [&](cairo_t* cr) {
        // The horizontal measures are multiples of m, which comes from the height alone, so a
        // wider banner gets a longer ribbon but the same tails. For h = 110, m is 19.8 and a tail
        // is 63.4 units wide.
        double m = h * 0.18;
        for (int side = 0; side < 2; ++side) {
            // The second pass mirrors the first: x0 moves to the right-hand tail and dir turns the
            // notch round. On both sides the notch is cut 1.2 m inwards from the outer edge. The
            // tails are painted first because the ribbon starts at 2 m and has to cover the inner
            // 1.2 m of each.
            double x0 = side ? w - m * 3.2 : 0, dir = side ? -1 : 1;
            cairo_move_to(cr, x0 + (side ? m * 3.2 : 0), h * 0.3);
            cairo_line_to(cr, x0 + (side ? 0 : m * 3.2), h * 0.3);
            cairo_line_to(cr, x0 + (side ? 0 : m * 3.2), h * 0.92);
            cairo_line_to(cr, x0 + (side ? m * 3.2 : 0), h * 0.92);
            cairo_line_to(cr, x0 + (side ? m * 3.2 : 0) + dir * m * 1.2, h * 0.61);
            cairo_close_path(cr);
            setColor(cr, darker(ribbon, 0.35));
            cairo_fill(cr);
        }
        roundedRect(cr, m * 2, h * 0.12, w - m * 4, h * 0.68, h * 0.12);
        setColor(cr, kWoodDark);
        cairo_fill(cr);
        roundedRect(cr, m * 2 + 4, h * 0.12 + 4, w - m * 4 - 8, h * 0.68 - 8, h * 0.1);
        fillVertical(cr, h * 0.12, h * 0.8, lighter(ribbon, 0.2), darker(ribbon, 0.15));
        // The ribbon reaches from 0.12 h to 0.80 h, so its middle is at 0.46 h and not at half the
        // frame. The text width of w - 6 m stays one m inside the ribbon at both ends; on a 620 x
        // 110 banner that is 501.2 units.
        drawText(cr, text, a.lang, w / 2.0, h * 0.46, w - m * 6, captionStyle(h * 0.36));
    });
}

Surface star(const Art& a, int d, bool gold) {
    return a.frame(d, d, [&](cairo_t* cr) {
        // A five-pointed star standing on two points reaches 0.47 d up but only about 0.38 d down.
        // Moving its centre down by 0.04 d makes it look centred in the square frame.
        cairo_translate(cr, d / 2.0, d / 2.0 + d * 0.04);
        // Ten corners, 36 degrees apart, start at the top with -90 degrees and alternate between
        // the outer and the inner radius. Even i are the points and odd i the notches.
        for (int i = 0; i < 10; ++i) {
            double ang = -M_PI / 2 + i * M_PI / 5, r = (i % 2 == 0) ? d * 0.47 : d * 0.2;
            if (i == 0) cairo_move_to(cr, std::cos(ang) * r, std::sin(ang) * r);
            else cairo_line_to(cr, std::cos(ang) * r, std::sin(ang) * r);
        }
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, d * 0.07);
        setColor(cr, gold ? hex(0x8a4a10) : hex(0x3a3030), 0.9);
        cairo_stroke_preserve(cr);
        if (gold) fillVertical(cr, -d / 2.0, d / 2.0, hex(0xfff0a0), kGoldDark);
        else fillVertical(cr, -d / 2.0, d / 2.0, hex(0x9a9090), hex(0x5a5050));
    });
}

// The loose flag is set for the base build only. It then passes a folder named after the sheet as
// the third argument, such as dir / "in-game"; a language build passes an empty path instead.
void writeSheet(const std::filesystem::path& dir, const std::string& name, const SpriteSheet& sheet, bool loose) {
    sheet.write(dir, name, loose ? dir / name : std::filesystem::path());
}

// --- The sheets -----------------------------------------------------------

SpriteSheet loadHome(Art& a) {
    SpriteSheet sh;
    struct B {
        const char* frame;
        const char* caption;
        Rgb colour;
    };
    // Each entry yields two frames of the same size, the plain name and the name with "_h" for the
    // pressed look. The frame names are what the sheet is addressed by, so renaming one means
    // changing its users as well.
    for (const B& b : {B{"ui01_btn_play", "play", kGreen}, B{"ui01_btn_new_game", "new_game", kGold},
                       B{"ui01_btn_resume", "resume", kGreen}, B{"ui01_btn_settings", "settings", kTeal},
                       B{"ui01_btn_more", "more_games", kBlue}}) {
        sh.add(std::string(b.frame) + ".png", pillButton(a, 300, 92, b.colour, false, a.word(b.caption)));
        sh.add(std::string(b.frame) + "_h.png", pillButton(a, 300, 92, b.colour, true, a.word(b.caption)));
    }
    sh.add("ui01_logo.png", a.frame(640, 260, [&](cairo_t* cr) {
        // A local generator with its own tag makes the panel's stains depend only on the seed and
        // the tag. Sprites can be added or reordered around it without changing this picture, and
        // it comes out alike for every language.
        Random r(a.ctx.seed, "logo");
        panel(cr, r, 40, 40, 560, 190, 40);
        // The glass reaches from x = 470 to 630 while the panel ends at 600, so it hangs over the
        // frame's right edge. The frame is larger than the panel to make room for it. The two
        // texts are literals drawn as "en", so the logo is not translated.
        a.ctx.art.drawFit(cr, "magnifying-glass-tilted-left", 470, 0, 160, 160);
        TextStyle t = captionStyle(86);
        t.r = kGold.r;
        t.g = kGold.g;
        t.b = kGold.b;
        t.outline = 7;
        drawText(cr, "Wendlemoor", "en", 300, 145, 470, t);
        TextStyle sub = captionStyle(26);
        sub.r = kWood.r;
        sub.g = kWood.g;
        sub.b = kWood.b;
        sub.outline = 0;
        sub.shadow = 0;
        drawText(cr, "Zedivi Zivozad", "en", 300, 72, 400, sub);
    }));
    sh.add("ui09_bar_bg.png", a.frame(520, 44, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 520, 44, 22);
        setColor(cr, kWoodDark);
        cairo_fill(cr);
        // The groove measures 508 x 32 and the loading bar below 500 x 26. Centred on each other
        // they leave 4 units at the ends and 3 above and below, so the two sizes have to be
        // changed together.
        roundedRect(cr, 6, 6, 508, 32, 16);
        fillVertical(cr, 6, 38, darker(kWood, 0.5), kWood);
    }));
    sh.add("ui09_bar.png", a.frame(500, 26, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 500, 26, 13);
        fillVertical(cr, 0, 26, hex(0xffe08a), kGoldDark);
        roundedRect(cr, 6, 3, 488, 8, 4);
        setColor(cr, {1, 1, 1}, 0.4);
        cairo_fill(cr);
    }));
    sh.add("ui09_loading.png", textFrame(a, 380, 64, a.word("loading"), 40));
    sh.add("ui10_popup.png", a.frame(600, 340, [&](cairo_t* cr) {
        Random r(a.ctx.seed, "popup");
        panel(cr, r, 0, 0, 600, 340, 30, true);
    }));
    sh.add("ui10_popup_button.png", pillButton(a, 200, 70, kGold, false, ""));
    sh.add("ui10_popup_button_h.png", pillButton(a, 200, 70, kGold, true, ""));
    return sh;
}

// The icon is laid on its button at the button's origin, so it has the
// card's size (240 x 300) and draws inside the card's inner border; the
// word is kept clear of that border in every language.
Surface modeIcon(const Art& a, const std::string& mode) {
    return a.frame(240, 300, [&](cairo_t* cr) {
        // The shift brings the 160-unit tile, which starts at x = 25, to the range 40 to 200,
        // centred in the 240-unit frame. The texts at x = 105 land on the same centre line, 120.
        // All positions below are relative to this shift.
        cairo_translate(cr, 15, 50);
        const auto& art = a.ctx.art;
        roundedRect(cr, 25, 22, 160, 140, 18);
        fillVertical(cr, 22, 162, lighter(kParchment, 0.4), kParchmentDark);
        roundedRect(cr, 25, 22, 160, 140, 18);
        setColor(cr, kGoldDark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (mode == "picture") {
            art.drawFit(cr, "teapot", 45, 35, 120, 115);
        } else if (mode == "silhouette") {
            // The teapot gets a surface of its own because flatten() works on a whole surface;
            // used on the card it would catch the tile and border too.
            Surface s = a.frame(120, 115, [&](cairo_t* c) { art.drawFit(c, "teapot", 0, 0, 120, 115); });
            flatten(s, hex(0x2a2035));
            cairo_save(cr);
            cairo_translate(cr, 45, 35);
            // The surface holds a.s pixels per unit and cr is already scaled by a.s, so the two
            // would multiply. At a scale of 2 the 240 x 230 pixel picture would cover twice the
            // intended size; the factor 1 / 2 brings it back to 120 x 115 units.
            cairo_scale(cr, 1.0 / a.s, 1.0 / a.s);
            cairo_set_source_surface(cr, s.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            // Any mode other than the two above ends up here, with "Aa" as a sample of writing
            // that is the same in each language. Only the caption below is translated, under the
            // key "mode_" plus the mode, so a new mode needs a caption as well.
            TextStyle t = captionStyle(64);
            t.r = kWood.r;
            t.g = kWood.g;
            t.b = kWood.b;
            t.outline = 0;
            t.shadow = 0;
            drawText(cr, "Aa", "en", 105, 92, 140, t);
        }
        // The caption is limited to 176 units, from x = 32 to 208 in the frame. The card's gold
        // line runs at 15.6 and 224.4, which leaves about 16 units clear on either side.
        drawText(cr, a.word("mode_" + mode), a.lang, 105, 205, 176, captionStyle(34));
    });
}

SpriteSheet chooseMap(Art& a) {
    SpriteSheet sh;
    sh.add("dot_1.png", a.frame(22, 22, [&](cairo_t* cr) {
        cairo_arc(cr, 11, 11, 9, 0, 2 * M_PI);
        setColor(cr, kWoodDark);
        cairo_fill(cr);
        cairo_arc(cr, 11, 11, 7, 0, 2 * M_PI);
        fillVertical(cr, 4, 18, hex(0xfff0a0), kGoldDark);
    }));
    sh.add("dot_2.png", a.frame(22, 22, [&](cairo_t* cr) {
        cairo_arc(cr, 11, 11, 7, 0, 2 * M_PI);
        setColor(cr, kWoodDark, 0.55);
        cairo_fill(cr);
    }));
    for (bool pressed : {false, true})
        sh.add(pressed ? "ui02_button_h.png" : "ui02_button.png", a.frame(240, 300, [&](cairo_t* cr) {
            // Both states start from the same tag and so get identical stains; the gold veil is
            // then the only difference and the card does not flicker when pressed. The veil is 296
            // high because the panel's body stops 4 units above the frame's bottom, where the
            // shadow shows.
            Random r(a.ctx.seed, "mode-card");
            panel(cr, r, 0, 0, 240, 300, 26);
            if (pressed) {
                roundedRect(cr, 0, 0, 240, 296, 26);
                setColor(cr, kGold, 0.35);
                cairo_fill(cr);
            }
        }));
    for (const char* m : {"picture", "silhouette", "word"}) sh.add(std::string("ui02_") + m + ".png", modeIcon(a, m));
    sh.add("ui02_choose_mode.png", bannerTitle(a, 620, 110, a.word("choose_mode"), kRed));
    sh.add("ui03_back.png", roundButton(a, 84, kRed, false, "back"));
    sh.add("ui03_back_h.png", roundButton(a, 84, kRed, true, "back"));
    sh.add("ui03_frame.png", a.frame(248, 192, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 248, 192, 14);
        fillVertical(cr, 0, 192, kWoodLight, kWoodDark);
        roundedRect(cr, 6, 6, 236, 180, 10);
        fillVertical(cr, 6, 186, kGold, kGoldDark);
        roundedRect(cr, 11, 11, 226, 170, 6);
        setColor(cr, kWoodDark);
        cairo_fill(cr);
    }));
    sh.add("ui03_star.png", star(a, 40, true));
    sh.add("ui03_star_u.png", star(a, 40, false));
    return sh;
}

SpriteSheet inGame(Art& a) {
    SpriteSheet sh;
    sh.add("ui04_bar.png", a.frame(1024, 124, [&](cairo_t* cr) {
        // The clock's tab in the middle, then the long wooden bar.
        roundedRect(cr, 412, 2, 200, 70, 18);
        fillVertical(cr, 2, 72, kWoodLight, kWood);
        roundedRect(cr, 422, 10, 180, 50, 12);
        setColor(cr, kWoodDark, 0.85);
        cairo_fill(cr);
        // The bar starts at y = 36 and is painted over the lower part of the tab, so only the
        // tab's upper 34 units remain in sight. Drawn in the other order, the tab would cut
        // through the bar and its gold edge.
        cairo_rectangle(cr, 0, 36, 1024, 88);
        fillVertical(cr, 36, 124, kWoodLight, kWoodDark);
        Random r(a.ctx.seed, "bar");
        // Short, nearly level strokes imitate wood grain. They come before the gold edge and the
        // darker recess, so the gold covers the grain and the recess dims it.
        for (int i = 0; i < 40; ++i) {
            double y = r.range(40, 120);
            cairo_move_to(cr, r.range(0, 1024), y);
            cairo_rel_line_to(cr, r.range(40, 200), r.range(-2, 2));
            setColor(cr, kWoodDark, 0.25);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, 0, 36, 1024, 5);
        setColor(cr, kGold, 0.9);
        cairo_fill(cr);
        cairo_rectangle(cr, 165, 44, 695, 76);
        setColor(cr, kWoodDark, 0.35);
        cairo_fill(cr);
    }));
    for (bool h : {false, true})
        sh.add(h ? "ui04_frame_h.png" : "ui04_frame.png", a.frame(110, 80, [&](cairo_t* cr) {
            roundedRect(cr, 1, 1, 108, 78, 10);
            setColor(cr, h ? hex(0xffe27a) : kGoldDark);
            cairo_fill(cr);
            roundedRect(cr, 5, 5, 100, 70, 7);
            fillVertical(cr, 5, 75, lighter(kParchment, 0.5), h ? hex(0xfff0b0) : kParchment);
        }));
    sh.add("ui04_hint.png", roundButton(a, 84, kGold, false, "", "magnifying-glass-tilted-right"));
    sh.add("ui04_hint_u.png", a.frame(84, 84, [&](cairo_t* cr) {
        // The state of the hint button without colour: a grey body in the pressed shading and a
        // pale glass. The icon is made on its own surface so that tint() changes it alone and
        // leaves the button as it is.
        buttonBody(cr, 0, 0, 84, 84, 42, hex(0x8a8a8a), true);
        Surface icon =
            a.frame(50, 50, [&](cairo_t* c) { a.ctx.art.drawFit(c, "magnifying-glass-tilted-right", 0, 0, 50, 50); });
        tint(icon, {1, 1, 1}, 1.0, 0.8);
        cairo_save(cr);
        cairo_translate(cr, 17, 16);
        cairo_scale(cr, 1.0 / a.s, 1.0 / a.s);
        cairo_set_source_surface(cr, icon.get(), 0, 0);
        cairo_paint_with_alpha(cr, 0.8);
        cairo_restore(cr);
    }));
    sh.add("ui04_pause.png", roundButton(a, 80, kTeal, false, "pause"));
    sh.add("ui04_next.png", a.frame(46, 72, [&](cairo_t* cr) {
        cairo_translate(cr, 23, 36);
        glyph(cr, "next", 64);
    }));
    // The pressed arrow is smaller, 58 against 64, and moves 2 units in its own direction and 1
    // down. The frame keeps its size, so swapping the sprites moves only the arrow. The previous
    // arrow mirrors this with x = 21.
    sh.add("ui04_next_h.png", a.frame(46, 72, [&](cairo_t* cr) {
        cairo_translate(cr, 25, 37);
        glyph(cr, "next", 58);
    }));
    sh.add("ui04_previous.png", a.frame(46, 72, [&](cairo_t* cr) {
        cairo_translate(cr, 23, 36);
        glyph(cr, "previous", 64);
    }));
    sh.add("ui04_previous_h.png", a.frame(46, 72, [&](cairo_t* cr) {
        cairo_translate(cr, 21, 37);
        glyph(cr, "previous", 58);
    }));
    sh.add("ui04_number.png", a.frame(36, 36, [&](cairo_t* cr) {
        cairo_arc(cr, 18, 18, 17, 0, 2 * M_PI);
        setColor(cr, kCream);
        cairo_fill(cr);
        cairo_arc(cr, 18, 18, 14.5, 0, 2 * M_PI);
        fillVertical(cr, 3, 33, hex(0xf07050), hex(0xb02818));
    }));
    sh.add("ui04_plus.png", a.frame(24, 24, [&](cairo_t* cr) {
        cairo_translate(cr, 12, 12);
        glyph(cr, "plus", 26);
    }));
    sh.add("ui04_wrong.png", a.frame(64, 64, [&](cairo_t* cr) {
        cairo_translate(cr, 32, 32);
        glyph(cr, "wrong", 74);
    }));
    sh.add("ui05_game_complete.png", bannerTitle(a, 600, 116, a.word("well_done"), kGreen));
    sh.add("ui05_game_over.png", bannerTitle(a, 600, 116, a.word("times_up"), kRed));
    // The panel centres this frame 18 units above the best score's line (60
    // units up the 250-unit field) and starts the score 100 units right of
    // that centre, so the trophy and
    // the word sit low in the frame and end just left of the score: they
    // read as one line with it.
    sh.add("ui05_high_score.png", a.frame(300, 130, [&](cairo_t* cr) {
        TextStyle t = captionStyle(30);
        t.r = kGold.r;
        t.g = kGold.g;
        t.b = kGold.b;
        // The frame's centre is (150, 65), so line = 83 is the 18 units down described above, and
        // right = 238 ends the word 12 units before the score begins at 250.
        const double right = 238, line = 83, widest = 150;
        double w = 0, h = 0;
        // The word is set from its right edge, so its width is needed first. The measured width is
        // capped at the same 150 that drawText receives. With w = 90 the word spans 148 to 238 and
        // the trophy 88 to 140, a gap of 8; at the full 150 the trophy starts at x = 28, still
        // inside the frame.
        measureText(a.word("best"), a.lang, t.size, t.bold, w, h);
        w = std::min(w, widest);
        drawText(cr, a.word("best"), a.lang, right - w / 2, line, widest, t);
        a.ctx.art.drawFit(cr, "trophy", right - w - 60, line - 26, 52, 52);
    }));
    sh.add("ui05_score.png", emojiFrame(a, 70, 70, "star"));
    sh.add("ui05_time.png", emojiFrame(a, 70, 70, "stopwatch"));
    // Centred on the panel, the field reaches 15 units further down than a
    // 220-unit frame would (a clear strip on top keeps its centre), so the
    // best score's line has room below it.
    sh.add("ui05_text_bg.png", a.frame(560, 250, [&](cairo_t* cr) {
        cairo_translate(cr, 0, 15);
        roundedRect(cr, 0, 0, 560, 235, 24);
        fillVertical(cr, 0, 235, darker(kWood, 0.2), kWood);
        roundedRect(cr, 4, 4, 552, 227, 20);
        setColor(cr, kGold, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }));
    struct R {
        const char* frame;
        Rgb colour;
        const char* g;
    };
    // As with the home buttons, each entry gives a normal and a pressed frame. The third field
    // must be a name that glyph() knows, or the button comes out without a sign.
    for (const R& r :
         {R{"ui05_next", kGreen, "next"}, R{"ui05_replay", kGold, "replay"}, R{"ui06_menu", kTeal, "home"},
          R{"ui06_play", kGreen, "play"}, R{"ui06_replay", kGold, "replay"}, R{"ui06_settings", kBlue, "gear"}}) {
        sh.add(std::string(r.frame) + ".png", roundButton(a, 110, r.colour, false, r.g));
        sh.add(std::string(r.frame) + "_h.png", roundButton(a, 110, r.colour, true, r.g));
    }
    sh.add("ui06_pause_bg.png", a.frame(260, 768, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 246, 768);
        fillVertical(cr, 0, 768, kWoodLight, kWoodDark);
        Random r(a.ctx.seed, "pause");
        for (int i = 0; i < 60; ++i) {
            double x = r.range(0, 240);
            cairo_move_to(cr, x, r.range(0, 768));
            cairo_rel_line_to(cr, r.range(-2, 2), r.range(60, 200));
            setColor(cr, kWoodDark, 0.25);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // The gold edge overlaps the last 6 units of wood and ends at 248, where the shadow
        // begins. The shadow fades out sideways to the right edge at 260; fillVertical cannot do
        // that, so the gradient is built by hand.
        cairo_rectangle(cr, 240, 0, 8, 768);
        setColor(cr, kGold);
        cairo_fill(cr);
        cairo_rectangle(cr, 248, 0, 12, 768);
        cairo_pattern_t* p = cairo_pattern_create_linear(248, 0, 260, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }));
    return sh;
}

// Used twice: as a frame of the pop-window sheet and, in the base build, as a picture of its own.
// The fixed tag gives both the same stains.
Surface boxPicture(const Art& a) {
    return a.frame(760, 590, [&](cairo_t* cr) {
        Random r(a.ctx.seed, "box");
        panel(cr, r, 0, 0, 760, 590, 36);
    });
}

SpriteSheet popWindow(Art& a) {
    SpriteSheet sh;
    sh.add("ui05_box.png", boxPicture(a));
    sh.add("ui07_bar_bg.png", a.frame(420, 44, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 420, 44, 22);
        fillVertical(cr, 0, 44, kWoodDark, kWood);
    }));
    // The groove and the gold bar after it have the same size, 360 x 18, so a full bar covers the
    // groove exactly. Change one only with the other.
    sh.add("ui07_line.png", a.frame(360, 18, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 360, 18, 9);
        setColor(cr, darker(kWoodDark, 0.3));
        cairo_fill(cr);
    }));
    sh.add("ui07_bar.png", a.frame(360, 18, [&](cairo_t* cr) {
        roundedRect(cr, 0, 0, 360, 18, 9);
        fillVertical(cr, 0, 18, hex(0xffe08a), kGoldDark);
    }));
    sh.add("ui07_button.png", a.frame(48, 48, [&](cairo_t* cr) {
        cairo_arc(cr, 24, 25, 22, 0, 2 * M_PI);
        setColor(cr, kWoodDark);
        cairo_fill(cr);
        cairo_arc(cr, 24, 24, 18, 0, 2 * M_PI);
        fillVertical(cr, 6, 42, kCream, kParchmentDark);
    }));
    sh.add("ui07_close.png", roundButton(a, 64, kRed, false, "close"));
    sh.add("ui07_close_h.png", roundButton(a, 64, kRed, true, "close"));
    sh.add("ui07_delete.png", pillButton(a, 250, 80, kRed, false, a.word("delete_data")));
    sh.add("ui07_delete_h.png", pillButton(a, 250, 80, kRed, true, a.word("delete_data")));
    sh.add("ui07_tell_a_friend.png", pillButton(a, 250, 80, kGreen, false, a.word("tell_friend")));
    sh.add("ui07_tell_a_friend_h.png", pillButton(a, 250, 80, kGreen, true, a.word("tell_friend")));
    sh.add("ui07_music.png", emojiFrame(a, 90, 70, "musical-notes"));
    sh.add("ui07_sound.png", emojiFrame(a, 90, 70, "speaker-high-volume"));
    sh.add("ui07_settings.png", bannerTitle(a, 440, 100, a.word("settings"), kTeal));
    return sh;
}

// --- Full pictures ----------------------------------------------------------

Surface menuBackground(const Art& a, bool levelSelect) {
    const int W = 1024, H = 864;
    // One generator serves the planks and the scattered icons in turn, so an extra random draw
    // early on moves everything after it. The tag differs between the two pictures, which gives
    // each its own arrangement.
    Surface out = a.frame(W, H, [&](cairo_t* cr) {
        Random r(a.ctx.seed, levelSelect ? "bg-levels" : "bg-menu");
        cairo_rectangle(cr, 0, 0, W, H);
        if (levelSelect) {
            fillVertical(cr, 0, H, hex(0x8a5230), hex(0x4a2a16));
            // Planks are 70 units high and set 72 apart, so a 2-unit strip of the base gradient
            // shows as the joint. 864 / 72 gives exactly 12 planks, with none cut off at the
            // bottom.
            for (double y = 0; y < H; y += 72) {
                cairo_rectangle(cr, 0, y, W, 70);
                Rgb c = jitter(r, hex(0x7a4628), 0.04);
                fillVertical(cr, y, y + 70, lighter(c, 0.08), darker(c, 0.12));
                for (int g = 0; g < 6; ++g) {
                    double gy = y + r.range(6, 64);
                    cairo_move_to(cr, 0, gy);
                    // The grain line is built from 80-unit steps with a small wobble. The last
                    // step starts at 960 and ends at 1040, past the edge, so no line stops short
                    // of it.
                    for (double x = 0; x < W; x += 80) cairo_line_to(cr, x + 80, gy + r.range(-2, 2));
                    setColor(cr, darker(c, 0.4), 0.2);
                    cairo_set_line_width(cr, 1.2);
                    cairo_stroke(cr);
                }
            }
        } else {
            fillVertical(cr, 0, H, hex(0xf3c97a), hex(0x8a4a2a));
            paintGlow(cr, W / 2.0, H * 0.32, 620, hex(0xfff0c0), 0.8);
            // Rays.
            for (int i = 0; i < 16; ++i) {
                // Sixteen rays, one every 22.5 degrees and 9 degrees wide. Their length of 1200
                // exceeds the distance to the farthest corner, about 780 units from the glow's
                // centre, so their outer ends stay out of sight.
                double a0 = i * M_PI / 8, a1 = a0 + M_PI / 20;
                cairo_move_to(cr, W / 2.0, H * 0.32);
                cairo_line_to(cr, W / 2.0 + std::cos(a0) * 1200, H * 0.32 + std::sin(a0) * 1200);
                cairo_line_to(cr, W / 2.0 + std::cos(a1) * 1200, H * 0.32 + std::sin(a1) * 1200);
                cairo_close_path(cr);
                cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.08);
                cairo_fill(cr);
            }
        }
        // Scattered treasures around the edges, softly faded.
        const char* icons[] = {"old-key",
                               "teapot",
                               "crown",
                               "compass",
                               "hourglass-done",
                               "crystal-ball",
                               "scroll",
                               "gem-stone",
                               "pocket-watch",
                               "framed-picture",
                               "teddy-bear",
                               "candle",
                               "globe-showing-europe-africa",
                               "magnifying-glass-tilted-left",
                               "books",
                               "violin",
                               "lantern",
                               "ring",
                               "amphora",
                               "feather"};
        for (int i = 0; i < 46; ++i) {
            const char* icon = icons[i % (sizeof icons / sizeof icons[0])];
            // An icon the art does not have is left out before any random number is drawn. The
            // icons after it then take over its numbers, so adding or removing one piece of art
            // changes the layout that follows.
            if (!a.ctx.art.has(icon)) continue;
            double x, y;
            // Positions are drawn again until one lies outside the middle block of 600 x 500
            // units, where the menu's own content goes. About 69% of the area is allowed, so the
            // loop ends quickly. Only the icon's centre is tested; its edge can still reach into
            // the block.
            do {
                x = r.range(-20, W + 20);
                y = r.range(-20, H + 20);
            } while (std::abs(x - W / 2.0) < 300 && std::abs(y - H / 2.0) < 250);
            double size = r.range(50, 110);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, r.range(-0.6, 0.6));
            // The icon is drawn into a group and faded as one picture. Fading its parts one by one
            // would let overlapping shapes show through each other.
            cairo_push_group(cr);
            a.ctx.art.drawFit(cr, icon, -size / 2, -size / 2, size, size);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, levelSelect ? 0.22 : 0.35);
            cairo_restore(cr);
        }
    });
    {
        // This painter has no scale set, unlike the one in frame(), so it works in pixels and
        // takes the surface's real width and height. The vignette and grain come last, over the
        // icons. The grain's tag does not depend on levelSelect, so both backgrounds start from
        // the same sequence.
        Painter cr(out);
        Random r(a.ctx.seed, "menu-grain");
        paintVignette(cr, out.width(), out.height(), 0.5);
        paintGrain(cr, r, out.width(), out.height(), 0.2, 2.0);
    }
    return out;
}

Surface tutorialPicture(const Art& a, int n) {
    const int W = 1024, H = 768;
    const auto& art = a.ctx.art;
    return a.frame(W, H, [&](cairo_t* cr) {
        Random r(a.ctx.seed, "tutorial" + std::to_string(n));
        cairo_rectangle(cr, 0, 0, W, H);
        fillVertical(cr, 0, H, hex(0x6b4026), hex(0x3a2212));
        panel(cr, r, 150, 60, 724, 470, 30);
        // The illustration inside the panel.
        cairo_save(cr);
        roundedRect(cr, 180, 90, 664, 410, 18);
        cairo_clip(cr);
        cairo_rectangle(cr, 180, 90, 664, 410);
        fillVertical(cr, 90, 500, hex(0xe8c890), hex(0xb08050));
        const char* clutter[] = {"teapot",      "books",    "candle", "old-key", "teddy-bear", "red-apple",
                                 "umbrella",    "crown",    "guitar", "compass", "scroll",     "potted-plant",
                                 "alarm-clock", "cherries", "kite",   "bell"};
        for (int i = 0; i < 28; ++i) {
            double x = r.range(190, 834), y = r.range(100, 490), size = r.range(44, 80);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, r.range(-0.5, 0.5));
            // 16 is the number of names in clutter and has to change with the list. With 28 items
            // the first 12 names appear twice. The clutter is drawn from the page's own tag, so
            // each page has its own jumble.
            art.drawFit(cr, clutter[i % 16], -size / 2, -size / 2, size, size);
            cairo_restore(cr);
        }
        cairo_restore(cr);
        // Dims the illustration except for a circle and rings that circle in gold. The hole relies
        // on the circle being traced against the direction of the rectangle under cairo's default
        // winding rule. It has to be called after the clutter and before the pictures that should
        // stay bright.
        auto spotlight = [&](double x, double y, double rad) {
            cairo_save(cr);
            roundedRect(cr, 180, 90, 664, 410, 18);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, x, y, rad, 2 * M_PI, 0);
            cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.55);
            cairo_fill(cr);
            cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
            setColor(cr, kGold);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            cairo_restore(cr);
        };
        switch (n) {
            case 1:
                spotlight(520, 300, 110);
                art.drawFit(cr, "magnifying-glass-tilted-left", 560, 300, 190, 190);
                break;
            case 2:
                // The key is 80 units wide and placed at (430, 250), which puts its middle on the
                // spotlight's centre (470, 290). Moving one means moving the other, and the
                // pointing hand with them.
                spotlight(470, 290, 80);
                art.drawFit(cr, "old-key", 430, 250, 80, 80);
                art.drawFit(cr, "backhand-index-pointing-up", 470, 330, 110, 110);
                art.drawFit(cr, "sparkles", 380, 200, 70, 70);
                break;
            case 3: {
                // This page has no single spot to show, so the whole illustration is dimmed evenly
                // and the three cards lie on top.
                cairo_rectangle(cr, 180, 90, 664, 410);
                cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.55);
                cairo_fill(cr);
                const bool rtl = language(a.lang).rightToLeft;
                for (int k = 0; k < 3; ++k) {
                    // k decides what a card shows and the formula only where it stands: x is 215,
                    // 425 or 635 for left-to-right languages. In a right-to-left language k = 0
                    // goes to 635, so the picture card is still the first one read.
                    double x = 215 + (rtl ? 2 - k : k) * 210;  // read in the language's direction
                    roundedRect(cr, x, 160, 180, 230, 20);
                    fillVertical(cr, 160, 390, lighter(kParchment, 0.3), kParchmentDark);
                    if (k == 0) art.drawFit(cr, "teapot", x + 30, 190, 120, 120);
                    if (k == 1) {
                        Surface s = a.frame(120, 120, [&](cairo_t* c) { art.drawFit(c, "teapot", 0, 0, 120, 120); });
                        flatten(s, hex(0x2a2035));
                        cairo_save(cr);
                        cairo_translate(cr, x + 30, 190);
                        cairo_scale(cr, 1.0 / a.s, 1.0 / a.s);
                        cairo_set_source_surface(cr, s.get(), 0, 0);
                        cairo_paint(cr);
                        cairo_restore(cr);
                    }
                    if (k == 2) {
                        TextStyle t = captionStyle(40);
                        t.r = kWood.r;
                        t.g = kWood.g;
                        t.b = kWood.b;
                        t.outline = 0;
                        t.shadow = 0;
                        // Unlike the fixed "Aa" of the mode card, this shows the object's name in
                        // the page's language, so the three cards stand for the same teapot as
                        // picture, outline and word.
                        drawText(cr, a.ctx.names.name("teapot", a.lang), a.lang, x + 90, 250, 160, t);
                    }
                    drawText(cr,
                             a.word(k == 0   ? "mode_picture"
                                    : k == 1 ? "mode_silhouette"
                                             : "mode_word"),
                             a.lang, x + 90, 350, 170, captionStyle(28));
                }
                break;
            }
            case 4:
                spotlight(600, 260, 90);
                // The glow is drawn after the spotlight and is wider than its ring, 150 against
                // 90, so the light spreads over the ring and into the dimmed part.
                paintGlow(cr, 600, 260, 150, hex(0xfff0a0), 0.7);
                art.drawFit(cr, "light-bulb", 240, 300, 150, 150);
                break;
            // Page 5 and any other number land here. The spotlight is not used, so the clutter
            // stays undimmed behind the three pictures.
            default:
                art.drawFit(cr, "stopwatch", 250, 150, 200, 200);
                art.drawFit(cr, "glowing-star", 520, 150, 130, 130);
                art.drawFit(cr, "trophy", 650, 260, 150, 150);
                break;
        }
        // Caption and page dots.
        drawText(cr, a.word("tut" + std::to_string(n)), a.lang, W / 2.0, 600, 900, captionStyle(44));
        // The dots are 34 units apart and centred on the third, so they run from x = 444 to 580.
        // The 5 matches the page count of the loop in buildInterface; a sixth page would need both
        // changed, and a "tut6" caption.
        for (int k = 1; k <= 5; ++k) {
            cairo_arc(cr, W / 2.0 + (k - 3) * 34, 690, k == n ? 10 : 7, 0, 2 * M_PI);
            setColor(cr, k == n ? kGold : kParchmentDark, k == n ? 1.0 : 0.6);
            cairo_fill(cr);
        }
    });
}

// --- Particles --------------------------------------------------------------

std::string particlePlist(const std::map<std::string, double>& values) {
    // Writes the values as an XML property list. The map is sorted by key, so equal values give an
    // equal file. Keys go in without escaping and must be plain text.
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : values) {
        x << "\t<key>" << k << "</key>\n";
        // These four are written as integers, with any fraction cut off; all other values are
        // written as reals. A new whole-number setting has to be added to this test.
        if (k == "emitterType" || k == "blendFuncSource" || k == "blendFuncDestination" || k == "maxParticles")
            x << "\t<integer>" << static_cast<long>(v) << "</integer>\n";
        else x << "\t<real>" << v << "</real>\n";
    }
    // These entries are the same for every effect. The texture is named, not embedded, so
    // particleTexture.png has to lie beside the property lists; writeParticles puts it there.
    x << "\t<key>textureFileName</key>\n\t<string>particleTexture.png</string>\n"
         "\t<key>textureImageData</key>\n\t<string></string>\n"
         "\t<key>yCoordFlipped</key>\n\t<integer>1</integer>\n"
         "\t<key>positionType</key>\n\t<integer>0</integer>\n"
         "\t<key>absolutePosition</key>\n\t<false/>\n"
         "</dict>\n</plist>\n";
    return x.str();
}

std::map<std::string, double> particleBase() {
    // The starting point for all effects: a short burst in all directions that shrinks from about
    // 30 to 8 and fades from full to zero alpha. Each call returns a fresh map, so the changes for
    // one effect do not reach another. Lengths are in design units, not yet scaled.
    return {{"angle", 90},
            {"angleVariance", 360},
            {"blendFuncSource", 770},
            {"blendFuncDestination", 1},
            {"duration", 0.2},
            {"emitterType", 0},
            {"gravityx", 0},
            {"gravityy", 0},
            {"maxParticles", 40},
            {"maxRadius", 0},
            {"maxRadiusVariance", 0},
            {"minRadius", 0},
            {"minRadiusVariance", 0},
            {"particleLifespan", 0.6},
            {"particleLifespanVariance", 0.2},
            {"radialAccelVariance", 0},
            {"radialAcceleration", 0},
            {"rotatePerSecond", 0},
            {"rotatePerSecondVariance", 0},
            {"rotationEnd", 180},
            {"rotationEndVariance", 90},
            {"rotationStart", 0},
            {"rotationStartVariance", 180},
            {"sourcePositionVariancex", 4},
            {"sourcePositionVariancey", 4},
            {"sourcePositionx", 0},
            {"sourcePositiony", 0},
            {"speed", 160},
            {"speedVariance", 60},
            {"startColorAlpha", 1},
            {"startColorBlue", 0.55},
            {"startColorGreen", 0.9},
            {"startColorRed", 1},
            {"startColorVarianceAlpha", 0},
            {"startColorVarianceBlue", 0.1},
            {"startColorVarianceGreen", 0.1},
            {"startColorVarianceRed", 0},
            {"finishColorAlpha", 0},
            {"finishColorBlue", 0.2},
            {"finishColorGreen", 0.6},
            {"finishColorRed", 1},
            {"finishColorVarianceAlpha", 0},
            {"finishColorVarianceBlue", 0},
            {"finishColorVarianceGreen", 0},
            {"finishColorVarianceRed", 0},
            {"startParticleSize", 30},
            {"startParticleSizeVariance", 10},
            {"finishParticleSize", 8},
            {"finishParticleSizeVariance", 4},
            {"tangentialAccelVariance", 0},
            {"tangentialAcceleration", 0}};
}

void writeParticles(const Art& a, const std::filesystem::path& dir) {
    const double k = a.s;
    // Converts lengths, speeds and accelerations to the profile's pixels; times, counts, angles
    // and colours keep their values. At a scale of 2 a speed of 160 becomes 320 and a gravity of
    // -220 becomes -440. The map is taken by value, so the caller's copy is unchanged, and scaling
    // comes last, after the effect's own settings. Scaling a map twice would double the effect.
    auto scaled = [&](std::map<std::string, double> m) {
        for (const char* key : {"speed", "speedVariance", "startParticleSize", "startParticleSizeVariance",
                                "finishParticleSize", "finishParticleSizeVariance", "sourcePositionVariancex",
                                "sourcePositionVariancey", "gravityx", "gravityy", "maxRadius", "maxRadiusVariance",
                                "minRadius", "radialAcceleration", "tangentialAcceleration"})
            m[key] *= k;
        return m;
    };
    auto tap = particleBase();
    writeFile(dir / "tap_correct.plist", particlePlist(scaled(tap)));
    auto skill = particleBase();
    skill["maxParticles"] = 90;
    skill["duration"] = 0.35;
    skill["speed"] = 230;
    skill["particleLifespan"] = 0.9;
    skill["startParticleSize"] = 42;
    skill["startColorBlue"] = 0.3;
    skill["startColorGreen"] = 0.85;
    skill["gravityy"] = -220;
    writeFile(dir / "skill_bonus.plist", particlePlist(scaled(skill)));
    auto hint = particleBase();
    // This effect switches the emitter type and is the only one to set the two radii and the
    // turning speed, which are zero in the base.
    hint["emitterType"] = 1;
    hint["maxParticles"] = 60;
    hint["duration"] = 1.2;
    hint["maxRadius"] = 90;
    hint["minRadius"] = 10;
    hint["rotatePerSecond"] = 200;
    hint["particleLifespan"] = 1.0;
    hint["startColorRed"] = 1;
    hint["startColorGreen"] = 0.97;
    hint["startColorBlue"] = 0.7;
    hint["finishColorRed"] = 1;
    hint["finishColorGreen"] = 0.85;
    hint["finishColorBlue"] = 0.3;
    hint["startParticleSize"] = 34;
    writeFile(dir / "hint.plist", particlePlist(scaled(hint)));
    writePng(a.frame(32, 32,
                     [&](cairo_t* cr) {
                         paintGlow(cr, 16, 16, 16, {1, 1, 1}, 1.0);
                         // Four thin diamonds through the centre, turned by 45 degrees each, make
                         // a star of eight points over the glow. Even ones, upright and level, are
                         // stronger at 0.9; the diagonals have 0.5. The points reach 15 of the 16
                         // units to the edge, so none is cut off.
                         for (int i = 0; i < 4; ++i) {
                             cairo_save(cr);
                             cairo_translate(cr, 16, 16);
                             cairo_rotate(cr, i * M_PI / 4);
                             cairo_move_to(cr, -15, 0);
                             cairo_line_to(cr, 0, -1.6);
                             cairo_line_to(cr, 15, 0);
                             cairo_line_to(cr, 0, 1.6);
                             cairo_close_path(cr);
                             cairo_set_source_rgba(cr, 1, 1, 1, i % 2 ? 0.5 : 0.9);
                             cairo_fill(cr);
                             cairo_restore(cr);
                         }
                     }),
             dir / "particleTexture.png");
}

}  // namespace

void buildInterface(const Context& ctx, const Profile& profile, const std::string& lang) {
    // The table is read once, on the first call, and shared by later calls for other profiles and
    // languages. A later call with a different dataDir still uses the first table. Being static,
    // it also outlives each Art that refers to it.
    static const TextTable captions(ctx.dataDir / "captions.csv");
    Art a{ctx, profile.scale, lang.empty() ? "en" : lang, captions,
          Random(ctx.seed, std::string("ui/") + profile.folder + "/" + lang)};
    const auto root = ctx.out / profile.folder;
    // An empty language means the base build: words in English, written straight into the
    // profile's folder. A named language writes to its own "ui-" folder beneath it and stops after
    // the pages with words, so passing "en" is not the same as passing nothing.
    const bool base = lang.empty();
    const auto dir = base ? root : root / ("ui-" + lang);
    // Every sheet carries words somewhere, so each language gets all four.
    writeSheet(dir, "load-home", loadHome(a), base);
    writeSheet(dir, "choose-map", chooseMap(a), base);
    writeSheet(dir, "in-game", inGame(a), base);
    writeSheet(dir, "pop-window", popWindow(a), base);
    // Null when the variable is not set, which turns the previews off. When it is set, the profile
    // of scale 1 also writes lossless copies there; the language in the tutorial's file name keeps
    // one language from overwriting another.
    const char* preview = std::getenv("ASSETGEN_PREVIEW");
    for (int n = 1; n <= 5; ++n) {
        Surface pic = tutorialPicture(a, n);
        writeJpeg(pic, dir / "tutorial" / ("tutorial_" + std::to_string(n) + ".jpg"), 88);
        if (preview && profile.scale == 1)
            writePng(pic, std::filesystem::path(preview) / ("tutorial_" + a.lang + "_" + std::to_string(n) + ".png"));
    }
    writePng(pillButton(a, 170, 64, kGold, false, a.word("skip") + " \u203A"), dir / "tutorial" / "tutorial_skip.png");
    // What follows carries no translated words, so it is made once per profile and not again for
    // each language.
    if (!base) return;
    writePng(boxPicture(a), dir / "ui05_box.png");
    Surface menu = menuBackground(a, false), levels = menuBackground(a, true);
    writeJpeg(menu, dir / "ui01_menu_bg.jpg", 88);
    writeJpeg(levels, dir / "ui03_bg.jpg", 88);
    if (preview && profile.scale == 1) {
        writePng(menu, std::filesystem::path(preview) / "ui01_menu_bg.png");
        writePng(levels, std::filesystem::path(preview) / "ui03_bg.png");
    }
    writeParticles(a, dir / "particles");
    if (profile.scale == 1) {
        // Fixed-size pictures of the home screen, read from the 1024 folder by path.
        Art one{ctx, 1, "en", captions, Random(ctx.seed, "ui/home-pictures")};
        // These use the Art of scale 1, so their sizes are final pixels. The 72-unit button is
        // smaller than its frame, and the icon is centred across it: 20 + 20 equals 4 + 36 here,
        // and 24 + 22 equals 10 + 36 for the next one.
        Surface policy = one.frame(80, 96, [&](cairo_t* cr) {
            buttonBody(cr, 4, 8, 72, 72, 36, kTeal, false);
            ctx.art.drawFit(cr, "locked", 20, 22, 40, 40);
        });
        Surface more = one.frame(93, 80, [&](cairo_t* cr) {
            buttonBody(cr, 10, 4, 72, 72, 36, kBlue, false);
            ctx.art.drawFit(cr, "video-game", 24, 18, 44, 40);
        });
        // The game names these by "ui-1024X768/..." in both profiles: found from
        // the resources folder itself, or (the same name) along a search path.
        for (const auto& d : {dir, dir / profile.folder}) {
            // The same two surfaces are written to both folders, so the copies cannot differ.
            writePng(policy, d / "privacy-policy.png");
            writePng(more, d / "more-apps.png");
        }
    }
}

}  // namespace assetgen
