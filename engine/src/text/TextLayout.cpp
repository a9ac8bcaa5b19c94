#include "engine/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/TextUtf8.h"
#include "text/FontFace.h"
#include "text/LineBreakRules.h"

namespace engine {

namespace {

// Longer texts are cut here (with a log line): a label never needs more,
// and the bidi and shaping libraries count in int.
constexpr size_t kMaxCodepoints = size_t(1) << 20;

std::u32string cleanText(const std::u32string& in) {
    std::u32string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (c == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < in.size() && in[i + 1] == U'\n') ++i;
        } else if (c == U'\n' || c == U'\u2028' || c == U'\u2029') {
            out.push_back(U'\n');
        } else if (c == U'\t') {
            out.push_back(U' ');
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // other control characters show nothing and take no room
        } else {
            out.push_back(c);
        }
    }
    return out;
}

float sanitizeExtent(float v) { return std::isfinite(v) && v > 0 ? v : 0.f; }

struct ShapedGlyph {
    uint32_t glyphId;
    uint32_t cluster;
    float advance;
    float xOffset;
    float yOffset;
};

struct Run {
    size_t start, end;
    FriBidiLevel level;
    hb_script_t script;
};

class Shaper {
public:
    Shaper(hb_font_t* font, hb_language_t language) : font_(font), language_(language), buffer_(hb_buffer_create()) {}
    ~Shaper() { hb_buffer_destroy(buffer_); }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // Shapes text[run.start, run.end) with the whole text as context, so that
    // joining sees the neighbours. Glyphs come out in visual order.
    void shape(const std::u32string& text, const Run& run, std::vector<ShapedGlyph>& out) {
        out.clear();
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()), int(text.size()),
                            unsigned(run.start), int(run.end - run.start));
        hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, run.script);
        if (language_ != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer_, language_);
        hb_shape(font_, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        out.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            out.push_back({infos[i].codepoint, infos[i].cluster, float(positions[i].x_advance) / 64.f,
                           float(positions[i].x_offset) / 64.f, float(positions[i].y_offset) / 64.f});
    }

private:
    hb_font_t* font_;
    hb_language_t language_;
    hb_buffer_t* buffer_;
};

bool isNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// The script of every character of text[start, end): neutral characters
// (spaces, digits, punctuation, marks) take the script before them, or the
// first one after them at the start of the paragraph.
std::vector<hb_script_t> resolveScripts(const std::u32string& text, size_t start, size_t end) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(end - start);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = start; i < end; ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        if (isNeutralScript(s)) s = last;
        else last = s;
        scripts[i - start] = s;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    for (size_t k = scripts.size(); k-- > 0;) {
        if (scripts[k] == HB_SCRIPT_INVALID) scripts[k] = next;
        else next = scripts[k];
    }
    return scripts;
}

// Runs of one level and one script over text[start, end) (logical order).
void splitRuns(size_t paragraphStart, size_t start, size_t end, const std::vector<FriBidiLevel>& levels,
               const std::vector<hb_script_t>& scripts, std::vector<Run>& runs) {
    runs.clear();
    for (size_t i = start; i < end;) {
        const FriBidiLevel level = levels[i - paragraphStart];
        const hb_script_t script = scripts[i - paragraphStart];
        size_t j = i + 1;
        while (j < end && levels[j - paragraphStart] == level && scripts[j - paragraphStart] == script) ++j;
        runs.push_back({i, j, level, script});
        i = j;
    }
}

// Puts the runs of one line into display order: from the highest level down
// to the lowest odd one, every stretch of runs at that level or above is
// reversed.
void reorderRuns(std::vector<Run>& runs) {
    if (runs.empty()) return;
    FriBidiLevel highest = 0, lowestOdd = FriBidiLevel(127);
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    for (int level = highest; level >= int(lowestOdd); --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    }
}

struct LineRange {
    size_t start, end;
};

