/*
 * Finds the font files, loads them into a private fontconfig configuration, and measures or draws
 * text with Pango. The order is fixed: locate the files, call initText once, then measure or draw;
 * without initText, layout creation throws. Both measuring and drawing get their layouts from
 * makeLayout, so they agree on font and options. The configuration is shared by the process, while
 * each thread builds its own font map on first use. Since the configuration pointer is read
 * without a lock, initText should finish before other threads start on text.
 */
#include "Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <mutex>
#include <stdexcept>

namespace assetgen {

// The choice is made file by file, so a folder holding just one of the fonts overrides that one
// and the system paths supply the rest. The first file found missing throws here, before any text
// is laid out.
FontFiles FontFiles::locate(const std::filesystem::path& folder) {
    auto pick = [&](const char* name, const char* system) {
        if (!folder.empty() && std::filesystem::exists(folder / name)) return folder / name;
        return std::filesystem::path(system);
    };
    FontFiles f;
    f.latin = pick("DejaVuSerifCondensed-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf");
    f.arabic = pick("Amiri-Bold.ttf", "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Bold.ttf");
    f.cjk = pick("wqy-zenhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    for (const auto* p : {&f.latin, &f.arabic, &f.cjk})
        if (!std::filesystem::exists(*p)) throw std::runtime_error("font file missing: " + p->string());
    return f;
}

const std::filesystem::path& FontFiles::forScript(Script s) const {
    switch (s) {
        case Script::Arabic: return arabic;
        case Script::Cjk: return cjk;
        default: return latin;
    }
}

namespace {
// Set by initText and kept for the life of the process, because the font maps of all threads refer
// to it.
FcConfig* g_config = nullptr;
std::once_flag g_once;

// These must be the family names stored inside the files that initText loads. On a mismatch
// fontconfig would quietly pick another of the loaded faces.
const char* familyFor(const std::string& lang) {
    switch (language(lang).script) {
        case Script::Arabic: return "Amiri";
        case Script::Cjk: return "WenQuanYi Zen Hei";
        default: return "DejaVu Serif Condensed";
    }
}

// One font map per thread, all on the process's private font configuration.
struct ThreadFonts {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    ThreadFonts() {
        // The FreeType backend is requested by name because the cast below needs a
        // fontconfig-based map, which the platform's default need not be.
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        if (!map) throw std::runtime_error("pango has no FreeType font map");
        // The private configuration starts empty, so only the fonts added by initText can be
        // chosen and installed ones do not influence the result. It is set before the context is
        // made.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), g_config);
        context = pango_font_map_create_context(map);
    }
    ~ThreadFonts() {
        g_object_unref(context);
        g_object_unref(map);
    }
};
thread_local std::unique_ptr<ThreadFonts> t_fonts;

// Returns a new layout that the caller must release with g_object_unref. The thread's context is
// reused, so language, direction and font options are set again on each call and nothing carries
// over from the previous text.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const std::string& lang, double size, bool bold) {
    if (!g_config) throw std::logic_error("initText was not called");
    if (!t_fonts) t_fonts = std::make_unique<ThreadFonts>();
    PangoContext* ctx = t_fonts->context;
    pango_context_set_language(ctx, pango_language_from_string(lang.c_str()));
    pango_context_set_base_dir(ctx, language(lang).rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    cairo_font_options_t* opts = cairo_font_options_create();
    // Without hinting, glyph shapes and advances scale smoothly with the size, which keeps the
    // shrinking steps in drawText even.
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, opts);
    cairo_font_options_destroy(opts);
    if (cr) pango_cairo_update_context(cr, ctx);
    PangoLayout* layout = pango_layout_new(ctx);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyFor(lang));
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units, not points, so the result does not depend on a DPI
    // setting. Size 24 is passed as 24 * 1024 = 24576.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    // The string is taken as plain text, not markup, so characters such as & and < appear as they
    // are. The -1 means it ends at the first null byte.
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}
}  // namespace

// Only the first successful call counts; later ones return without looking at their fonts. If
// loading throws, the flag stays unset and a later call tries again.
void initText(const FontFiles& fonts) {
    std::call_once(g_once, [&] {
        g_config = FcConfigCreate();
        for (const auto* p : {&fonts.latin, &fonts.arabic, &fonts.cjk})
            if (!FcConfigAppFontAddFile(g_config, reinterpret_cast<const FcChar8*>(p->c_str())))
                throw std::runtime_error("fontconfig could not load " + p->string());
    });
}

// Gives the logical box in whole pixels, which includes line spacing and side bearings. Nothing is
// shrunk, and outline and shadow are not counted.
void measureText(const std::string& text, const std::string& lang, double size, bool bold, double& w, double& h) {
    PangoLayout* layout = makeLayout(nullptr, text, lang, size, bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    w = logical.width;
    h = logical.height;
    g_object_unref(layout);
}

double drawText(cairo_t* cr, const std::string& text, const std::string& lang, double cx, double cy, double maxWidth,
                TextStyle style) {
    double size = style.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    // Shrinks by 6 percent until text and outline fit: 210 wide at size 40 with a limit of 200 and
    // no outline becomes about 197 at size 37.6. A limit of zero or less means no limit. If no try
    // fits, the fortieth layout, at about 9 percent of the starting size, is drawn anyway.
    for (int tries = 0; tries < 40; ++tries) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(cr, text, lang, size, style.bold);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        if (maxWidth <= 0 || logical.width + 2 * style.outline <= maxWidth) break;
        size *= 0.94;
    }
    // Centre on the ink box vertically (scripts differ a lot in their line boxes)
    // and on the logical box horizontally.
    const double x = cx - logical.x - logical.width / 2.0;
    // The ink box has its own offset within the layout, so that is taken off as well. With cy =
    // 100, ink.y = 10 and ink.height = 20, y is 80 and the ink covers 90 to 110.
    const double y = cy - ink.y - ink.height / 2.0;
    cairo_save(cr);
    // Shadow, outline and fill are painted in this order, each over the one before. A shadow of 5
    // falls 3 to the right and 5 down.
    if (style.shadow > 0) {
        cairo_move_to(cr, x + style.shadow * 0.6, y + style.shadow);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * style.a);
        pango_cairo_show_layout(cr, layout);
    }
    if (style.outline > 0) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, style.or_, style.og, style.ob, style.a);
        // A stroke is centred on the path, so half its width falls inside the glyph and is covered
        // by the fill. Doubling leaves the requested outline outside: 3 gives a line of 6.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // The stroke consumed the path along with the current point, so the position has to be set
    // again before the fill.
    cairo_move_to(cr, x, y);
    cairo_set_source_rgba(cr, style.r, style.g, style.b, style.a);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return size;
}

}  // namespace assetgen
