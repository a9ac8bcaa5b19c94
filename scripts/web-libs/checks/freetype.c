/* FreeType links and renders: a glyph of a real font (the path in argv[1])
   comes out as a non-empty bitmap, and a truncated font file is refused. */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        printf("freetype: give a font file\n");
        return 1;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        printf("freetype: can't open %s\n", argv[1]);
        return 1;
    }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    /* FreeType reads a memory face straight from this buffer without copying it, so the buffer has
       to outlive the face. */
    unsigned char* font = malloc((size_t)size);
    if (fread(font, 1, (size_t)size, f) != (size_t)size) return 1;
    fclose(f);

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Memory_Face(library, font, size, 0, &face)) {
        printf("freetype: can't open the font\n");
        return 1;
    }
    /* A width of 0 means the same as the height, so this asks for 32 by 32 pixels. The size must
       be set before the glyph is loaded and rendered. */
    if (FT_Set_Pixel_Sizes(face, 0, 32) || FT_Load_Char(face, 'Z', FT_LOAD_RENDER)) {
        printf("freetype: can't render 'Z'\n");
        return 1;
    }
    FT_Bitmap* b = &face->glyph->bitmap;
    unsigned inked = 0;
    /* Rows are stepped by pitch, which may exceed the width. Only pixels darker than half coverage
       count: 129 does, 128 doesn't. */
    for (unsigned y = 0; y < b->rows; ++y)
        for (unsigned x = 0; x < b->width; ++x) inked += b->buffer[y * b->pitch + x] > 128;
    if (b->width < 10 || b->rows < 15 || inked < 40) {
        printf("freetype: 'Z' came out %ux%u with %u inked pixels\n", b->width, b->rows, inked);
        return 1;
    }
    FT_Face cut;
    /* Same buffer, but declared as 200 bytes long; success is the failing case here. */
    if (FT_New_Memory_Face(library, font, 200, 0, &cut) == 0) {
        printf("freetype: a truncated font was accepted\n");
        return 1;
    }
    /* The face goes first, then its library, and last the bytes they read. */
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    free(font);
    return 0;
}
