#include "temperature/windows/AnalysisWindow.h"
#include "temperature/windows/Hourglass.h"

#include "catalogue/TemperatureBase.h"
#include "platform/Messages.h"
#include "shell/Global.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TTAnalysisFrm* TAnalysisFrm = nullptr;

using temperature::AnalysisGridLayout;
using temperature::kAnalysisTables;

namespace temperature {

// The band captions above a grid's column headers: a band spans its visible columns and is
// hidden when none of them is visible.
class BandHeader : public QWidget {
public:
    BandHeader(QTableView* view, const GridLayout& layout, QWidget* parent)
        : QWidget(parent), view_(view), layout_(layout),
          visible_(std::size_t(layout.Bands.size()), true) {
        setObjectName(QStringLiteral("Bands"));
        setFixedHeight(view->horizontalHeader()->sizeHint().height());
        QHeaderView* header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

    void Refresh() {
        std::fill(visible_.begin(), visible_.end(), false);
        for (std::size_t c = 0; c < layout_.Columns.size(); ++c) {
            const int band = layout_.Columns[c].Band;
            if (band >= 0 && !view_->isColumnHidden(int(c)))
                visible_[std::size_t(band)] = true;
        }
        update();
    }
    bool Visible(int band) const { return visible_[std::size_t(band)]; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QHeaderView* header = view_->horizontalHeader();
        const int offset = header->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
        for (int band = 0; band < int(visible_.size()); ++band) {
            if (!visible_[std::size_t(band)])
                continue;
            int left = INT_MAX, right = INT_MIN;
            for (std::size_t c = 0; c < layout_.Columns.size(); ++c) {
                if (layout_.Columns[c].Band != band || view_->isColumnHidden(int(c)))
                    continue;
                const int x = header->sectionViewportPosition(int(c));
                left = std::min(left, x);
                right = std::max(right, x + header->sectionSize(int(c)));
            }
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(offset + left, 0, right - left, height());
            option.text = layout_.Bands[band];
            option.textAlignment = Qt::AlignCenter;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        }
    }

private:
    QTableView* view_;
    const GridLayout& layout_;
    std::vector<bool> visible_;
};

} // namespace temperature

namespace {

TTAnalysisFrm::OrderInfoOpener& OrderOpener() {
    static TTAnalysisFrm::OrderInfoOpener opener;
    return opener;
}

QAction* RadioItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                   QActionGroup* group) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setStatusTip(hint);
    item->setCheckable(true);
    if (group)
        group->addAction(item);
    return item;
}

constexpr int kModelColumn = 2;
constexpr int kSeriesColumn = 1;

} // namespace

TTAnalysisFrm::OrderInfoOpener TTAnalysisFrm::SetOrderInfoOpener(OrderInfoOpener opener) {
    std::swap(OrderOpener(), opener);
    return opener;
}

