/* zlib links and round-trips: deflate then inflate gives the input back, and
   a damaged stream is refused. */
#include <stdio.h>
#include <string.h>
#include <zlib.h>

/* Compresses 4096 bytes of repeating text at level 9, unpacks and compares them, then flips bits
   in the middle of the packed data and expects an error. Each size variable holds the buffer's
   capacity before a call and the real length after it. */
int main(void) {
    unsigned char input[4096], packed[8192], unpacked[4096];
    /* The 15-character text repeats, and the XOR value steps from 0 to 7, once per 512 bytes. */
    for (size_t i = 0; i < sizeof input; ++i) input[i] = (unsigned char)("hidden objects "[i % 15] ^ (i / 512));
    uLongf packedSize = sizeof packed, unpackedSize = sizeof unpacked;
    if (strcmp(zlibVersion(), ZLIB_VERSION) != 0) {
        printf("zlib: headers %s, library %s\n", ZLIB_VERSION, zlibVersion());
        return 1;
    }
    if (compress2(packed, &packedSize, input, sizeof input, 9) != Z_OK || packedSize >= sizeof input / 4) {
        printf("zlib: compress2 failed or did not compress (%lu bytes)\n", (unsigned long)packedSize);
        return 1;
    }
    if (uncompress(unpacked, &unpackedSize, packed, packedSize) != Z_OK || unpackedSize != sizeof input ||
        memcmp(input, unpacked, sizeof input) != 0) {
        printf("zlib: the round trip lost data\n");
        return 1;
    }
    packed[packedSize / 2] ^= 0x55;
    /* The earlier call stored a length here, so the capacity is set again. */
    unpackedSize = sizeof unpacked;
    if (uncompress(unpacked, &unpackedSize, packed, packedSize) == Z_OK) {
        printf("zlib: a damaged stream was accepted\n");
        return 1;
    }
    return 0;
}
