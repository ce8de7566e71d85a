#include "ordering/windows/CriteriaWindow.h"
#include "ordering/OrderGrids.h"
#include "ordering/windows/GroupedGrid.h"
#include "ordering/windows/OrderWindow.h"
#include "shell/Global.h"
#include "shell/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TOptionUse::TOptionUse(QWidget* owner, const QString& connectionString,
                       const catalogue::ConnectionSettingsSource& catalogueSettings)
    // A tool window of the main window: the window manager keeps it above that window and the
    // dialogs opened later above it. Kept on top of everything, it would cover the program's
    // modal dialogs and take their clicks, which the modality then drops.
    : QWidget(owner, Qt::Tool), ConnString(connectionString), CriteriaQuery(catalogueSettings) {
    setObjectName(QStringLiteral("OptionUse"));
    setWindowTitle(QStringLiteral("Критерии выбора"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    resize(599, 397);

    CriteriaSource = new QStandardItemModel(this);
    ordering::SetCriteriaHeader(*CriteriaSource);
    dxDBUse = MakeFlatGrid(this, "dxDBUse", CriteriaSource,
                           std::vector<int>(ordering::CriteriaColumnCount, 110));

    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("AHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &TOptionUse::AHelpExecute);
    addAction(help);
}

TOptionUse::~TOptionUse() = default;

void TOptionUse::ShowCriteria(const QString& table, const QString& keyColumn,
                              const QString& keyValue, const QString& valueColumn,
                              const QString& value, std::int32_t position) {
    ShownTable = table;
    ShownKeyColumn = keyColumn;
    ShownKeyValue = keyValue;
    ShownValueColumn = valueColumn;
    ShownValue = value;
    // The rows of the previous call go first, so that a failed read shows none.
    ordering::FillCriteriaModel(*CriteriaSource, {});
    catalogue::ReadTransaction reads(CriteriaQuery.DatabaseConnection());
    ordering::FillCriteriaModel(
        *CriteriaSource,
        ordering::ReadCriteria(CriteriaQuery,
                               {table, keyColumn, keyValue, valueColumn, value, position}));
    for (int i = 0; i < ordering::CriteriaColumnCount; ++i)
        dxDBUse->setColumnWidth(i, 110);
}

void TOptionUse::ClearCriteria() {
    ShownTable.clear();
    ShownKeyColumn.clear();
    ShownKeyValue.clear();
    ShownValueColumn.clear();
    ShownValue.clear();
    ordering::FillCriteriaModel(*CriteriaSource, {});
}

void TOptionUse::RestoreGeometry() {
    if (!RSettings)
        return;
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    RSettings->GetOptionUseGeometry(top, left, height, width);
    // The client area's place, as SaveGeometry takes it: the window system keeps a client area
    // where it is put, while the frame it adds is known only after the window is shown.
    setGeometry(left, top, width, height);
}

void TOptionUse::SaveGeometry() {
    if (!RSettings)
        return;
    const QRect client = geometry();
    RSettings->SetOptionUseGeometry(client.y(), client.x(), client.height(), client.width());
}

void TOptionUse::AHelpExecute() {
    int topic = HelpTopic::Criteria;
    ShowHelpTopic(topic);
}

void TOptionUse::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        RestoreGeometry();
    QWidget::showEvent(event);
}

void TOptionUse::closeEvent(QCloseEvent* event) {
    SaveGeometry();
    if (Order)
        Order->ForgetCriteriaWindow();
    QWidget::closeEvent(event);
}
