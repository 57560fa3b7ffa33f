/* The checksum program on the simulated console: results on the text screen,
   then "DONE" on the last line. */
#include "checksum.h"

#define SCREEN ((volatile unsigned char *)0x1F802800)

int main(void) {
    static char text[kChecksumGroups * 24];
    int length = FormatChecksums(text);
    int row = 0, column = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '\n') {
            row++;
            column = 0;
        } else {
            SCREEN[row * 40 + column++] = (unsigned char)text[i];
        }
    }
    const char *done = "DONE";
    for (int i = 0; done[i] != 0; i++) SCREEN[11 * 40 + i] = (unsigned char)done[i];
    for (;;) {
    }
}