TTAnalysisFrm::TTAnalysisFrm(TForm1* owner)
    : Main(owner), ADOConnection1(catalogue::CurrentConnectionSettings()), AllModels(false),
      VisibleFields(false) {
    setObjectName(QStringLiteral("TAnalysisFrm"));
    setWindowTitle(QStringLiteral("Сведения о средствах измерения температуры"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    {
        Hourglass wait;
        catalogue::ReadTransaction transaction(ADOConnection1);
        for (std::size_t t = 0; t < Tables.size(); ++t)
            Tables[t] = temperature::ReadCatalogueTable(
                ADOConnection1, QString::fromLatin1(kAnalysisTables[t].Table));
    }

    // Menus.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N3 = MainMenu1->addMenu(QStringLiteral("&Данные"));
    N3->setObjectName(QStringLiteral("N3"));
    TForm1::SetGroupIndex(N3, 100);
    auto* fieldFilters = new QActionGroup(this);
    auto* modelFilters = new QActionGroup(this);
    MAllFields =
        RadioItem(N3, "MAllFields", QStringLiteral("Все параметры"),
                  QStringLiteral("Отображение всех технических параметров моделей"), fieldFilters);
    MDifferentFields = RadioItem(
        N3, "MDifferentFields", QStringLiteral("Отличные параметры"),
        QStringLiteral(
            "Отображение технических параметров с отличными значениями у разных моделей "),
        fieldFilters);
    MIdenticalFields = RadioItem(
        N3, "MIdenticalFields", QStringLiteral("Одинаковые параметры"),
        QStringLiteral(
            "Отображение технических параметров с одинаковыми значениями у разных моделей "),
        fieldFilters);
    N3->addSeparator()->setObjectName(QStringLiteral("N5"));
    MAllModels = RadioItem(N3, "MAllModels", QStringLiteral("Все модели"),
                           QStringLiteral("Отображение всех моделей базы"), modelFilters);
    MChosenModels = RadioItem(
        N3, "MChosenModels", QStringLiteral("Выбранные модели"),
        QStringLiteral("Отображение моделей, выбранных в текущем поисковом сеансе"), modelFilters);
    N3->addSeparator()->setObjectName(QStringLiteral("N4"));
    MSynchro = RadioItem(N3, "MSynchro", QStringLiteral("Синхронизация таблиц"),
                         QStringLiteral("синхронизация отображения записей вспомогательных таблиц "
                                        "с таблицей основных технических характеристик"),
                         nullptr);
    MSplitter = N3->addSeparator();
    MSplitter->setObjectName(QStringLiteral("MSplitter"));
    MChooseModel = N3->addAction(QStringLiteral("Выбрать модель"));
    MChooseModel->setObjectName(QStringLiteral("MChooseModel"));
    MAllFields->setChecked(true);
    MAllModels->setChecked(true);
    MSynchro->setChecked(true);
    // The menu items only report the click; each handler sets the check marks itself.
    const auto command = [this](QAction* item, void (TTAnalysisFrm::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                platform::ShowCurrentException();
            }
        });
    };
    command(MAllFields, &TTAnalysisFrm::MAllFieldsClick);
    command(MDifferentFields, &TTAnalysisFrm::MDifferentFieldsClick);
    command(MIdenticalFields, &TTAnalysisFrm::MIdenticalFieldsClick);
    command(MAllModels, &TTAnalysisFrm::MAllModelsClick);
    command(MChosenModels, &TTAnalysisFrm::MChosenModelsClick);
    command(MSynchro, &TTAnalysisFrm::MSynchroClick);
    command(MChooseModel, &TTAnalysisFrm::MChooseModelClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    MOrderInfo = PopupMenu2->addAction(QStringLiteral("Информация для заказа"));
    MOrderInfo->setObjectName(QStringLiteral("MOrderInfo"));
    PChooseModel = PopupMenu2->addAction(QStringLiteral("Выбрать модель"));
    PChooseModel->setObjectName(QStringLiteral("PChooseModel"));
    command(MOrderInfo, &TTAnalysisFrm::MOrderInfoClick);
    command(PChooseModel, &TTAnalysisFrm::PChooseModelClick);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N2 = PopupMenu1->addAction(QStringLiteral("Открыть файл..."));
    N2->setObjectName(QStringLiteral("N2"));
    command(N2, &TTAnalysisFrm::dxDBGrid11DblClick);

    // Grids.
    for (int t = 0; t < 11; ++t) {
        const temperature::GridLayout& layout = AnalysisGridLayout(t);
        Models[std::size_t(t)] =
            new temperature::CatalogueTableModel(Tables[std::size_t(t)], layout, this);
        auto* filter = new temperature::CatalogueFilter(this);
        filter->setSourceModel(Models[std::size_t(t)]);
        filter->setSortRole(Qt::EditRole);
        filter->SetKeyColumn(std::max(
            0, Tables[std::size_t(t)].ColumnOf(QString::fromLatin1(kAnalysisTables[t].LinkField))));
        Filters[std::size_t(t)] = filter;
        auto* grid = new QTableView;
        grid->setObjectName(QStringLiteral("dxDBGrid%1").arg(t + 1));
        grid->setModel(filter);
        grid->setFrameShape(QFrame::NoFrame);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSortingEnabled(true);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->verticalHeader()->hide();
        for (std::size_t c = 0; c < layout.Columns.size(); ++c)
            grid->setColumnHidden(int(c), layout.Columns[c].Hidden);
        dxDBGrid[std::size_t(t + 1)] = grid;
    }
    // Detail grids sorted as designed; the pictures grid and the model grid select many rows.
    dxDBGrid[4]->sortByColumn(1, Qt::AscendingOrder);
    dxDBGrid[8]->sortByColumn(4, Qt::AscendingOrder);
    dxDBGrid[11]->sortByColumn(0, Qt::AscendingOrder);
    dxDBGrid[1]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid[11]->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxDBGrid[1]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxDBGrid[1], &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2->popup(dxDBGrid[1]->viewport()->mapToGlobal(at));
    });
    dxDBGrid[11]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxDBGrid[11], &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(dxDBGrid[11]->viewport()->mapToGlobal(at));
    });
    QHeaderView* header = dxDBGrid[1]->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        const int column = header->logicalIndexAt(at);
        if (column >= 0 && column != kModelColumn)
            ShowValueFilterMenu(column, header->mapToGlobal(at));
    });
    connect(dxDBGrid[1], &QAbstractItemView::doubleClicked, this, [this] {
        try {
            dxDBGrid1DblClick();
        } catch (...) {
            platform::ShowCurrentException();
        }
    });
    connect(dxDBGrid[11], &QAbstractItemView::doubleClicked, this, [this] {
        try {
            dxDBGrid11DblClick();
        } catch (...) {
            platform::ShowCurrentException();
        }
    });
    connect(dxDBGrid[1]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { FollowCurrentModel(); });
    connect(Filters[0], &QAbstractItemModel::layoutChanged, this, [this] { FollowCurrentModel(); });
    connect(Filters[0], &QAbstractItemModel::rowsRemoved, this, [this] { FollowCurrentModel(); });
    connect(Filters[0], &QAbstractItemModel::rowsInserted, this, [this] { FollowCurrentModel(); });

    // Layout: the model grid above, the tabs below.
    GroupPanel =
        new QLabel(QStringLiteral("Для фильтрации перетащите на эту панель заголовки полей"));
    GroupPanel->setObjectName(QStringLiteral("GroupPanel"));
    GroupPanel->setContentsMargins(6, 4, 6, 4);
    GroupPanel->setStyleSheet(QStringLiteral("color: gray;"));
    Bands = new temperature::BandHeader(dxDBGrid[1], AnalysisGridLayout(0), nullptr);
    auto* upper = new QWidget;
    upper->setObjectName(QStringLiteral("Panel1"));
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(GroupPanel);
    upperLayout->addWidget(Bands);
    upperLayout->addWidget(dxDBGrid[1]);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int t = 1; t < 11; ++t)
        PageControl1->addTab(dxDBGrid[std::size_t(t + 1)],
                             QString::fromUtf8(kAnalysisTables[std::size_t(t)].Caption));
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(upper);
    Splitter1->addWidget(PageControl1);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Splitter1);
    Bands->Refresh();
    UpdateMenuVisibility();
    resize(900, 600);

    if (Main) {
        connect(Main->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                FormActivate();
        });
    }
}

