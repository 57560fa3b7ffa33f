/* Headers, code, data and the 2 MB block in one loaded piece from 00400000
 * on, so the 2 MB from there are all mapped. */
ENTRY(__start)
PHDRS { all PT_LOAD FILEHDR PHDRS FLAGS(7); }
SECTIONS {
    . = 0x00400000 + SIZEOF_HEADERS;
    .text : { *(.text*) } :all
    .rodata : { *(.rodata*) } :all
    .data : { *(.data*) *(.sdata*) } :all
    .bss : { *(.sbss*) *(.bss*) *(COMMON) } :all
    /DISCARD/ : { *(.comment) *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.gnu.attributes) }
}
