/*
 * Computes seven 32-bit checksums, each one exercising a single group of integer operations on the
 * same pseudo-random data. Fill has to run first. It loads words and bytes from Next, whose seed
 * persists from call to call, so a second ComputeChecksums gives different sums. Each group folds
 * its results into a running sum and mixes it every iteration, so one wrong result changes the
 * final value. Memory rewrites bytes before UnalignedAccess reads them, so the call order also
 * decides the values. FormatChecksums renders each sum as a name followed by eight hex digits.
 */
#include "checksum.h"

#define WORDS 256

static unsigned int seed = 12345;
static unsigned int words[WORDS];
/* Holds 1032 bytes. Memory's sh[i + 1] reaches bytes 1024–1025, and UnalignedAccess reaches byte
   517, so the 8 bytes past the word area are read too. */
static unsigned char bytes[WORDS * 4 + 8];

static unsigned int Next(void) {
    /* The step wraps modulo 2^32 through unsigned overflow. Xoring in seed >> 15 moves high bits
       into the low ones, which a bare congruential step leaves with short cycles. */
    seed = seed * 1103515245u + 12345u;  /* multu */
    return seed ^ (seed >> 15);
}

static void Fill(void) {
    for (int i = 0; i < WORDS; i++) words[i] = Next();
    /* Each byte keeps only the low 8 bits of a fresh Next value. */
    for (int i = 0; i < WORDS * 4 + 8; i++) bytes[i] = (unsigned char)Next();
}

static unsigned int Alu(void) {
    unsigned int sum = 0;
    /* Stops one short of WORDS because every step reads the pair words[i] and words[i + 1]. */
    for (int i = 0; i < WORDS - 1; i++) {
        unsigned int a = words[i], b = words[i + 1];
        int sa = (int)a, sb = (int)b;
        sum += a + b;
        sum ^= a - b;
        sum += (a & b) | (a ^ ~b);
        sum += ~(a | b);
        /* Adds 0 to 3, with the signed compare in bit 0 and the unsigned one in bit 1. For a =
           0xFFFFFFFF and b = 1, the signed test gives -1 < 1, which is 1, and the unsigned test
           gives 0, so 1 is added. */
        sum += (unsigned int)(sa < sb) + (unsigned int)(a < b) * 2u;
        /* For a = 5, both tests hold and 1 + 4 = 5 is added. A negative sa makes the first test
           true and the second false. */
        sum += (unsigned int)(sa < 1000) + (unsigned int)(a < 0x80000000u) * 4u;
        sum += (a & 0xFFFFu) + (b | 0x1234u) + (a ^ 0x00F0u);
        /* Multiplying before the next pair makes every earlier step affect all later ones. */
        sum = sum * 3u + 0x9E3779B9u;
    }
    return sum;
}

static unsigned int Shifts(void) {
    unsigned int sum = 0;
    for (int i = 0; i < WORDS; i++) {
        unsigned int a = words[i];
        int s = (int)a;
        /* n is in 0..31, so the variable shifts never reach 32, which C leaves undefined. */
        unsigned int n = words[(i + 7) % WORDS] & 31u;
        /* s >> 11 shifts a signed value and a >> 7 an unsigned one, so both right-shift kinds are
           exercised. */
        sum += (a << 3) ^ (a >> 7) ^ (unsigned int)(s >> 11);
        sum += (a << n) + (a >> n) + (unsigned int)(s >> n);
        /* Rotates sum left by 5. */
        sum = (sum << 5) | (sum >> 27);
    }
    return sum;
}

static unsigned int MulDiv(void) {
    unsigned int sum = 0;
    for (int i = 0; i < WORDS - 1; i++) {
        /* Forcing the low bit makes b odd, so it is never zero and a / b and a % b cannot divide
           by zero. */
        unsigned int a = words[i], b = words[i + 1] | 1u;
        int sa = (int)a, sb = (int)(words[i + 1] | 1u);
        unsigned long long wide = (unsigned long long)a * b;
        long long swide = (long long)sa * sb;
        sum += (unsigned int)wide + (unsigned int)(wide >> 32);
        /* swide is cast to unsigned before the shift, so its high half is taken with a logical
           shift. */
        sum ^= (unsigned int)swide + (unsigned int)((unsigned long long)swide >> 32);
        sum += a / b + a % b;
        /* The only signed quotient that overflows is 0x80000000 / -1. Because sb is odd it can be
           -1, so that single pair is skipped. */
        if (sa != (int)0x80000000 || sb != -1) sum += (unsigned int)(sa / sb) + (unsigned int)(sa % sb);
        /* Gives an odd divisor in -2047..2047 that is never zero. For example, sb = 0x00300001
           gives 3 | 1 = 3. */
        int small = (sb >> 20) | 1;
        if (sa != (int)0x80000000 || small != -1) sum += (unsigned int)(sa / small) ^ (unsigned int)(sa % small);
        sum += a / 10u + a % 7u;
    }
    return sum;
}

