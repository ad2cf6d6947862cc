#include "engine/Runtime.h"
int main() { return 0; }
