#pragma once

#include <QApplication>
#include <QByteArray>
#include <QImage>

namespace platform {

// The application object: an exception that leaves an event handler is shown by the standard
// exception display and the loop goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the message box display, the help window and the desktop opener of a running
// application, where nothing else is installed yet.
void InstallDesktopServices();

// Qt's own texts (standard buttons, file dialogs, edit menus) in Russian, from the
// distribution's translations of Qt; false, and the texts stay English, when none are found.
// Installed once for the application object.
bool InstallQtTranslations();

// Decodes a JPEG picture with libjpeg; a null image when the data is not a JPEG.
QImage DecodeJpeg(const QByteArray& data);

} // namespace platform
