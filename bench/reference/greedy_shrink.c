/* The greedy covering of a result, written the plain way for comparison with
 * velquor-cli shrink-result --kind K: flag arrays, every round a scan over
 * every bet, 14 characters compared per pair. Not part of the build:
 *
 *     gcc -O2 -o greedy_shrink bench/reference/greedy_shrink.c
 *     ./greedy_shrink K IN OUT
 *
 * IN holds one single bet a line (14 characters of 3, 1, 0); OUT receives the
 * kept bets in the same form, lines ending in CR LF, as velquor-cli writes a
 * result of single bets. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MATCHES 14

static int misses(const char* a, const char* b) {
    int d = 0;
    for (int i = 0; i < MATCHES; ++i) d += a[i] != b[i];
    return d;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s TOLERANCE IN OUT\n", argv[0]);
        return 2;
    }
    const int tolerance = atoi(argv[1]);
    FILE* in = fopen(argv[2], "rb");
    if (!in) {
        perror(argv[2]);
        return 1;
    }
    size_t cap = 1024, n = 0;
    char* bets = malloc(cap * MATCHES);
    char line[256];
    while (fgets(line, sizeof line, in)) {
        if (strlen(line) < MATCHES) continue;
        if (n == cap) bets = realloc(bets, (cap *= 2) * MATCHES);
        memcpy(bets + n * MATCHES, line, MATCHES);
        ++n;
    }
    fclose(in);
    unsigned char *removed = calloc(n ? n : 1, 1), *centre = calloc(n ? n : 1, 1);
    if (n > 0) {
        int threshold = MATCHES;
        size_t c = 0;
        do {
            centre[c] = 1;
            int found = 0;
            size_t next = c;
            for (size_t i = 0; i < n; ++i) {
                if (removed[i] || centre[i]) continue;
                const int d = misses(bets + c * MATCHES, bets + i * MATCHES);
                if (d <= tolerance) {
                    removed[i] = 1;
                } else if (d > threshold) {
                    next = i;
                    found = 1;
                }
            }
            if (found)
                c = next;
            else
                --threshold;
        } while (threshold >= tolerance);
    }
    FILE* out = fopen(argv[3], "wb");
    if (!out) {
        perror(argv[3]);
        return 1;
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (removed[i]) continue;
        fwrite(bets + i * MATCHES, 1, MATCHES, out);
        fputs("\r\n", out);
        ++kept;
    }
    fclose(out);
    printf("%zu %zu\n", n, kept);
    return 0;
}
