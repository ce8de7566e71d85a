#pragma once

#include "catalogue/DataAccess.h"
#include "platform/core/StringList.h"
#include "temperature/windows/AnalysisTables.h"
#include "temperature/windows/WindowServices.h"

#include <QDialog>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAbstractItemView;
class QAction;
class QHeaderView;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QTableView;
class QTreeView;
class TForm1;

namespace temperature {

// The band captions above a grid's column headers: a band spans its visible columns and is
// hidden when none of them is visible.
class BandHeader : public QWidget {
    Q_OBJECT
public:
    BandHeader(QAbstractItemView* view, QHeaderView* header, const GridLayout& layout,
               QWidget* parent = nullptr);

    // Follows the columns' visibility.
    void Refresh();
    bool Visible(int band) const { return visible_[std::size_t(band)]; }
    // Where a band's caption stands: over its visible columns (empty when hidden).
    QRect BandRect(int band) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* header_;
    const GridLayout& layout_;
    std::vector<bool> visible_;
};

class GroupingPanel;
class RowGroups;

} // namespace temperature

// "Сведения о средствах измерения температуры": the temperature sensor catalogue in a banded
// grid over ten of its detail tables, read once through a connection of the window's own.
//
// Catalogue mode: made with the main window as owner, IsMdiChild set before it is shown; one
// instance in `TAnalysisFrm`, freed on close. Choice mode: made with no owner, `SearchModels`
// set to the names of a search, shown modally (exec); `ChosenModel` then holds the chosen name
// or nothing, and the creator deletes the window.
class TTAnalysisFrm : public QDialog {
    Q_OBJECT
public:
    explicit TTAnalysisFrm(const TemperatureWindowServices& services, TForm1* owner = nullptr);
    ~TTAnalysisFrm() override;

    void FormShow();
    void FormActivate();
    void FormClose();
    void MAllFieldsClick();
    void MDifferentFieldsClick();
    void MIdenticalFieldsClick();
    void MAllModelsClick();
    void MChosenModelsClick();
    void MSynchroClick();
    void MChooseModelClick();
    void PChooseModelClick() { MChooseModelClick(); }
    void MOrderInfoClick();
    void dxDBGrid1DblClick();
    void dxDBGrid1FilterChanged();
    void dxDBGrid11DblClick();

    void ApplyChosenModelsFilter();
    void ApplyFieldFilter(int mode);
    void LinkDetailTable(int table);
    void UnlinkDetailTable(int table);
    void UpdateBandVisibility();
    void ShowAllColumns();
    void UpdateStatusBar();
    // The model grid's own filter on one column: the rows whose cell shows the value (null: every
    // row); the header's context menu offers the column's values.
    void SetColumnFilter(int column, const QString* value);
    // Groups the model grid's rows by a column, within the groups already made (a header dropped
    // on the grouping panel); false for the columns of the first band, which are not dragged.
    bool GroupByColumn(int column);
    // Ends the grouping by a column (its button dropped back on the header).
    bool UngroupColumn(int column);
    // Puts the current row of the model grid on the first row whose producer (column 0), else
    // series (column 1), begins with the text; the main window's tree click asks for it.
    void LocateBranch(const QString& text);

    // The model name of the focused row of the model grid, or nothing (a group row has none).
    bool FocusedModel(QString& model) const;
    // Whether a band's caption is shown (for tests and the header).
    bool BandVisible(int band) const;

    int SeriesCount = 0;
    QString ChosenModel;
    const QStringList* SearchModels = nullptr;
    platform::StringList AllModels;
    platform::StringList VisibleFields;
    bool IsMdiChild = false;

    QMenuBar* MainMenu1;
    QMenu* N3;
    QAction *MAllFields, *MDifferentFields, *MIdenticalFields, *MAllModels, *MChosenModels,
        *MSynchro, *MSplitter, *MChooseModel;
    QMenu* PopupMenu2;
    QAction *MOrderInfo, *PChooseModel;
    QMenu* PopupMenu1;
    QAction* N2;
    temperature::GroupingPanel* GroupPanel;
    temperature::BandHeader* Bands;
    QSplitter* Splitter1;
    QTabWidget* PageControl1;
    // The model grid: rows, or groups of rows with the rows below them.
    QTreeView* dxDBGrid1;
    temperature::RowGroups* Groups;
    // The detail grids dxDBGrid[2] … dxDBGrid[11]; [0] and [1] are unused.
    std::array<QTableView*, 12> dxDBGrid{};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateMenuVisibility();
    // "Отличные параметры" (0) or "Одинаковые параметры" (1) over every model of the catalogue.
    void ComparedFieldsClick(QAction* item, int mode);
    void ShowValueFilterMenu(int column, const QPoint& at);
    void FollowCurrentModel();
    void GroupingChanged();
    void SpanGroupRows();
    QStringList SearchList() const;

    const TemperatureWindowServices& Services;
    TForm1* Main;
    catalogue::Connection ADOConnection1;
    std::array<temperature::CatalogueTable, 11> Tables;
    std::array<temperature::CatalogueTableModel*, 11> Models{};
    std::array<temperature::CatalogueFilter*, 11> Filters{};
    std::array<bool, 11> Linked{};
    QSet<QString> SearchSet;
    bool ChosenModelsOn = false;
    bool Closed = false;
};

// The catalogue-mode instance, null while none is open.
extern TTAnalysisFrm* TAnalysisFrm;

// The Window-menu kind of this window.
constexpr int AnalysisWindowKind = 0;
