#pragma once

#include "shell/ConnectionFiles.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

// A private settings store whose database path names a catalogue built from the test's SQL.
class CatalogueFixture {
public:
    CatalogueFixture();
    ~CatalogueFixture();

    // Builds the catalogue file from SQL text and points the settings at it.
    void Build(const QString& sql);
    // Points the settings at a file without building it.
    void UsePath(const QString& file);
    QString DatabaseFile() const { return file_; }
    QString Folder() const { return env_.Folder(); }

private:
    testing_support::IsolatedEnvironment env_;
    std::unique_ptr<CRSettings> settings_;
    CRSettings* previous_ = nullptr;
    QString file_;
};

// Restores the decimal separator of the run when a test ends.
class SeparatorGuard {
public:
    explicit SeparatorGuard(QChar separator);
    ~SeparatorGuard();

private:
    QChar previous_;
};

// The two decimal separators a run may have, and a test name suffix for each: the sample
// catalogue gives the same searches and codes under either.
inline auto EachSeparator() {
    return ::testing::Values(QChar('.'), QChar(','));
}
inline std::string SeparatorSuffix(QChar separator) {
    return separator == QLatin1Char('.') ? "_Point" : "_Comma";
}

// A sample test run under each separator, which is set for the test's whole life.
class UnderEachSeparator : public ::testing::TestWithParam<QChar> {
    SeparatorGuard separator_{GetParam()};
};

// A table of sample cases run under each separator; Row() is the case.
template <class Case>
class CasesUnderEachSeparator : public ::testing::TestWithParam<std::tuple<Case, QChar>> {
protected:
    const Case& Row() const { return std::get<0>(this->GetParam()); }

private:
    SeparatorGuard separator_{std::get<1>(this->GetParam())};
};
