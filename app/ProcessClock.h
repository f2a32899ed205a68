#pragma once
// Seconds since this process started, by the kernel's account (so start-up figures include
// dynamic loading and static set-up, not just main()). Linux only; 0 where it cannot be read.

double SecondsSinceProcessStart();

// Processor seconds this process has used so far, all its threads (the software renderer's
// included), user and system time.
double ProcessCpuSeconds();
