#include "platform/gui/Gui.h"
#include "platform/core/Messages.h"
#include "platform/core/System.h"

#include <QDesktopServices>
#include <QFile>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <jpeglib.h>

namespace platform {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

namespace {

MsgResult ShowMessageBox(const Message& m) {
    QMessageBox box;
    box.setWindowTitle(m.caption);
    box.setText(m.text);
    switch (m.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Error:
    case MsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons buttons;
    if (m.buttons & MbOk)
        buttons |= QMessageBox::Ok;
    if (m.buttons & MbYes)
        buttons |= QMessageBox::Yes;
    if (m.buttons & MbNo)
        buttons |= QMessageBox::No;
    if (m.buttons & MbCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return MsgResult::Ok;
    }
}

// The application's main window, the owner of the windows that outlive the calls showing them.
QWidget* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && !w->parentWidget())
            return w;
    return nullptr;
}

// One help window at a time; it outlives the call that showed it. Owned by the main window,
// so that closing the main window still ends the program and takes the help along. Asked from
// a modal dialog, it belongs to that dialog instead: a window of the dialog's own is not blocked
// by the dialog and is kept above it, and it goes when the dialog goes.
void ShowHelpPage(const QString& page, int) {
    static QPointer<QTextBrowser> window;
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = MainWindow();
    const bool placed = window && window->parentWidget() == owner;
    if (!window) {
        window = new QTextBrowser(owner);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QStringLiteral("Справка"));
        window->resize(640, 480);
        window->setOpenExternalLinks(false);
    } else if (!placed) {
        window->setParent(owner, window->windowFlags());
    }
    if (!placed && owner) {
        // Just below the owner's corner, its title still in sight, and whole on its screen.
        QRect place(owner->geometry().topLeft() + QPoint(40, 40), window->size());
        if (const QScreen* screen = owner->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveRight(std::min(place.right(), room.right()));
            place.moveBottom(std::min(place.bottom(), room.bottom()));
            place.moveLeft(std::max(place.left(), room.left()));
            place.moveTop(std::max(place.top(), room.top()));
        }
        window->move(place.topLeft());
    }
    window->setSource(QUrl::fromLocalFile(page));
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void InstallDesktopServices() {
    // What a test has installed stays: it reads the messages instead of a person.
    if (!HasMessageHandler())
        SetMessageHandler(ShowMessageBox);
    if (HelpViewer previous = SetHelpViewer(ShowHelpPage))
        SetHelpViewer(std::move(previous));
    if (DesktopOpener previous = SetDesktopOpener([](const QString& path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        }))
        SetDesktopOpener(std::move(previous));
}

bool InstallQtTranslations() {
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = translator.release();
    return true;
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

} // namespace

QImage DecodeJpeg(const QByteArray& data) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

} // namespace platform