// Greedy line breaking of text[start, end) at `maxWidth` (0: no wrapping),
// with the advance of each character from shaping the whole paragraph.
void breakLines(const std::u32string& text, size_t start, size_t end, const std::vector<float>& advance,
                const std::vector<bool>& clusterStart, float maxWidth, std::vector<LineRange>& out) {
    if (start == end) {
        out.push_back({start, end});
        return;
    }
    if (maxWidth <= 0) {
        out.push_back({start, end});
        return;
    }
    const float limit = maxWidth + 0.01f;
    size_t lineStart = start;
    while (lineStart < end) {
        size_t lineEnd = end;
        size_t lastBreak = 0;
        bool haveBreak = false;
        float width = 0;
        for (size_t i = lineStart; i < end; ++i) {
            if (i > lineStart && clusterStart[i - start] && text::canBreakBefore(text, start, i)) {
                lastBreak = i;
                haveBreak = true;
            }
            width += advance[i - start];
            if (i > lineStart && width > limit && !text::isBreakSpace(text[i])) {
                if (haveBreak) {
                    lineEnd = lastBreak;
                } else {
                    // No break opportunity: break between characters, at the
                    // start of the cluster that overflows.
                    size_t j = i;
                    while (j > lineStart && !clusterStart[j - start]) --j;
                    if (j == lineStart) {
                        // The first cluster alone is too wide: it keeps its line.
                        j = lineStart + 1;
                        while (j < end && !clusterStart[j - start]) ++j;
                    }
                    lineEnd = j;
                }
                break;
            }
        }
        out.push_back({lineStart, lineEnd});
        lineStart = lineEnd;
    }
}

// Centred text that wraps reads best with lines of about equal length
// rather than a full line over a lone word: the narrowest width that still
// gives the greedy breaking's number of lines.
void breakLinesBalanced(const std::u32string& text, size_t start, size_t end, const std::vector<float>& advance,
                        const std::vector<bool>& clusterStart, float maxWidth, std::vector<LineRange>& out) {
    std::vector<LineRange> greedy;
    breakLines(text, start, end, advance, clusterStart, maxWidth, greedy);
    if (greedy.size() < 2) {
        out.insert(out.end(), greedy.begin(), greedy.end());
        return;
    }
    std::vector<LineRange> trial;
    float narrow = maxWidth / float(greedy.size() + 1), wide = maxWidth;
    for (int step = 0; step < 14 && wide - narrow > 0.5f; ++step) {
        const float middle = (narrow + wide) / 2;
        trial.clear();
        breakLines(text, start, end, advance, clusterStart, middle, trial);
        if (trial.size() <= greedy.size()) wide = middle;
        else narrow = middle;
    }
    trial.clear();
    breakLines(text, start, end, advance, clusterStart, wide, trial);
    const std::vector<LineRange>& chosen = trial.size() <= greedy.size() ? trial : greedy;
    out.insert(out.end(), chosen.begin(), chosen.end());
}

}  // namespace

