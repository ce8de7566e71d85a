/*
 * Lets a test point the program's global settings at a catalogue file in an isolated folder. It
 * restores the previous settings and decimal separator when the test ends.
 */
#include "CatalogueFixture.h"
#include "shell/ConnectionFiles.h"
#include "shell/Global.h"

CatalogueFixture::CatalogueFixture()
    : settings_(std::make_unique<CRSettings>()), previous_(RSettings) {
    // previous_ has already captured the old global in the initializer list. The swap happens only
    // after that, so the destructor can put the old one back.
    RSettings = settings_.get();
    // env_ is declared before settings_ and is therefore built first, so its folder exists by this
    // point.
    UsePath(env_.Folder() + QStringLiteral("/catalogue.mdb"));
}

CatalogueFixture::~CatalogueFixture() {
    RSettings = previous_;
}

void CatalogueFixture::Build(const QString& sql) {
    testing_support::BuildDatabase(file_, sql);
}

void CatalogueFixture::UsePath(const QString& file) {
    file_ = file;
    settings_->SetBasePath(file);
}

SeparatorGuard::SeparatorGuard(QChar separator) : previous_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
}

SeparatorGuard::~SeparatorGuard() {
    SetDecimalSeparator(previous_);
}
