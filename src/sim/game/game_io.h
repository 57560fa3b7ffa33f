/* What the demo game reaches outside itself: the simulator's devices and the
   BIOS stub's call vectors (wrappers in crt0.S). */
#ifndef TAVIK_GAME_IO_H
#define TAVIK_GAME_IO_H

#define CONTROLLER ((volatile unsigned short *)0x1F802000)
#define SCREEN ((volatile unsigned char *)0x1F802800)
#define SCREEN_COLUMNS 40
#define SCREEN_ROWS 12

#define BUTTON_UP 0x0001
#define BUTTON_DOWN 0x0002
#define BUTTON_LEFT 0x0004
#define BUTTON_RIGHT 0x0008
#define BUTTON_CROSS 0x0010
#define BUTTON_START 0x0100

/* B0 function 0: waits for the next video frame, returns the frame counter. */
unsigned int BiosWaitFrame(void);
/* B0 function 1: the controller word. */
unsigned int BiosReadButtons(void);
/* A0 function 0: blanks the screen. */
void BiosClearScreen(void);
/* Stores `count` copies of `value` from `dst` on. */
void FillBytes(volatile unsigned char *dst, int value, int count);

#endif
