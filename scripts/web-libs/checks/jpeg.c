/* libjpeg-turbo links and round-trips a colour gradient through memory
   (lossy, so within a tolerance), and reports a truncated file as an error
   instead of exiting. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

/* jpeglib.h needs stdio.h's FILE and size_t first. */
#include <jpeglib.h>

enum { W = 32, H = 16 };

struct failure {
    struct jpeg_error_mgr base;
    jmp_buf back;
};

static void on_error(j_common_ptr info) { longjmp(((struct failure*)info->err)->back, 1); }

/* Decodes into out; returns 0 on success. */
static int decode(unsigned char* file, unsigned long size, unsigned char* out) {
    struct jpeg_decompress_struct d;
    struct failure err;
    d.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&d);
        return 1;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file, size);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    if (d.output_width != W || d.output_height != H || d.output_components != 3) longjmp(err.back, 1);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out + d.output_scanline * W * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    /* Running out of data is only a warning to libjpeg: count it as a failure. */
    int damaged = err.base.num_warnings > 0;
    jpeg_destroy_decompress(&d);
    return damaged;
}

int main(void) {
    static unsigned char pixels[W * H * 3], back[W * H * 3];
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            unsigned char* p = pixels + (y * W + x) * 3;
            p[0] = (unsigned char)(x * 8);
            p[1] = (unsigned char)(y * 16);
            p[2] = 128;
        }

    struct jpeg_compress_struct c;
    struct jpeg_error_mgr cerr;
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    unsigned char* file = NULL;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &file, &size);
    c.image_width = W;
    c.image_height = H;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = pixels + c.next_scanline * W * 3;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    if (decode(file, size, back) != 0) {
        printf("jpeg: can't decode what it encoded\n");
        return 1;
    }
    for (int i = 0; i < W * H * 3; ++i)
        if (abs(pixels[i] - back[i]) > 12) {
            printf("jpeg: byte %d is %d, was %d\n", i, back[i], pixels[i]);
            return 1;
        }
    if (decode(file, size / 2, back) == 0) {
        printf("jpeg: a truncated file was accepted\n");
        return 1;
    }
    free(file);
    return 0;
}
