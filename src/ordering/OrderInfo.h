#pragma once

#include "catalogue/ConnectionSettings.h"
#include "catalogue/DataAccess.h"
#include "ordering/OrderCategories.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>


namespace ordering {

// The catalogue connection of one ordering window. A window runs the same few statements again
// and again as the user moves between models and rows, so each is prepared once and re-bound.
class OrderQueries {
public:
    // Following the settings of the source, or over the given ones.
    explicit OrderQueries(const catalogue::ConnectionSettingsSource& source);
    explicit OrderQueries(const catalogue::ConnectionSettings& settings);
    ~OrderQueries();
    OrderQueries(const OrderQueries&) = delete;
    OrderQueries& operator=(const OrderQueries&) = delete;

    // Runs a statement of the program's own over one table with bound values and hands every
    // row to the reader; the read is finished on every path. A failure raises EDatabaseError
    // naming the table.
    void Read(const QString& table, const QString& statement, const QVariantList& values,
              const std::function<void(const catalogue::TableRead& row)>& reader);

    // A cell as text ("" for NULL) or as a whole number (0 for NULL).
    static QString Text(const catalogue::TableRead& row, int column) { return row.Text(column); }
    static std::int32_t Integer(const catalogue::TableRead& row, int column) {
        return row.Integer(column);
    }

    // For a read transaction (catalogue::ReadTransaction) over the reads of one action.
    catalogue::Connection& DatabaseConnection() { return connection_; }

    // The reads, each with the text of its statement kept.
    enum class Kind { ModelNames, ModelCell, Options, Parameters, Criteria, Count };
    // The statement of a read over these table and column names; it is built again only when
    // they change, as a window asks the same read over the same names again and again.
    template <class Build>
    const QString& StatementOf(Kind kind, std::initializer_list<QString> names, Build build) {
        Built& built = built_[static_cast<std::size_t>(kind)];
        if (!std::equal(names.begin(), names.end(), built.names.begin(), built.names.end())) {
            built.text = build();
            built.names.assign(names.begin(), names.end());
        }
        return built.text;
    }

private:
    struct Built {
        std::vector<QString> names;
        QString text;
    };

    catalogue::Connection connection_;
    std::array<Built, static_cast<std::size_t>(Kind::Count)> built_;
};

// One ordering-code option of a model as the catalogue lists it (every rule row carrying it
// counted once).
struct OptionRow {
    std::int32_t Position = 0;
    QString Value;
    QString Comment;
};

// One technical parameter of a model as the catalogue lists it.
struct ParameterRow {
    std::int32_t Position = 0;
    QString Value;
};

// The rule rows behind one option or parameter.
struct CriteriaRequest {
    QString Table;
    QString KeyColumn;
    QString KeyValue;
    QString ValueColumn;
    QString Value;
    std::int32_t Position = 0;
};

constexpr int CriteriaColumnCount = 12;
// Criterion1, Value1, ... Criterion6, Value6 of one rule row.
using CriteriaRow = std::array<QString, CriteriaColumnCount>;

// Reads of the ordering information. Table and column names come from the category table only;
// every catalogue value is bound. A failure raises EDatabaseError naming the table; NULL cells
// read as "" or 0.

// The model names of a category, ascending.
QStringList ReadModelNames(OrderQueries& connection, const OrderCategory& category);
// The ordering key of the first row of the model; false (and the key emptied) when there is none.
bool ReadModelKey(OrderQueries& connection, const OrderCategory& category,
                  const QString& model, QString& key);
// The distinct options of a key, by Position, then option text.
std::vector<OptionRow> ReadOptions(OrderQueries& connection,
                                   const OrderCategory& category, const QString& key);
// The distinct parameters of a key, by Position, then parameter text.
std::vector<ParameterRow> ReadParameters(OrderQueries& connection,
                                         const OrderCategory& category, const QString& key);
// The producer of the first row of the model; the producer is left as given when there is none.
bool ReadModelProducer(OrderQueries& connection, const OrderCategory& category,
                       const QString& model, QString& producer);
std::vector<CriteriaRow> ReadCriteria(OrderQueries& connection,
                                      const CriteriaRequest& request);

// An accepted ordering-code option; entries are the same when their Positions are.
struct TOption {
    std::int32_t Position = 0;
    QString Value; // as it goes into the mark
    QString Comment;
};

// An accepted technical parameter: one line of the parameter text.
struct TFeature {
    std::int32_t Position = 0;
    QString Value;
};

// Runs the one-line editor on a value with a caption; the new value on OK, nothing on Cancel.
using ValueEditor = std::function<std::optional<QString>(const QString& value,
                                                         const QString& caption)>;

// What the user accepted for the current model: at most one option and one parameter per
// Position. Questions and refusals go through the message service.
class OrderSelection {
public:
    // Appends the entry; when its Position is taken, asks whether to replace the accepted one.
    void AcceptOption(const TOption& option);
    void AcceptFeature(const TFeature& feature);
    // Removes the entry of the Position, whatever its text; says so when there is none.
    void DeleteOption(std::int32_t position);
    void DeleteFeature(std::int32_t position);
    // Lets the user retype the entry of the Position; says so when there is none.
    void EditOption(std::int32_t position, const ValueEditor& editor);
    void EditFeature(std::int32_t position, const ValueEditor& editor);

    bool HasOption(std::int32_t position) const;
    bool HasFeature(std::int32_t position) const;
    const std::vector<TOption>& Options() const { return Options_; }
    const std::vector<TFeature>& Features() const { return Features_; }

    // " " + Value of every option by Position: a non-empty mark begins with a blank.
    QString ComposeMark();
    // The parameter values by Position, one line each.
    QStringList ComposeParameterText();
    // What is handed to the specification record: every option value followed by " ", every
    // parameter value followed by "\n".
    QString SaveMark();
    QString SaveParameterText();
    void ClearSelection();

private:
    std::vector<TOption> Options_;
    std::vector<TFeature> Features_;
};

// Rows of the two ordering grids: a Position's heading or one of its rows.
enum class RowKind { None, Heading, Data };

struct RowCommandStates {
    bool Accept = false;
    bool Delete = false;
    bool Edit = false;
    bool Criteria = false;
    bool ExpandCollapse = false;
};

// The commands a focused row allows: none without a row; on a heading only expanding and
// collapsing; on a data row either accept (Position free) or delete and edit (Position taken).
RowCommandStates CommandStatesFor(RowKind kind, bool positionAccepted);

} // namespace ordering
