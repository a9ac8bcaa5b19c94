/* libpng links and round-trips an RGBA image through memory, and refuses a
   truncated file. */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Encodes a generated 5 by 3 image into memory, decodes it and compares the pixels byte for byte,
   then offers the decoder only half of the file. Each png_image starts zeroed with its version
   set, as libpng's simplified API requires. A failed step prints its reason and returns 1. */
int main(void) {
    enum { W = 5, H = 3 };
    unsigned char pixels[W * H * 4], back[W * H * 4];
    /* 37 is odd, so the 60 byte values all differ: i = 7 gives 270, stored as 14. */
    for (int i = 0; i < W * H * 4; ++i) pixels[i] = (unsigned char)(i * 37 + 11);

    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    /* Without a buffer this call only computes the size to allocate. */
    if (!png_image_write_to_memory(&image, NULL, &size, 0, pixels, 0, NULL)) {
        printf("png: can't size the file: %s\n", image.message);
        return 1;
    }
    unsigned char* file = malloc(size);
    if (!png_image_write_to_memory(&image, file, &size, 0, pixels, 0, NULL)) {
        printf("png: can't write: %s\n", image.message);
        return 1;
    }

    png_image read;
    memset(&read, 0, sizeof read);
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&read, file, size)) {
        printf("png: can't read back: %s\n", read.message);
        return 1;
    }
    read.format = PNG_FORMAT_RGBA;
    if (read.width != W || read.height != H || !png_image_finish_read(&read, NULL, back, 0, NULL) ||
        memcmp(pixels, back, sizeof back) != 0) {
        printf("png: the image came back different\n");
        return 1;
    }

    png_image cut;
    memset(&cut, 0, sizeof cut);
    cut.version = PNG_IMAGE_VERSION;
    /* Half a file may fail at the header or only while the pixels are decoded; either counts as a
       refusal. */
    int refused = !png_image_begin_read_from_memory(&cut, file, size / 2);
    if (!refused) {
        cut.format = PNG_FORMAT_RGBA;
        refused = !png_image_finish_read(&cut, NULL, back, 0, NULL);
    }
    if (!refused) {
        printf("png: a truncated file was accepted\n");
        return 1;
    }
    free(file);
    return 0;
}
