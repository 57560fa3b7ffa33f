/* A checksum over every instruction group of the integer set, computed the
   same way on the simulated console and under qemu-user. Free of division
   by zero and signed overflow, where the two CPUs differ by design. */
#ifndef TAVIK_CHECKSUM_H
#define TAVIK_CHECKSUM_H

enum { kChecksumGroups = 7 };

/* Fills names[i] and sums[i] for each group. */
void ComputeChecksums(const char *names[kChecksumGroups], unsigned int sums[kChecksumGroups]);

/* "NAME XXXXXXXX\n" lines for all groups into `out` (at least 16 bytes a
   group); returns the length. */
int FormatChecksums(char *out);

#endif
