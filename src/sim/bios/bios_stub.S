/* The simulated console's BIOS stub, written for this project.
 *
 * At reset it installs the RAM exception vector and the three call vectors
 * (0xA0, 0xB0, 0xC0: function number in t1, arguments in a0-a3, result in v0),
 * then starts the program the simulator described in the boot block, or
 * idles when no game is inserted.
 */
    .set noreorder
    .set noat

#define BOOT_BLOCK      0xBFC7FF00  /* flag, pc, gp, sp: written by the simulator */
#define CONTROLLER      0x1F802000
#define FRAME_COUNTER   0x1F802004
#define SCREEN          0x1F802800
#define SCREEN_BYTES    480
#define SCREEN_COLUMNS  40

    .section .text
    .globl _start
_start:
    b       boot
    nop

    /* Exceptions come here while the status register's BEV bit is set: at
       boot, or when a program sets it. */
    .org    0x180
rom_exception_vector:
    j       exception_handler
    nop

boot:
    la      $t0, vector_templates
    la      $t1, vector_templates_end
    li      $t2, 0x80000080             /* exception vector */
    jal     copy_vector
    nop
    li      $t2, 0x800000A0
    jal     copy_vector
    nop
    li      $t2, 0x800000B0
    jal     copy_vector
    nop
    li      $t2, 0x800000C0
    jal     copy_vector
    nop
    mtc0    $zero, $12                  /* status: RAM exception vector, kernel mode */

    jal     clear_screen
    nop

    li      $t0, BOOT_BLOCK
    lw      $t1, 0($t0)
    lw      $t2, 4($t0)
    lw      $gp, 8($t0)
    lw      $sp, 12($t0)
    beq     $t1, $zero, no_game
    move    $fp, $sp
    jr      $t2                         /* start the program */
    nop

no_game:
    la      $a0, text_no_game
    li      $a1, SCREEN + 5 * SCREEN_COLUMNS + 12
    jal     put_line
    nop
idle:
    b       idle
    nop

/* Copies the four words at t0 to t2 and moves t0 on. */
copy_vector:
    li      $t3, 4
1:  lw      $t4, 0($t0)
    addiu   $t0, $t0, 4
    sw      $t4, 0($t2)
    addiu   $t3, $t3, -1
    bne     $t3, $zero, 1b
    addiu   $t2, $t2, 4
    jr      $ra
    nop

/* Four-word jumps copied to RAM; each lands in the handler below. */
vector_templates:
    lui     $k0, %hi(exception_handler)
    addiu   $k0, $k0, %lo(exception_handler)
    jr      $k0
    nop
    lui     $t0, %hi(call_a0)
    addiu   $t0, $t0, %lo(call_a0)
    jr      $t0
    nop
    lui     $t0, %hi(call_b0)
    addiu   $t0, $t0, %lo(call_b0)
    jr      $t0
    nop
    lui     $t0, %hi(call_c0)
    addiu   $t0, $t0, %lo(call_c0)
    jr      $t0
    nop
vector_templates_end:

/* A0 functions: 0 clears the screen. */
call_a0:
    beq     $t1, $zero, clear_screen
    nop
    jr      $ra
    li      $v0, -1

/* B0 functions: 0 waits for the next video frame and returns the frame
   counter, 1 returns the controller word. */
call_b0:
    beq     $t1, $zero, wait_frame
    li      $t0, 1
    beq     $t1, $t0, read_buttons
    nop
    jr      $ra
    li      $v0, -1

wait_frame:
    li      $t0, FRAME_COUNTER
    lw      $t2, 0($t0)
    nop
1:  lw      $v0, 0($t0)
    nop
    beq     $v0, $t2, 1b
    nop
    jr      $ra
    nop

read_buttons:
    li      $t0, CONTROLLER
    lhu     $v0, 0($t0)
    jr      $ra
    nop

/* C0 functions: 0 returns the stub's version. */
call_c0:
    bne     $t1, $zero, 1f
    li      $v0, -1
    li      $v0, 1
1:  jr      $ra
    nop

clear_screen:
    li      $t0, SCREEN
    li      $t2, SCREEN + SCREEN_BYTES
    li      $t3, 0x20
1:  addiu   $t0, $t0, 1
    bne     $t0, $t2, 1b
    sb      $t3, -1($t0)
    jr      $ra
    move    $v0, $zero

/* Writes the zero-ended text at a0 to the screen at a1. */
put_line:
    lbu     $t0, 0($a0)
    nop
    beq     $t0, $zero, 1f
    addiu   $a0, $a0, 1
    sb      $t0, 0($a1)
    b       put_line
    addiu   $a1, $a1, 1
1:  jr      $ra
    nop

/* System calls and breaks return past the instruction; anything else is a
   crash: it is reported on the screen and the console stops there. */
exception_handler:
    mfc0    $k0, $13                    /* cause */
    nop
    andi    $k0, $k0, 0x7C
    li      $k1, 8 << 2                 /* syscall */
    beq     $k0, $k1, skip_instruction
    li      $k1, 9 << 2                 /* break */
    beq     $k0, $k1, skip_instruction
    nop
    la      $a0, text_crash
    li      $a1, SCREEN + 11 * SCREEN_COLUMNS
    jal     put_line
    nop
crashed:
    b       crashed
    nop

skip_instruction:
    mfc0    $k0, $14                    /* epc */
    nop
    addiu   $k0, $k0, 4
    jr      $k0
    rfe

    .section .rodata
text_no_game:
    .asciz  "NO GAME INSERTED"
text_crash:
    .asciz  "CPU EXCEPTION - CONSOLE STOPPED"
