#pragma once

#include "batch/TemperatureBatch.h"
#include "batch/windows/SpecWindowSupport.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the batch and specification windows need of the application: the batch's search over
// the catalogue and the windows of other subsystems they open. The application makes it; the
// batch dialog keeps a reference and hands it to the dialogs it opens.
struct BatchWindowServices {
    // Makes the search of one whole batch; the catalogue's model names are read when it is made.
    std::function<BatchModelSearch()> TemperatureSearch;
    // The temperature information window restricted to the given model names: the name of the
    // model the user picked there, or empty ("Сведения..." of the refinement dialog).
    std::function<QString(const QStringList& modelNames)> ModelInformation;
    // Asks for the specification file to browse to.
    SpecFileChooser ChooseSpecFile = ChooseSpecFileByDialog;
};