TextLayout layoutText(const std::shared_ptr<Font>& font, std::string_view utf8, const TextStyle& style) {
    TextLayout out;
    out.font = font;
    const float boxWidth = sanitizeExtent(style.dimensions.width);
    const float boxHeight = sanitizeExtent(style.dimensions.height);
    if (!font) {
        logLine("text", "Can't lay out text without a font");
        out.size = {boxWidth, boxHeight};
        return out;
    }
    const FontMetrics& metrics = font->metrics();
    out.lineHeight = metrics.lineHeight;
    out.ascent = metrics.ascent;
    out.descent = metrics.descent;

    size_t invalid = 0;
    out.text = cleanText(decodeUtf8(utf8, &invalid));
    if (invalid > 0) logLine("text", "Replaced %zu invalid UTF-8 sequence(s) in a text", invalid);
    if (out.text.size() > kMaxCodepoints) {
        logLine("text", "Text of %zu characters cut to %zu", out.text.size(), kMaxCodepoints);
        out.text.resize(kMaxCodepoints);
    }
    const std::u32string& text = out.text;

    hb_font_t* hbFont = font->internals().hbFont;
    const hb_language_t language =
        style.language.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(style.language.c_str(), -1);
    Shaper shaper(hbFont, language);
    std::vector<ShapedGlyph> shaped;
    std::vector<Run> runs;
    std::vector<Run> logicalRuns;
    std::vector<std::vector<ShapedGlyph>> logicalGlyphs;  // per logical run
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<float> advance;
    std::vector<bool> clusterStart;
    std::vector<LineRange> lineRanges;
    // Ink extents of a line, relative to its origin on the baseline (y down).
    struct LineInk {
        bool any;
        float left, right, top, bottom;
        void add(float x0, float x1, float y0, float y1) {
            left = any ? std::min(left, x0) : x0;
            right = any ? std::max(right, x1) : x1;
            top = any ? std::min(top, y0) : y0;
            bottom = any ? std::max(bottom, y1) : y1;
            any = true;
        }
    };
    std::vector<LineInk> inks;

    size_t paragraphStart = 0;
    while (!text.empty() && paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        const size_t length = paragraphEnd - paragraphStart;
        const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data() + paragraphStart);

        // Direction: the paragraph's from its first strong character, then
        // the embedding level of every character.
        FriBidiParType base = FRIBIDI_PAR_ON;
        types.assign(length, 0);
        brackets.assign(length, 0);
        levels.assign(length, 0);
        if (length > 0) {
            fribidi_get_bidi_types(chars, FriBidiStrIndex(length), types.data());
            fribidi_get_bracket_types(chars, FriBidiStrIndex(length), types.data(), brackets.data());
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(length), &base,
                                                    levels.data()) == 0) {
                base = FRIBIDI_PAR_LTR;
                levels.assign(length, 0);
            }
        }
        const bool paragraphRtl = FRIBIDI_IS_RTL(base);
        const std::vector<hb_script_t> scripts = resolveScripts(text, paragraphStart, paragraphEnd);

        // Widths for line breaking: shape the paragraph's runs in logical
        // order and give each cluster's advance to its first character.
        advance.assign(length, 0.f);
        clusterStart.assign(length, false);
        splitRuns(paragraphStart, paragraphStart, paragraphEnd, levels, scripts, logicalRuns);
        logicalGlyphs.resize(std::max(logicalGlyphs.size(), logicalRuns.size()));
        for (size_t r = 0; r < logicalRuns.size(); ++r) {
            shaper.shape(text, logicalRuns[r], logicalGlyphs[r]);
            for (const ShapedGlyph& g : logicalGlyphs[r]) {
                if (g.cluster < paragraphStart || g.cluster >= paragraphEnd) continue;
                advance[g.cluster - paragraphStart] += g.advance;
                clusterStart[g.cluster - paragraphStart] = true;
            }
        }

        lineRanges.clear();
        if (style.hAlign == TextHAlign::Center)
            breakLinesBalanced(text, paragraphStart, paragraphEnd, advance, clusterStart, boxWidth, lineRanges);
        else breakLines(text, paragraphStart, paragraphEnd, advance, clusterStart, boxWidth, lineRanges);

        for (const LineRange& range : lineRanges) {
            TextLine line;
            line.start = range.start;
            line.end = range.end;
            line.rightToLeft = paragraphRtl;
            line.firstGlyph = out.glyphs.size();
            size_t inkEnd = range.end;
            while (inkEnd > range.start && text::isBreakSpace(text[inkEnd - 1])) --inkEnd;
            if (range.end > range.start) {
                // Resets the levels of the line's trailing spaces before
                // reordering; on failure the levels simply stay as they are.
                const FriBidiLevel reordered = fribidi_reorder_line(
                    0, types.data(), FriBidiStrIndex(range.end - range.start),
                    FriBidiStrIndex(range.start - paragraphStart), base, levels.data(), nullptr, nullptr);
                (void)reordered;
            }
            splitRuns(paragraphStart, range.start, inkEnd, levels, scripts, runs);
            reorderRuns(runs);
            float pen = 0;
            LineInk ink{false, 0, 0, 0, 0};
            for (const Run& run : runs) {
                // A run that the paragraph's shaping already saw whole (the
                // usual case: a line that did not wrap) is not shaped again.
                const std::vector<ShapedGlyph>* glyphs = nullptr;
                auto seen = std::lower_bound(logicalRuns.begin(), logicalRuns.end(), run.start,
                                             [](const Run& r, size_t start) { return r.start < start; });
                if (seen != logicalRuns.end() && seen->start == run.start && seen->end == run.end &&
                    seen->level == run.level && seen->script == run.script)
                    glyphs = &logicalGlyphs[size_t(seen - logicalRuns.begin())];
                if (!glyphs) {
                    shaper.shape(text, run, shaped);
                    glyphs = &shaped;
                }
                for (const ShapedGlyph& g : *glyphs) {
                    PlacedGlyph placed;
                    placed.glyphId = g.glyphId;
                    placed.cluster = g.cluster;
                    placed.x = pen + g.xOffset;
                    placed.y = -g.yOffset;  // relative to the baseline until the line is placed
                    placed.advance = g.advance;
                    placed.line = uint32_t(out.lines.size());
                    placed.rightToLeft = (run.level & 1) != 0;
                    out.glyphs.push_back(placed);
                    pen += g.advance;
                    hb_glyph_extents_t extents{};
                    if (hb_font_get_glyph_extents(hbFont, g.glyphId, &extents) && extents.width != 0 &&
                        extents.height != 0) {
                        const float x0 = placed.x + float(extents.x_bearing) / 64.f;
                        const float x1 = x0 + float(extents.width) / 64.f;
                        const float y0 = placed.y - float(extents.y_bearing) / 64.f;
                        const float y1 = y0 - float(extents.height) / 64.f;
                        ink.add(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
                    }
                }
            }
            line.width = pen;
            line.glyphCount = out.glyphs.size() - line.firstGlyph;
            out.lines.push_back(line);
            inks.push_back(ink);
        }
        paragraphStart = paragraphEnd + 1;
    }

    // Sizes and alignment.
    float widest = 0;
    for (const TextLine& line : out.lines) widest = std::max(widest, line.width);
    const float textHeight = float(out.lines.size()) * out.lineHeight;
    auto alignedX = [&](const TextLine& line, float width) {
        if (style.hAlign == TextHAlign::Center) return (width - line.width) / 2;
        if (style.hAlign == TextHAlign::Right) return width - line.width;
        return 0.f;
    };
    out.size.height = boxHeight > 0 ? boxHeight : textHeight;
    float shift = 0;
    if (boxWidth > 0) {
        out.size.width = boxWidth;
    } else {
        // The tight width also takes in ink that hangs over the ends of the
        // lines (a swash, the tail of a "j"), so that nothing gets cut off.
        float inkMin = 0, inkMax = widest;
        for (size_t k = 0; k < out.lines.size(); ++k) {
            if (!inks[k].any) continue;
            const float x = alignedX(out.lines[k], widest);
            inkMin = std::min(inkMin, x + inks[k].left);
            inkMax = std::max(inkMax, x + inks[k].right);
        }
        shift = std::ceil(-inkMin);
        out.size.width = std::ceil(inkMax + shift - 0.01f);
    }
    const float alignWidth = boxWidth > 0 ? boxWidth : widest;
    float top = 0;
    if (boxHeight > 0) {
        if (style.vAlign == TextVAlign::Center) top = std::round((boxHeight - textHeight) / 2);
        else if (style.vAlign == TextVAlign::Bottom) top = boxHeight - textHeight;
    }
    LineInk all{false, 0, 0, 0, 0};
    for (size_t k = 0; k < out.lines.size(); ++k) {
        TextLine& line = out.lines[k];
        line.top = top + float(k) * out.lineHeight;
        line.baseline = line.top + out.ascent;
        line.x = alignedX(line, alignWidth) + shift;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            out.glyphs[g].x += line.x;
            out.glyphs[g].y += line.baseline;
        }
        if (inks[k].any)
            all.add(line.x + inks[k].left, line.x + inks[k].right, line.baseline + inks[k].top,
                    line.baseline + inks[k].bottom);
    }
    if (all.any) out.inkBounds = Rect(all.left, all.top, all.right - all.left, all.bottom - all.top);
    return out;
}

Size measureText(const std::shared_ptr<Font>& font, std::string_view utf8, const TextStyle& style) {
    return layoutText(font, utf8, style).size;
}

}  // namespace engine
