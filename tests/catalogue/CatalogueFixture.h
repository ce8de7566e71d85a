#pragma once

#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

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
