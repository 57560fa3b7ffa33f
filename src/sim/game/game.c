/* Tavik demo game: a small coin hunt that runs on the simulated console.
 *
 * It keeps the kind of state a cheat hunter looks for (lives, score, timer,
 * health, coins, power-ups, position) in plain globals, reads the controller
 * and draws a 40 x 12 text screen. Without input it plays itself (attract
 * mode), so every value changes within a few seconds.
 */
#include "game_io.h"

#define MAP_COLUMNS 38
#define MAP_ROWS 6
#define MAP_TOP_ROW 4
#define START_LIVES 3
#define FULL_HEALTH 100
#define HIT_DAMAGE 25
#define ROUND_SECONDS 90
#define FRAMES_PER_SECOND 60
#define FRAMES_PER_ATTACK 60
#define FRAMES_PER_POWER_CHANGE 300
#define IDLE_FRAMES_BEFORE_ATTRACT 300

#define POWER_SHIELD 0x01
#define POWER_SPEED 0x02
#define POWER_MAGNET 0x04
#define POWER_DOUBLE 0x08

/* The values worth hunting. */
unsigned char lives;      /* 1 byte */
unsigned int score;       /* 4 bytes */
unsigned short timer;     /* seconds left in the round, counts down */
unsigned short health;    /* 0..100, an enemy hit takes 25 */
unsigned short coins;     /* coins collected */
unsigned char powerups;   /* POWER_* bits */
short pos_x;              /* player column on the map, 0..37 */
short pos_y;              /* player row on the map, 0..5 */

/* The rest of the game. */
short enemy_x;
short enemy_y;
short coin_x;
short coin_y;
unsigned char attract_mode;   /* 1 while the game plays itself */
unsigned int frame_count;     /* frames since the game started */
unsigned int idle_frames;     /* frames without a button */
unsigned int random_seed;
unsigned char line_buffer[SCREEN_COLUMNS];

static unsigned int Random(void) {
    random_seed = random_seed * 1103515245u + 12345u;
    return random_seed >> 16;
}

static void PutText(int row, int column, const char *text) {
    volatile unsigned char *at = SCREEN + row * SCREEN_COLUMNS + column;
    while (*text != 0) *at++ = (unsigned char)*text++;
}

/* Right-aligned decimal in `digits` places, leading zeros. */
static void PutNumber(int row, int column, unsigned int value, int digits) {
    volatile unsigned char *at = SCREEN + row * SCREEN_COLUMNS + column;
    for (int i = digits - 1; i >= 0; i--) {
        at[i] = (unsigned char)('0' + value % 10);
        value /= 10;
    }
}

/* Left-aligned decimal without leading zeros, blanks up to `width` places,
   so a value raised by a cheat still shows in full. */
static void PutDecimal(int row, int column, unsigned int value, int width) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 10);
    volatile unsigned char *at = SCREEN + row * SCREEN_COLUMNS + column;
    for (int i = 0; i < width; i++) at[i] = i < count ? (unsigned char)digits[count - 1 - i] : ' ';
}

static void PlaceCoin(void) {
    coin_x = (short)(Random() % MAP_COLUMNS);
    coin_y = (short)(Random() % MAP_ROWS);
}

void __attribute__((noinline)) NewGame(void) {
    lives = START_LIVES;
    score = 0;
    timer = ROUND_SECONDS;
    health = FULL_HEALTH;
    coins = 0;
    powerups = 0;
    pos_x = 2;
    pos_y = 2;
    enemy_x = MAP_COLUMNS - 3;
    enemy_y = 3;
    PlaceCoin();
}

void __attribute__((noinline)) LoseLife(void) {
    lives--;
    health = FULL_HEALTH;
    timer = ROUND_SECONDS;
    if (lives == 0) NewGame();
}

/* The enemy hits once a second; a shield takes one hit and breaks. */
void __attribute__((noinline)) EnemyAttack(void) {
    if ((powerups & POWER_SHIELD) != 0) {
        powerups &= (unsigned char)~POWER_SHIELD;
        return;
    }
    if (health > HIT_DAMAGE) {
        health -= HIT_DAMAGE;
    } else {
        health = 0;
        LoseLife();
    }
}

void __attribute__((noinline)) CollectCoin(void) {
    coins++;
    score += (powerups & POWER_DOUBLE) != 0 ? 20 : 10;
    PlaceCoin();
}

/* Without a player the game walks towards the coin by itself. */
static unsigned int DemoPlayerInput(void) {
    if (pos_x < coin_x) return BUTTON_RIGHT;
    if (pos_x > coin_x) return BUTTON_LEFT;
    if (pos_y < coin_y) return BUTTON_DOWN;
    if (pos_y > coin_y) return BUTTON_UP;
    return 0;
}

