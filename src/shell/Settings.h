#pragma once

#include "shell/SettingsBlocks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>
#include <cstdint>

namespace platform {
class Registry;
}

// The user's settings for the whole run, kept in the settings store section by section.
class CRSettings : public ITemperatureSettings {
public:
    CRSettings();

    // Reads every value; a missing or damaged one takes its default, is stored back and named
    // in one message. Raises ERegistryException when the store cannot be read or written.
    void Load();
    // Writes all sections at once; a failure is reported and leaves the stored file as it was.
    void Save();
    void WriteDefaults();
    void SetDefaultPaths();
    static void GetFlangeForms(const QString& surface, float pn, QString& dinForm,
                               QString& gostForm);

    void SetSearchSettings(const stTSettings* t, const stLSettings* l, const stPSettings* p,
                           const stFSettings* f);
    void GetTSettings(stTSettings& block) const override { block = TSettings; }
    void GetPSettings(stPSettings& block) const { block = PSettings; }
    void GetLSettings(stLSettings& block) const { block = LSettings; }
    void GetFSettings(stFSettings& block) const { block = FSettings; }
    bool GetTFlexibleSearch() const override { return TSettings.tflexible_search; }

    QString GetBasePath() const { return BasePath; }
    QString GetBaseDir() const { return BaseDir; }
    QString GetBaseDSN() const { return BaseDSN; }
    QString GetInputTemplatePath() const { return InputTemplatePath; }
    QString GetSpecTemplatePath() const { return SpecTemplatePath; }
    QString GetPicturesPath() const { return PicturesPath; }
    void SetInputTemplatePath(const QString& path) { InputTemplatePath = path; }
    void SetSpecTemplatePath(const QString& path) { SpecTemplatePath = path; }
    void SetPicturesPath(const QString& path) { PicturesPath = path; }
    // Sets the database path with its folder and data source, rewrites the data-source file and
    // puts the path in force for every catalogue reader (ApplyCatalogueSettings).
    void SetBasePath(const QString& path);
    void WriteDsnFile() const;

    bool GetAutoBuffering() const { return AutoBuffering; }
    void SetAutoBuffering(bool value);

    void GetOptionUseGeometry(std::int32_t& top, std::int32_t& left, std::int32_t& height,
                              std::int32_t& width) const;
    void SetOptionUseGeometry(std::int32_t top, std::int32_t left, std::int32_t height,
                              std::int32_t width);

    // The folder part of a path, as the store derives the database folder.
    static QString FolderOf(const QString& path);

private:
    struct Value;
    std::vector<Value> SectionValues(int section);
    void WriteSections(bool defaults);
    void ReadSections(platform::Registry& reg, bool firstRun, QStringList& reset);
    void ResetValue(const Value& v);
    void ResetDatabasePaths(platform::Registry& reg, QStringList& reset);
    QString DefaultPath(const void* member) const;

    stTSettings TSettings;
    stPSettings PSettings;
    stLSettings LSettings;
    stFSettings FSettings;
    QString InputTemplatePath;
    QString SpecTemplatePath;
    QString PicturesPath;
    QString BasePath;
    QString BaseDir;
    QString BaseDSN;
    bool AutoBuffering = false;
    std::int32_t option_use_top = 0;
    std::int32_t option_use_left = 0;
    std::int32_t option_use_height = 0;
    std::int32_t option_use_width = 0;
    std::array<QString, 9> SectionNames;
};

extern CRSettings* RSettings;
