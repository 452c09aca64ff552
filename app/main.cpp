#include <cstdio>

int main() {
    std::puts("Claim Desk");
    return 0;
}
