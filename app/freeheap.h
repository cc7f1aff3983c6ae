#pragma once

// Hands heap memory that is free again back to the system. Building the window allocates and
// frees a great deal; the C library keeps the freed pages resident until asked.
void releaseFreeHeap();
