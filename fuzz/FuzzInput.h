#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// Reads a fuzzer's bytes as small integers and reals. Past the end every read gives 0, so a
// target never has to check the length itself.
//
// A real is a tag byte and, for one tag, eight raw bytes. The tags make the values that break
// arithmetic (NaN, infinities, denormals, the ends of the range, zeros of both signs and repeated
// values) as common as ordinary ones; raw bytes alone would almost never form them.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : data(data)
        , size(size)
    {
    }

    bool atEnd() const { return pos >= size; }
    size_t remaining() const { return atEnd() ? 0 : size - pos; }

    uint8_t byte() { return atEnd() ? 0 : data[pos++]; }

    // A whole number from lowest to highest, both included.
    int integer(int lowest, int highest)
    {
        const unsigned span = unsigned(highest - lowest) + 1;
        const unsigned raw = unsigned(byte()) | unsigned(byte()) << 8;
        return lowest + int(raw % span);
    }

    // Any int: mostly small, sometimes raw bytes, so the ends of the range turn up too.
    int anyInt()
    {
        const uint8_t tag = byte();
        if (tag % 4 != 0)
            return int(tag) - 128;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= uint32_t(byte()) << (8 * i);
        int value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    double real()
    {
        const uint8_t tag = byte();
        const double inf = std::numeric_limits<double>::infinity();
        double value = 0.0;
        switch (tag % 16) {
        case 0:
        case 1:
        case 2: {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits |= uint64_t(byte()) << (8 * i);
            std::memcpy(&value, &bits, sizeof value);
            break;
        }
        case 3:
            value = std::numeric_limits<double>::quiet_NaN();
            break;
        case 4:
            value = inf;
            break;
        case 5:
            value = -inf;
            break;
        case 6:
            value = 1e308;
            break;
        case 7:
            value = -1e308;
            break;
        case 8:
            value = std::numeric_limits<double>::denorm_min() * (tag >> 4);
            break;
        case 9:
            value = std::numeric_limits<double>::max();
            break;
        case 10:
            value = (tag & 0x10) ? -0.0 : 0.0;
            break;
        case 11:
        case 12:
            value = previous; // a run of equal values
            break;
        default:
            value = double(int(tag >> 4) - 4); // small whole numbers, often equal
            break;
        }
        previous = value;
        return value;
    }

private:
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    double previous = 0.0;
};
