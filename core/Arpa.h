// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The program's one pseudo-random source. Every draw is a uniform 31-bit number.

// A number in 0 ... n - 1: the next draw modulo n. Returns 0 without drawing when n <= 0.
int Arvo(int n);

// Seeds the source from the calendar time in whole seconds.
void AlustaArpa();

// Seeds the source with a fixed value, so that tests and benchmarks can repeat a run.
void AsetaSiemen(std::uint32_t siemen);
