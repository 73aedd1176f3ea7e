#pragma once

// Whether the descriptor (2 for standard error) is a terminal, where a line may be redrawn in
// place; false where the system cannot tell.
bool isTerminal(int descriptor);
