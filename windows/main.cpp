// SPDX-License-Identifier: MIT
#include "windows/HurjaPomppeli.h"

// Passes the command line to HurjaPomppeli, whose return value becomes the exit status.
int main(int argc, char** argv) {
    return HurjaPomppeli(argc, argv);
}
