// Draws the sample catalogue's pictures: a simple sketch of a sensor, its head and stem, with
// the model's name under it. Arguments: the output folder, then one "file|caption" per picture.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

QImage Sketch(const QString& caption, int stem) {
    QImage image(240, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(170, 190, 215));
    p.drawRoundedRect(70, 30, 100, 70, 12, 12); // head
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(100, 100, 40, 16);           // fitting
    p.drawRect(112, 116, 16, stem);         // stem
    p.drawEllipse(QPoint(120, 65), 16, 16); // cable gland
    QFont font = p.font();
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRect(0, 280, 240, 30), Qt::AlignCenter, caption);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QDir folder(args[1]);
    QTextStream err(stderr);
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString file = args[i].section(QLatin1Char('|'), 0, 0);
        const QString caption = args[i].section(QLatin1Char('|'), 1);
        const QString path = folder.filePath(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const int stem = 80 + int(qHash(file) % 80);
        if (!Sketch(caption, stem).save(path)) {
            err << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
