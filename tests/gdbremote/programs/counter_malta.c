/* A bare-metal program for qemu-system-mipsel's Malta board and its debugger
 * stub: a counter that grows in a loop, in a data block of main RAM's size.
 * The board's own boot code jumps here (no BIOS image is needed); nothing
 * else runs, so the counter is the only word that changes. Built
 * freestanding: no C library, no system calls. */

#define RAM_SIZE 0x200000
#define PAUSE 20000 /* loop turns between two ticks: many per millisecond */

/* After the code and the other data (see the link line), so the 2 MB from the
 * start of the code hold the counter. */
unsigned char ram_block[RAM_SIZE] __attribute__((section(".block")));
volatile unsigned int counter;
unsigned int scratch[16];

__attribute__((noinline)) void tick(volatile unsigned int *cell) {
    *cell = *cell + 1;
}

void __start(void) {
    for (;;) {
        tick(&counter);
        for (unsigned int turn = 0; turn < PAUSE; ++turn) __asm__ volatile("");
    }
}
