#pragma once

#include "ordering/OrderInfo.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QStandardItemModel;
class QTableView;

// The criteria window: the rule rows behind one option or parameter of the ordering window, with
// their criteria. A tool window kept above the main window (never above its dialogs), owned by
// the ordering window, reading through a connection of its own. Its position and size are kept in
// the settings.
class TOptionUse : public QWidget {
    Q_OBJECT
public:
    TOptionUse(QWidget* owner, const QString& connectionString,
               const catalogue::ConnectionSettingsSource& catalogueSettings);
    ~TOptionUse() override;

    // Replaces the rows shown by the rule rows of the table whose key column holds the key value,
    // whose value column holds the value, at the Position. A read error leaves the grid empty and
    // reaches the caller.
    void ShowCriteria(const QString& table, const QString& keyColumn, const QString& keyValue,
                      const QString& valueColumn, const QString& value, std::int32_t position);
    // No rows, and nothing remembered as shown.
    void ClearCriteria();
    void RestoreGeometry();
    void SaveGeometry();

    QTableView* dxDBUse;
    QStandardItemModel* CriteriaSource;
    QString ConnString;
    QString ShownTable;
    QString ShownKeyColumn;
    QString ShownKeyValue;
    QString ShownValueColumn;
    QString ShownValue;

    void AHelpExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ordering::OrderQueries CriteriaQuery;
};