static unsigned int Memory(void) {
    unsigned int sum = 0;
    /* The volatile pointers force every access to be a real load or store of its own width. All
       four views alias the same bytes. */
    volatile unsigned char *b = bytes;
    volatile signed char *sbytes = (volatile signed char *)bytes;
    volatile unsigned short *h = (volatile unsigned short *)bytes;
    volatile short *sh = (volatile short *)bytes;
    for (int i = 0; i < WORDS * 2; i++) {
        /* sbytes sign-extends. A byte 0xFF reads as -1, so it adds 0xFFFFFFFD. */
        sum += b[i] + (unsigned int)sbytes[i + 1] * 3u;
        sum ^= h[i] + (unsigned int)sh[i + 1];
        /* The stores feed later loads. Byte i and halfword i / 2 + 1 change before later
           iterations read them. */
        b[i] = (unsigned char)(sum >> 3);
        h[i / 2 + 1] = (unsigned short)(sum ^ 0x5555u);
        sum = sum * 5u + 1u;
    }
    /* Reads bytes back as whole words after the byte and halfword stores. */
    for (int i = 0; i < WORDS; i++) sum += words[i] ^ ((volatile unsigned int *)bytes)[i];
    return sum;
}

/* With packed, value may sit at any address, so accesses through it are built from unaligned load
   and store sequences. */
struct __attribute__((packed)) Unaligned {
    unsigned int value;
};

static unsigned int UnalignedAccess(void) {
    unsigned int sum = 0;
    for (int i = 0; i < WORDS * 2; i++) {
        /* The offset is i + (i & 3). For example, i = 1 gives byte 2 and i = 3 gives byte 6. The
           largest offset is 514, so the 4-byte access ends at byte 517. */
        volatile struct Unaligned *u = (volatile struct Unaligned *)(bytes + i + (i & 3));
        sum += u->value;                          /* lwl/lwr */
        u->value = sum ^ 0xA5A5A5A5u;             /* swl/swr */
        /* Rotates sum left by 1 and then mixes in a byte, which may just have been overwritten. */
        sum = (sum << 1) ^ (sum >> 31) ^ bytes[i];
    }
    return sum;
}

static unsigned int Branches(void) {
    unsigned int sum = 0;
    for (int i = 0; i < WORDS; i++) {
        int v = (int)words[i];
        /* The four zero tests overlap. v = 0 adds 2 + 4 = 6, a negative v adds 1 + 4, and a
           positive v adds 2 + 8. */
        if (v < 0) sum += 1;           /* bltz */
        if (v >= 0) sum += 2;          /* bgez */
        if (v <= 0) sum += 4;          /* blez */
        if (v > 0) sum += 8;           /* bgtz */
        /* At i = 0 the index is 0 itself, so this adds 16 at least once. */
        if (words[i] == words[(i * 3) % WORDS]) sum += 16;
        if ((words[i] & 3) != 2) sum += 32;
        /* Values 6 and 7 share the default case. */
        switch (words[i] & 7) {        /* a jump table: jr */
            case 0: sum += 100; break;
            case 1: sum ^= 0x1111; break;
            case 2: sum += sum << 2; break;
            case 3: sum -= 77; break;
            case 4: sum = ~sum; break;
            case 5: sum += 5; break;
            default: sum += 9; break;
        }
        sum = sum * 33u;
    }
    return sum;
}

static unsigned int __attribute__((noinline)) Fib(unsigned int n) {
    /* The recursion builds nested stack frames. Fib(18) is 2584. */
    return n < 2 ? n : Fib(n - 1) + Fib(n - 2);  /* jal, stack frames */
}

static unsigned int __attribute__((noinline)) Twice(unsigned int v) { return v * 2u + 1u; }
static unsigned int __attribute__((noinline)) Thrice(unsigned int v) { return v * 3u + 2u; }

static unsigned int Calls(void) {
    /* The volatile array makes each call load its target at run time and go through a register. */
    unsigned int (*volatile pick[2])(unsigned int) = {Twice, Thrice};
    unsigned int sum = Fib(18);
    /* The low bit of each word picks Twice or Thrice. */
    for (int i = 0; i < WORDS; i++) sum = pick[words[i] & 1](sum) ^ words[i];  /* jalr */
    return sum;
}

void ComputeChecksums(const char *names[kChecksumGroups], unsigned int sums[kChecksumGroups]) {
    /* Must come first, since every group reads the arrays that Fill loads. */
    Fill();
    names[0] = "ALU";       sums[0] = Alu();
    names[1] = "SHIFTS";    sums[1] = Shifts();
    names[2] = "MULDIV";    sums[2] = MulDiv();
    names[3] = "MEMORY";    sums[3] = Memory();
    names[4] = "UNALIGNED"; sums[4] = UnalignedAccess();
    names[5] = "BRANCHES";  sums[5] = Branches();
    names[6] = "CALLS";     sums[6] = Calls();
}

int FormatChecksums(char *out) {
    const char *names[kChecksumGroups];
    unsigned int sums[kChecksumGroups];
    ComputeChecksums(names, sums);
    int length = 0;
    /* Each line is the name, a space, eight hex digits and '\n'. With these names the total is 113
       bytes, and no terminator is written. */
    for (int g = 0; g < kChecksumGroups; g++) {
        for (const char *c = names[g]; *c != 0; c++) out[length++] = *c;
        out[length++] = ' ';
        /* Emits nibbles from the most significant one down, in uppercase. For example, 0x1A gives
           "0000001A". */
        for (int shift = 28; shift >= 0; shift -= 4) {
            unsigned int digit = (sums[g] >> shift) & 15u;
            out[length++] = (char)(digit < 10 ? '0' + digit : 'A' + digit - 10);
        }
        out[length++] = '\n';
    }
    return length;
}
