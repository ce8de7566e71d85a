#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The catalogue's texts were single-byte code page 1251 strings; orders "by byte" are kept by
// comparing the code page 1251 bytes of two texts. Characters outside the code page become '?'.
QByteArray ToCp1251(const QString& text);

// Ordinal comparison of the code page 1251 bytes: <0, 0 or >0.
int CompareCp1251(const QString& a, const QString& b);

} // namespace platform