void __attribute__((noinline)) MovePlayer(unsigned int buttons) {
    if ((buttons & BUTTON_LEFT) != 0 && pos_x > 0) pos_x--;
    if ((buttons & BUTTON_RIGHT) != 0 && pos_x < MAP_COLUMNS - 1) pos_x++;
    if ((buttons & BUTTON_UP) != 0 && pos_y > 0) pos_y--;
    if ((buttons & BUTTON_DOWN) != 0 && pos_y < MAP_ROWS - 1) pos_y++;
    int reach = (powerups & POWER_MAGNET) != 0 ? 1 : 0;
    int dx = pos_x - coin_x;
    int dy = pos_y - coin_y;
    if (dx >= -reach && dx <= reach && dy >= -reach && dy <= reach) CollectCoin();
}

static void MoveEnemy(void) {
    if (enemy_x < pos_x) enemy_x++;
    else if (enemy_x > pos_x) enemy_x--;
    if (enemy_y < pos_y) enemy_y++;
    else if (enemy_y > pos_y) enemy_y--;
}

void __attribute__((noinline)) UpdateGame(unsigned int buttons) {
    frame_count++;
    unsigned int moveEvery = (powerups & POWER_SPEED) != 0 ? 4 : 8;
    if (frame_count % moveEvery == 0) MovePlayer(buttons);
    if (frame_count % 20 == 0) MoveEnemy();
    if (frame_count % FRAMES_PER_ATTACK == 0) EnemyAttack();
    if (frame_count % FRAMES_PER_SECOND == 0) {
        score += 1;
        if (--timer == 0) LoseLife();
    }
    if (frame_count % FRAMES_PER_POWER_CHANGE == 0) powerups ^= (unsigned char)(1u << (Random() & 3));
}

static void DrawMapRow(int row) {
    FillBytes(line_buffer, '.', MAP_COLUMNS);
    if (coin_y == row) line_buffer[coin_x] = '$';
    if (enemy_y == row) line_buffer[enemy_x] = 'E';
    if (pos_y == row) line_buffer[pos_x] = '@';
    volatile unsigned char *at = SCREEN + (MAP_TOP_ROW + row) * SCREEN_COLUMNS;
    at[0] = '|';
    for (int i = 0; i < MAP_COLUMNS; i++) at[1 + i] = line_buffer[i];
    at[SCREEN_COLUMNS - 1] = '|';
}

static void DrawBorder(int row) {
    volatile unsigned char *at = SCREEN + row * SCREEN_COLUMNS;
    FillBytes(at + 1, '-', SCREEN_COLUMNS - 2);
    at[0] = '+';
    at[SCREEN_COLUMNS - 1] = '+';
}

void __attribute__((noinline)) DrawScreen(void) {
    PutText(0, 0, "TAVIK DEMO QUEST");
    PutText(0, 31, attract_mode ? "  ATTRACT" : "   PLAYER");
    PutText(1, 0, "LIVES");
    PutDecimal(1, 6, lives, 3);
    PutText(1, 10, "SCORE");
    PutNumber(1, 16, score, 8);
    PutText(1, 26, "TIME");
    PutNumber(1, 31, timer, 3);
    PutText(2, 0, "HEALTH");
    PutNumber(2, 7, health, 3);
    PutText(2, 12, "COINS");
    PutNumber(2, 18, coins, 4);
    PutText(2, 24, "POWER");
    static const char kPowerLetters[4] = {'S', 'F', 'M', 'D'};
    for (int bit = 0; bit < 4; bit++)
        SCREEN[2 * SCREEN_COLUMNS + 30 + bit] = (powerups & (1u << bit)) != 0 ? kPowerLetters[bit] : '-';
    DrawBorder(MAP_TOP_ROW - 1);
    for (int row = 0; row < MAP_ROWS; row++) DrawMapRow(row);
    DrawBorder(MAP_TOP_ROW + MAP_ROWS);
    PutText(11, 0, attract_mode ? "PRESS A BUTTON TO PLAY         " : "ARROWS MOVE - GET $ - AVOID E  ");
}

int main(void) {
    BiosClearScreen();
    random_seed = 0x7A11C0DEu;
    NewGame();
    attract_mode = 1;
    for (;;) {
        unsigned int buttons = BiosReadButtons();
        if (buttons != 0) {
            attract_mode = 0;
            idle_frames = 0;
        } else if (!attract_mode && ++idle_frames >= IDLE_FRAMES_BEFORE_ATTRACT) {
            attract_mode = 1;
        }
        UpdateGame(attract_mode ? DemoPlayerInput() : buttons);
        DrawScreen();
        BiosWaitFrame();
    }
}
