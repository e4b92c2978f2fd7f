#include <cstdio>

int main() {
    std::puts("game: the engine loop is not wired yet");
    return 0;
}
