#pragma once

// Prepares the heap for building the window: call first thing in main. On Linux with the GNU C
// library the heap that start-up fills is asked for in one piece backed by transparent huge
// pages, so filling it takes a few hundred page faults instead of many thousands (each one is
// costly on virtual machines). Elsewhere it does nothing.
void reserveStartupHeap();

// Hands heap memory that is free again back to the system and returns the heap to its usual
// settings. Building the window allocates and frees a great deal; the C library keeps the
// freed pages resident until asked.
void releaseFreeHeap();
