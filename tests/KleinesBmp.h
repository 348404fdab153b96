// A 2 x 1 bitmap of 24 bits as a BMP file: a logo for the frames that print one, in the sheet
// tests and the print-path fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> KleinesBmp()
{
    std::vector<std::uint8_t> bmp(14 + 40 + 8, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 1);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, 8);
    return bmp;
}
