/* The checksum program as a Linux program for qemu-user: results on stdout. */
#include "checksum.h"

/* Makes a MIPS Linux system call. The number goes in $2 and the arguments in $4–$6. $2 returns the
   result and $7 the error flag, and the listed registers are ones the kernel may change. */
static long Syscall3(long number, long a, long b, long c) {
    register long v0 __asm__("$2") = number;
    register long a0 __asm__("$4") = a;
    register long a1 __asm__("$5") = b;
    register long a2 __asm__("$6") = c;
    register long a3 __asm__("$7");
    __asm__ volatile("syscall"
                     : "+r"(v0), "=r"(a3)
                     : "r"(a0), "r"(a1), "r"(a2)
                     : "memory", "$1", "$3", "$8", "$9", "$10", "$11", "$12", "$13", "$14",
                       "$15", "$24", "$25", "hi", "lo");
    return v0;
}

void __start(void) {
    static char text[kChecksumGroups * 24];
    int length = FormatChecksums(text);
    /* Writes length bytes to file descriptor 1, which is stdout. */
    Syscall3(4004, 1, (long)text, length); /* write */
    Syscall3(4001, 0, 0, 0);               /* exit */
    /* Keeps control from leaving __start, which has no caller to return to. */
    for (;;) {
    }
}
