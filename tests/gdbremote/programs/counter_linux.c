/* A Linux program for qemu-user's debugger stub: a counter that grows every
 * 10 ms, in a data block of main RAM's size so a whole snapshot reads memory
 * the program maps. Built freestanding: no C library, one system call. */

#define RAM_SIZE 0x200000

/* The block starts right after the code (one segment, see the link line), so
 * the 2 MB from the start of the code are all mapped. */
unsigned char ram_block[RAM_SIZE];
volatile unsigned int counter;
unsigned int scratch[16];

static void nap_10ms(void) {
    static const long request[2] = {0, 10000000};
    register long number __asm__("$2") = 4166; /* nanosleep, o32 */
    register const long *when __asm__("$4") = request;
    register long rest __asm__("$5") = 0;
    __asm__ volatile("syscall"
                     : "+r"(number), "+r"(when), "+r"(rest)
                     :
                     : "$1", "$3", "$6", "$7", "$8", "$9", "$10", "$11", "$12", "$13", "$14",
                       "$15", "$24", "$25", "hi", "lo", "memory");
}

__attribute__((noinline)) void tick(volatile unsigned int *cell) {
    *cell = *cell + 1;
}

void __start(void) {
    for (;;) {
        tick(&counter);
        nap_10ms();
    }
}
