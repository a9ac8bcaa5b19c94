/* HarfBuzz links and shapes over FreeType with its own Unicode data (no GLib
   or ICU): Latin text maps to the font's glyphs with advances, and Arabic
   letters take their joined forms, not the isolated ones. argv[1] is a font
   with Arabic. */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <stdio.h>

static unsigned shape(hb_buffer_t* buffer, hb_font_t* font, const char* text, hb_glyph_info_t** glyphs,
                      hb_glyph_position_t** positions) {
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, text, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, NULL, 0);
    unsigned count = 0;
    *glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    *positions = hb_buffer_get_glyph_positions(buffer, &count);
    return count;
}

int main(int argc, char** argv) {
    FT_Library library;
    FT_Face face;
    if (argc < 2 || FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
        printf("harfbuzz: can't open the font\n");
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, 32);
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();

    hb_glyph_info_t* glyphs;
    hb_glyph_position_t* positions;
    const char* latin = "Zandrel";
    unsigned n = shape(buffer, font, latin, &glyphs, &positions);
    if (n != 7) {
        printf("harfbuzz: \"%s\" gave %u glyphs\n", latin, n);
        return 1;
    }
    for (unsigned i = 0; i < n; ++i)
        if (glyphs[i].codepoint != FT_Get_Char_Index(face, (FT_ULong)latin[i]) || positions[i].x_advance <= 0) {
            printf("harfbuzz: glyph %u of \"%s\" is wrong\n", i, latin);
            return 1;
        }

    /* beh beh beh: the middle one joins on both sides. */
    n = shape(buffer, font, "\xd8\xa8\xd8\xa8\xd8\xa8", &glyphs, &positions);
    FT_UInt isolated = FT_Get_Char_Index(face, 0x0628);
    if (n != 3 || isolated == 0 || glyphs[1].codepoint == isolated || glyphs[1].codepoint == 0) {
        printf("harfbuzz: Arabic did not join (%u glyphs)\n", n);
        return 1;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    FT_Done_FreeType(library);
    return 0;
}