TTAnalysisFrm::~TTAnalysisFrm() {
    if (TAnalysisFrm == this)
        TAnalysisFrm = nullptr;
}

void TTAnalysisFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        try {
            FormShow();
        } catch (...) {
            platform::ShowCurrentException();
        }
    }
}

void TTAnalysisFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TTAnalysisFrm::UpdateMenuVisibility() {
    MSplitter->setVisible(!IsMdiChild);
    MChooseModel->setVisible(!IsMdiChild);
    PChooseModel->setVisible(!IsMdiChild);
    MOrderInfo->setVisible(IsMdiChild);
}

QStringList TTAnalysisFrm::SearchList() const {
    return SearchModels ? *SearchModels : QStringList();
}

void TTAnalysisFrm::FormShow() {
    ApplyChosenModelsFilter();
    if (SearchModels) {
        MChosenModels->setEnabled(true);
        MChosenModels->setChecked(true);
        ChosenModelsOn = true;
        MDifferentFields->setChecked(true);
        ApplyFieldFilter(0);
    } else {
        MChosenModels->setEnabled(false);
        MAllFields->setChecked(true);
        MAllModels->setChecked(true);
        ChosenModelsOn = false;
    }
    // Sorting on the series last leaves the grid sorted by series alone.
    dxDBGrid[1]->sortByColumn(kSeriesColumn, Qt::AscendingOrder);
    if (!dxDBGrid[1]->currentIndex().isValid() && Filters[0]->rowCount() > 0)
        dxDBGrid[1]->setCurrentIndex(Filters[0]->index(0, kModelColumn));
    MSynchro->setChecked(true);
    for (int t = 2; t <= 11; ++t)
        LinkDetailTable(t);
    UpdateStatusBar();
    if (TForm1* main = Main ? Main : Form1) {
        int kind = AnalysisWindowKind;
        main->CheckWindowMenuItem(kind);
    }
    UpdateMenuVisibility();
}

void TTAnalysisFrm::FormActivate() {
    UpdateStatusBar();
    if (TForm1* main = Main ? Main : Form1) {
        int kind = AnalysisWindowKind;
        main->CheckWindowMenuItem(kind);
    }
}

