// Reading a whole stream into memory, as the sound and music loaders need it.
#pragma once

#include <cstdint>
#include <vector>

class TStream;

// Reads from the current position to the end, whatever size the stream reports.
std::vector<uint8_t> ReadStreamBytes(TStream& stream);
