#pragma once

class QByteArray;

// A message handler that writes the per-point debug messages of a load to standard error in
// large blocks instead of one write per message, with exactly the bytes the toolkit's own
// handler writes. Debug messages of the "default" category are collected; every other message
// first flushes what was collected and then goes to the handler that was installed before, so
// that the order of everything on standard error stays as it was. Thread-safe.
namespace MessageBuffer {

// Installs the handler in front of the current one. Call once, early in main.
void install();

// Writes what was collected. Loads call it when their messages are written; main calls it
// before the program ends. Does nothing when the handler is not installed.
void flush();

// Whether debug messages of the "default" category may be handed over as finished bytes: the
// handler is installed and no other handler was installed after it, and no pattern of the user's
// formats them, so that each message is its text and a line feed in the local 8-bit encoding.
bool takesBlocks();
// Writes bytes that hold such messages, after what was collected, in order with every other
// message.
void writeBlock(const QByteArray &bytes);

} // namespace MessageBuffer