void TTAnalysisFrm::FormClose() {
    if (Closed)
        return;
    for (int t = 2; t <= 11; ++t)
        UnlinkDetailTable(t);
    if (!IsMdiChild || !Main)
        return; // choice mode: only hidden; the creator deletes the window
    Closed = true;
    Main->ChildWindowClosed(AnalysisWindowKind);
    if (TAnalysisFrm == this)
        TAnalysisFrm = nullptr;
}

void TTAnalysisFrm::ApplyChosenModelsFilter() {
    if (!SearchModels)
        return;
    // The names are compared in memory, letter for letter, so that no name is ever read as
    // filter syntax.
    SearchSet = QSet<QString>(SearchModels->begin(), SearchModels->end());
    Filters[0]->SetModels(&SearchSet);
}

void TTAnalysisFrm::MAllModelsClick() {
    Filters[0]->SetModels(nullptr);
    MAllModels->setChecked(true);
    ChosenModelsOn = false;
}

void TTAnalysisFrm::MChosenModelsClick() {
    MChosenModels->setChecked(true);
    ChosenModelsOn = true;
    MDifferentFields->setChecked(true);
    ApplyFieldFilter(0);
    UpdateBandVisibility();
    ApplyChosenModelsFilter();
}

void TTAnalysisFrm::dxDBGrid1FilterChanged() {
    if (ChosenModelsOn)
        MChosenModelsClick();
}

void TTAnalysisFrm::ApplyFieldFilter(int mode) {
    VisibleFields.Clear();
    VisibleFields.SetSorted(false);
    platform::StringList models(false);
    const QStringList names = mode == 0
                                  ? (ChosenModelsOn ? SearchList() : AllModels.ToStringList())
                                  : (!ChosenModelsOn ? AllModels.ToStringList() : SearchList());
    for (const QString& name : names)
        models.Add(name);
    if (TemperatureBase) {
        if (mode == 0)
            TemperatureBase->GetDifferingFields(models, VisibleFields);
        else
            TemperatureBase->GetIdenticalFields(models, VisibleFields);
    }
    VisibleFields.SetSorted(true);
    const temperature::GridLayout& layout = AnalysisGridLayout(0);
    for (std::size_t c = 0; c < layout.Columns.size(); ++c) {
        int at = 0;
        const bool shown =
            int(c) == kModelColumn || VisibleFields.Find(layout.Columns[c].Field, at);
        dxDBGrid[1]->setColumnHidden(int(c), !shown);
    }
    UpdateBandVisibility();
}

void TTAnalysisFrm::MAllFieldsClick() {
    MAllFields->setChecked(true);
    ShowAllColumns();
    UpdateBandVisibility();
}

void TTAnalysisFrm::MDifferentFieldsClick() {
    ComparedFieldsClick(MDifferentFields, 0);
}

void TTAnalysisFrm::MIdenticalFieldsClick() {
    ComparedFieldsClick(MIdenticalFields, 1);
}

void TTAnalysisFrm::ComparedFieldsClick(QAction* item, int mode) {
    item->setChecked(true);
    AllModels.Clear();
    if (TemperatureBase)
        TemperatureBase->GetSensorModelNames(AllModels);
    ApplyFieldFilter(mode);
    UpdateBandVisibility();
}

void TTAnalysisFrm::ShowAllColumns() {
    const temperature::GridLayout& layout = AnalysisGridLayout(0);
    for (std::size_t c = 0; c < layout.Columns.size(); ++c)
        dxDBGrid[1]->setColumnHidden(int(c), false);
}

void TTAnalysisFrm::UpdateBandVisibility() {
    Bands->Refresh();
}

bool TTAnalysisFrm::BandVisible(int band) const {
    return Bands->Visible(band);
}

void TTAnalysisFrm::MSynchroClick() {
    const bool link = !Linked[1];
    MSynchro->setChecked(link);
    for (int t = 2; t <= 11; ++t)
        link ? LinkDetailTable(t) : UnlinkDetailTable(t);
}

void TTAnalysisFrm::LinkDetailTable(int table) {
    Linked[std::size_t(table - 1)] = true;
    QString model;
    FocusedModel(model);
    Filters[std::size_t(table - 1)]->SetLink(true, model);
}

void TTAnalysisFrm::UnlinkDetailTable(int table) {
    Linked[std::size_t(table - 1)] = false;
    Filters[std::size_t(table - 1)]->SetLink(false, QString());
}

