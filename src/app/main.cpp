// The process entry.
#include "core/KarvoManager.h"

int main(int argc, char** argv) {
    return arcoMain(argc, argv);
}
