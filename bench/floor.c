/* The floor: the least a program can do, start and write one line. */
#include <stdio.h>

int main(void) {
  fputs("Il giorno di Natale\n", stdout);
  return 0;
}
