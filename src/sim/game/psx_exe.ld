/* A PS-X EXE for the simulated console: the 2048-byte header is laid out
   here, in front of the program, so objcopy -O binary gives the whole file. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

SECTIONS
{
    .exe_header 0x8000F800 : {
        BYTE(0x50) BYTE(0x53) BYTE(0x2D) BYTE(0x58)  /* "PS-X EXE" */
        BYTE(0x20) BYTE(0x45) BYTE(0x58) BYTE(0x45)
        LONG(0) LONG(0)
        LONG(_start)                       /* 0x10 initial pc */
        LONG(_gp)                          /* 0x14 gp */
        LONG(__program_start)              /* 0x18 load address */
        LONG(__program_end - __program_start)  /* 0x1C program size */
        LONG(0) LONG(0)
        LONG(__bss_start)                  /* 0x28 bss */
        LONG(__bss_end - __bss_start)      /* 0x2C bss size */
        LONG(0) LONG(0)                    /* 0x30 stack: the BIOS default */
        . = 0x800;
    }

    .text 0x80010000 : {
        __program_start = .;
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        _gp = ALIGN(16) + 0x7FF0;
        *(.sdata .sdata.*)
        /* the program size in the header is a whole number of 2 KiB blocks */
        . = ALIGN(2048);
        __program_end = .;
    }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.sbss .sbss.* .scommon .bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }

    /DISCARD/ : {
        *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes)
        *(.note .note.*) *(.mdebug*) *(.eh_frame*)
    }
}
