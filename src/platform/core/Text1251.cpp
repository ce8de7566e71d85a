/*
 * Converts UTF-16 text to code page 1251 bytes one character at a time, and compares two texts by
 * those bytes. ByteOf is the single mapping both use, so they agree on every byte, including which
 * characters become '?'.
 */
#include "platform/core/Text1251.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

unsigned char ByteOf(char16_t c) {
    // ASCII passes through, and the contiguous Cyrillic block maps by offset: U+0415 becomes 0xC0
    // + 5 = 0xC5. Everything else is looked up in kHigh, and a miss gives '?'.
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray ToCp1251(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(static_cast<char>(ByteOf(c.unicode())));
    return out;
}

int CompareCp1251(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        const int ba = ByteOf(ca);
        const int bb = ByteOf(cb);
        // Two different characters that both become '?' compare equal here, and the scan goes on.
        if (ba != bb)
            return ba - bb;
    }
    // When all shared positions are equal, the shorter text sorts first, so "ab" comes before
    // "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform
