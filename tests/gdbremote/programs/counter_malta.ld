/* Code, data and the 2 MB block from 80100000 (kseg0: physical 00100000) on,
 * clear of the exception vectors and of what the board's boot code leaves
 * below. */
ENTRY(__start)
SECTIONS {
    . = 0x80100000;
    .text : { *(.text*) }
    .rodata : { *(.rodata*) }
    .data : { *(.data*) *(.sdata*) }
    .bss : { *(.sbss*) *(.bss*) *(COMMON) }
    .block (NOLOAD) : { *(.block) }
    /DISCARD/ : { *(.comment) *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.gnu.attributes) }
}
