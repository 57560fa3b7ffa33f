/* Start-up and BIOS call wrappers of the demo game. */
    .set noreorder

    .section .text.start
    .globl _start
_start:
    /* the BIOS stub has set sp and gp from the header; bss was cleared by the loader */
    jal     main
    nop
1:  b       1b
    nop

    .text

/* The BIOS stub's services are reached by jumping to its vectors in RAM
   with the function number in t1, as a console program does. */
    .globl BiosWaitFrame
    .type BiosWaitFrame, @function
BiosWaitFrame:
    li      $t2, 0xB0
    jr      $t2
    li      $t1, 0
    .size BiosWaitFrame, . - BiosWaitFrame

    .globl BiosReadButtons
    .type BiosReadButtons, @function
BiosReadButtons:
    li      $t2, 0xB0
    jr      $t2
    li      $t1, 1
    .size BiosReadButtons, . - BiosReadButtons

    .globl BiosClearScreen
    .type BiosClearScreen, @function
BiosClearScreen:
    li      $t2, 0xA0
    jr      $t2
    li      $t1, 0
    .size BiosClearScreen, . - BiosClearScreen

/* FillBytes(dst, value, count): the store sits in the delay slot of the
   loop's backward branch, a case the debugger has to report correctly. */
    .globl FillBytes
    .type FillBytes, @function
FillBytes:
    blez    $a2, 2f
    addu    $a2, $a0, $a2
1:  addiu   $a0, $a0, 1
    bne     $a0, $a2, 1b
    sb      $a1, -1($a0)
2:  jr      $ra
    nop
    .size FillBytes, . - FillBytes
