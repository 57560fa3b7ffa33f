/* Start of the checksum program as a PS-X EXE. */
    .set noreorder
    .section .text.start
    .globl _start
_start:
    jal     main
    nop
1:  b       1b
    nop
