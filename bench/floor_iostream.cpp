// What any iostream program pays before it does anything: start and write
// one line through std::cout, linked statically.
#include <iostream>

int main() { std::cout << "Il giorno di Natale\n"; }
