#pragma once

#include "composition/TemperatureSettings.h"
#include "temperature/TemperatureInputData.h"

#include <QString>
#include <QStringList>

// What the temperature search dialog's controls hold, as texts: an empty text is a list with
// nothing chosen. Kept apart from the widgets so that checking and filling need no display.
struct TemperatureDialogInputs {
    QString Producer;
    QString Medium;
    QString ControlType;
    QString Zones;
    QString SensingElements;
    int Aggressiveness = -1; // position in its list, -1 for nothing chosen
    int ExProtection = -1;   // likewise: 0 none, 1 "Exi", 2 "Exd"
    QString GasGroup;
    QString TemperatureClass;
    QString Geometry;
    QString LocalIndication;
    QString Contact1 = QStringLiteral("НР");
    QString Contact2 = QStringLiteral("НР");
    QString MinTemperature, MaxTemperature;
    QString MinAmbientTemperature, MaxAmbientTemperature;
    QString MinOverpressure, MaxOverpressure; // kPa
    QString Accuracy;
    bool SpecialProperties = false;
};

// The accuracy list: 0.1 … 5 per cent, written with the run's decimal separator.
QStringList AccuracyListTexts();

// True when the inputs may be searched; otherwise shows the first failure (caption "Ошибка ввода
// данных") and returns false.
bool ValidateTemperatureRequest(const TemperatureDialogInputs& inputs);

// Fills the requirement from validated inputs and the temperature defaults. A connection type the
// defaults do not name leaves ConnectionKind as it was.
void FillTemperatureRequest(const TemperatureDialogInputs& inputs, const stTSettings& defaults,
                            TemperatureInputData& requirements);

// The whole number before the first blank of a result line; 0 when there is no blank or no
// number.
int ParseResultNumber(const QString& line);
