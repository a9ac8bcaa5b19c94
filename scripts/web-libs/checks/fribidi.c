/* FriBidi links and reorders: a right-to-left word inside left-to-right text
   comes out reversed in visual order, and Arabic letters take their joined
   (presentation) forms. */
#include <fribidi.h>
#include <stdio.h>

int main(void) {
    /* "ab " + Hebrew alef bet gimel + " c" */
    FriBidiChar text[] = {'a', 'b', ' ', 0x05D0, 0x05D1, 0x05D2, ' ', 'c'};
    enum { N = sizeof text / sizeof text[0] };
    FriBidiChar visual[N + 1];
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    if (!fribidi_log2vis(text, N, &direction, visual, NULL, NULL, NULL)) {
        printf("fribidi: log2vis failed\n");
        return 1;
    }
    FriBidiChar expected[] = {'a', 'b', ' ', 0x05D2, 0x05D1, 0x05D0, ' ', 'c'};
    for (int i = 0; i < N; ++i)
        if (visual[i] != expected[i]) {
            printf("fribidi: position %d is U+%04X, expected U+%04X\n", i, (unsigned)visual[i], (unsigned)expected[i]);
            return 1;
        }

    /* Arabic beh alef: the beh joins (initial form U+FE91) in shaping. */
    FriBidiChar arabic[] = {0x0628, 0x0627};
    FriBidiChar shaped[3];
    FriBidiParType rtl = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(arabic, 2, &rtl, shaped, NULL, NULL, NULL) || rtl != FRIBIDI_PAR_RTL) {
        printf("fribidi: the Arabic text did not come out right-to-left\n");
        return 1;
    }
    if (shaped[1] != 0xFE91) {
        printf("fribidi: beh is U+%04X, expected its initial form U+FE91\n", (unsigned)shaped[1]);
        return 1;
    }
    return 0;
}