void TTAnalysisFrm::FollowCurrentModel() {
    QString model;
    FocusedModel(model);
    for (int t = 2; t <= 11; ++t) {
        if (Linked[std::size_t(t - 1)])
            Filters[std::size_t(t - 1)]->SetLink(true, model);
    }
}

bool TTAnalysisFrm::FocusedModel(QString& model) const {
    model.clear();
    const QModelIndex current = dxDBGrid[1]->currentIndex();
    if (!current.isValid())
        return false;
    const int row = Filters[0]->mapToSource(current).row();
    model = Models[0]->Text(row, Models[0]->SourceColumn(kModelColumn));
    return true;
}

void TTAnalysisFrm::MChooseModelClick() {
    QString model;
    if (!FocusedModel(model)) {
        platform::ShowMessage(QStringLiteral("Сорвелан"),
                              QStringLiteral("Выберите модель в главной таблице"));
        return;
    }
    ChosenModel = model;
    const QStringList search = SearchList();
    if (search.contains(model, Qt::CaseInsensitive)) {
        close();
        return;
    }
    platform::ShowMessage(QStringLiteral("Сорвелан"),
                          QStringLiteral("Указанная модель отсутствует в списке моделей,\n"
                                         "выбранных в текущем поисковом сеансе"),
                          platform::MbOk, platform::MsgIcon::Stop);
    ChosenModel.clear();
}

void TTAnalysisFrm::dxDBGrid1DblClick() {
    if (!IsMdiChild)
        MChooseModelClick();
}

void TTAnalysisFrm::MOrderInfoClick() {
    QString model;
    if (!FocusedModel(model))
        return;
    if (OrderOpener())
        OrderOpener()(QStringLiteral("Датчики температуры"), model);
}

void TTAnalysisFrm::dxDBGrid11DblClick() {
    const QModelIndexList selected = dxDBGrid[11]->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const QModelIndex first = *std::min_element(
        selected.begin(), selected.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const int row = Filters[10]->mapToSource(first).row();
    const QString file = Models[10]->Text(row, Models[10]->SourceColumn(1));
    const QString folder = RSettings ? RSettings->GetPicturesPath() : QString();
    bool found = false;
    OpenFileInSubfolders(folder, file, found);
    if (!found)
        platform::ShowMessage(
            QStringLiteral("Рисунок не найден!"),
            QStringLiteral("Убедитесь в том, что файл с указанным именем") +
                QStringLiteral("\nсуществует и расположен в одном из подкаталогов\n") + folder);
}

void TTAnalysisFrm::UpdateStatusBar() {
    if (!IsMdiChild || !Main)
        return;
    if (SeriesCount == 0 && TemperatureBase)
        SeriesCount = TemperatureBase->GetSeriesCount();
    Main->SetStatusText(2, QStringLiteral("Серий в каталоге: ") + QString::number(SeriesCount));
    Main->SetStatusText(1, QStringLiteral("Текущий каталог: Температура"));
}

void TTAnalysisFrm::ShowValueFilterMenu(int column, const QPoint& at) {
    const temperature::CatalogueTableModel* model = Models[0];
    const int source = model->SourceColumn(column);
    QStringList values;
    QSet<QString> seen;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->Text(row, source);
        if (!seen.contains(text)) {
            seen.insert(text);
            values.append(text);
        }
    }
    QCollator collator(QLocale(QLocale::Russian));
    collator.setNumericMode(true);
    std::sort(values.begin(), values.end(), collator);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ValueFilterMenu"));
    QAction* all = menu.addAction(QStringLiteral("(Все)"));
    for (const QString& value : values)
        menu.addAction(value)->setData(value);
    QAction* picked = menu.exec(at);
    if (!picked)
        return;
    const QString value = picked->data().toString();
    SetColumnFilter(column, picked == all ? nullptr : &value);
}

void TTAnalysisFrm::SetColumnFilter(int column, const QString* value) {
    Filters[0]->SetValueFilter(column, value);
    dxDBGrid1FilterChanged();
}

void TTAnalysisFrm::LocateBranch(const QString& text) {
    for (int column : {0, 1}) {
        for (int row = 0; row < Filters[0]->rowCount(); ++row) {
            const QModelIndex index = Filters[0]->index(row, column);
            if (index.data().toString().startsWith(text, Qt::CaseInsensitive)) {
                dxDBGrid[1]->setCurrentIndex(index);
                dxDBGrid[1]->scrollTo(index);
                return;
            }
        }
    }
}
