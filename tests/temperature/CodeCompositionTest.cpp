/*
 * Tests of the shared composition step that turns coded rows and template rows into an ordering
 * code, its comment and a spec description. RecordingKind stands in for a model kind: a loader
 * lambda fills its working lists on first use, a criterion callback records each evaluation, and
 * AdoptedCodes collects accepted rows so option criteria can consult them. The getters build
 * lazily and hand out cached text. The tests cover sorting by position and priority,
 * first-holding-row selection, criterion counting, printed position ranges, the conversion-error
 * policies and rebuilding, plus the CutOperator and ReplaceFirst helpers.
 */
#include "composition/CodeComposition.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Messages.h"
#include "temperature/Temperature.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace composition;

namespace {

using Criteria = std::initializer_list<std::pair<const char*, const char*>>;

// Writes the pairs in order into Criterion1/Value1 … Criterion6/Value6. Slots past the given pairs
// keep their defaults, which count as no criterion.
void SetCriteria(catalogue::RuleCriteria& r, Criteria criteria) {
    QString* fields[] = {&r.Criterion1, &r.Value1, &r.Criterion2, &r.Value2,
                         &r.Criterion3, &r.Value3, &r.Criterion4, &r.Value4,
                         &r.Criterion5, &r.Value5, &r.Criterion6, &r.Value6};
    int i = 0;
    for (const auto& [name, value] : criteria) {
        *fields[i++] = QString::fromUtf8(name);
        *fields[i++] = QString::fromUtf8(value);
    }
}

// Without an explicit comment a row's comment is "c" followed by its value, which is where the
// expected "cY;" and "cA;" come from.
template <class Row>
Row Code(std::int32_t position, const char* value, Criteria criteria = {},
         const char* comment = nullptr) {
    Row r;
    r.Position = position;
    r.Value = QString::fromUtf8(value);
    // The default comment is built from the value just set, so Value must be assigned before this
    // line.
    r.Comment = comment ? QString::fromUtf8(comment) : QStringLiteral("c") + r.Value;
    SetCriteria(r, criteria);
    return r;
}

template <class Row> Row Line(std::int32_t position, const char* text, Criteria criteria = {}) {
    Row r;
    r.Position = position;
    // TemplateText gives const access to the row's text. Casting it away lets one helper fill the
    // text of every template row type. The description tests rely on the text reaching the row.
    const_cast<QString&>(TemplateText(r)) = QString::fromUtf8(text);
    SetCriteria(r, criteria);
    return r;
}

// A kind as the model classes are: row lists loaded on first use, its own adopted codes and
// texts, a criterion check on the shared pieces that records every call. Its criteria: "ok"
// holds for the value "yes", "n" is a whole-number test of the field 10 that accepts a bare
// number; the shared names and options as every kind has them.
template <class CodeRow, class TemplateRow, class AdoptedRecord> struct RecordingKind {
    // Codes and Templates are the working lists handed to composition. The Stored lists are what
    // the loaders copy in when a working list is empty.
    std::vector<CodeRow> Codes, StoredCodes;
    std::vector<TemplateRow> Templates, StoredTemplates;
    std::vector<AdoptedRecord> AdoptedCodes;
    // Report shows a message for a bad value, FailSilently fails the criterion quietly, and Raise
    // throws EConvertError, as the policy tests expect.
    ConversionPolicy Policy = ConversionPolicy::Report;
    // Each evaluated criterion as "name=value", appended before evaluation. This is how tests see
    // which places were reached and which rows were never evaluated.
    QStringList Calls;
    // Counts loader calls for both lists together. A getter that reuses a non-empty working list
    // does not raise it.
    int Loads = 0;
    QString OwnCode, OwnComment, OwnDescription;

    // Always-holding names pass, option names are judged against codes adopted so far, and "n" is
    // a whole-number test against 10 where a bare number means equality. Otherwise only "ok" with
    // "yes" holds. E.g. "n" with "<11" holds, "10" holds, "<abc" is a conversion error.
    bool CheckCodeCriterion(const QString& name, const QString& value) {
        Calls << name + QLatin1Char('=') + value;
        return UnderPolicy(Policy, [&] {
            if (IsAlwaysHolding(name))
                return true;
            if (IsOptionName(name))
                return OptionHolds(name, value, AdoptedCodes);
            if (name == QLatin1String("n"))
                return WholeNumberCriterionHolds(10, value, BareNumber::EqualsField);
            return name == QLatin1String("ok") && value == QLatin1String("yes");
        });
    }

    // The callback captures this, so it must not be used after the kind is gone. Composition uses
    // it only inside the build calls.
    auto Check() {
        return [this](const QString& n, const QString& v) { return CheckCodeCriterion(n, v); };
    }

    // Codes is passed as the working list; the loader runs only when composition asks for rows. If
    // the build throws, OwnCode and OwnComment keep their prior values, empty in the raising test.
    void BuildOrderingCode() {
        const CodeTexts texts = composition::BuildOrderingCode(
            Codes,
            [this](std::vector<CodeRow>& rows) {
                ++Loads;
                rows = StoredCodes;
            },
            Check(), AdoptedCodes);
        OwnCode = texts.Code;
        OwnComment = texts.Comment;
    }

    void BuildSpecDescription() {
        OwnDescription = composition::BuildSpecDescription(
            Templates,
            [this](std::vector<TemplateRow>& rows) {
                ++Loads;
                rows = StoredTemplates;
            },
            Check(),
            [](const QString& text) {
                // Only the first "<X>" becomes "42". The description test's "forty-nine 42 and
                // <X>" shows a second marker left as is.
                return ReplaceFirst(text, QStringLiteral("<X>"), QStringLiteral("42"));
            });
    }

    // Builds only when both texts are empty. A build whose rows all lie outside 1…24 yields empty
    // texts, so the next call builds and adopts again.
    QString GetOrderingCode() {
        if (OwnCode.isEmpty() && OwnComment.isEmpty())
            BuildOrderingCode();
        return OwnCode;
    }

    QString GetSpecDescription() {
        if (OwnDescription.isEmpty())
            BuildSpecDescription();
        return OwnDescription;
    }

    // Flattens adopted records to (position, value) pairs so tests can compare them with an
    // AdoptedList.
    std::vector<std::pair<std::int32_t, QString>> Adopted() const {
        std::vector<std::pair<std::int32_t, QString>> list;
        for (const auto& a : AdoptedCodes)
            list.emplace_back(a.Position, a.Value);
        return list;
    }
};

using Sensor =
    RecordingKind<TemperatureOrderingCodes, TemperatureSpecTemplates, TemperatureAdoptedCodes>;
TemperatureOrderingCodes C(std::int32_t position, const char* value, Criteria criteria = {},
                           const char* comment = nullptr) {
    return Code<TemperatureOrderingCodes>(position, value, criteria, comment);
}
TemperatureSpecTemplates T(std::int32_t position, const char* text, Criteria criteria = {}) {
    return Line<TemperatureSpecTemplates>(position, text, criteria);
}
using AdoptedList = std::vector<std::pair<std::int32_t, QString>>;

TEST(Composition, FirstHoldingRowOfAPositionWinsAndLaterOnesAreNotEvaluated) {
    Sensor k;
    k.StoredCodes = {C(1, "A", {{"ok", "a"}}), C(1, "B", {{"ok", "yes"}}),
                     C(1, "C", {{"ok", "yes"}})};
    // A fails "ok=a", B holds and wins position 1. C is never evaluated, which the two recorded
    // calls show, and only B is adopted.
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("B "));
    EXPECT_EQ(k.Calls, QStringList({"ok=a", "ok=yes"}));
    EXPECT_EQ(k.Adopted(), AdoptedList({{1, "B"}}));
}

TEST(Composition, PrioritiesOrderAPositionWhereverItsRowsStand) {
    Sensor k;
    k.StoredCodes = {C(1, "second", {{"Приоритет", "2"}}), C(2, "Z"),
                     C(1, "first", {{"ok", "yes"}, {"Приоритет", "1"}}), C(1, "plain")};
    // Position 1 sorts by priority: "plain" (no priority, counted 0), then "first" (1), then
    // "second" (2). "plain" has no criteria and wins, so "first" is never chosen though it would
    // hold.
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("plain Z "));
    // Without a priority a row counts 0 and keeps its place among the zeros.
    EXPECT_EQ(k.Codes[0].Value, QStringLiteral("plain"));
    EXPECT_EQ(k.Codes[1].Value, QStringLiteral("first"));
    EXPECT_EQ(k.Codes[2].Value, QStringLiteral("second"));
}

TEST(Composition, OnlyRunsOfTwoOrMoreConvertTheirPriorities) {
    platform::MessageRecorder messages;
    Sensor lone;
    // "high" is not a number, but position 1 has a single row, so no conversion is attempted and A
    // is printed.
    lone.StoredCodes = {C(1, "A", {{"Приоритет", "high"}}), C(2, "B"), C(2, "C")};
    EXPECT_EQ(lone.GetOrderingCode(), QStringLiteral("A B "));

    Sensor run;
    run.StoredCodes = {C(1, "A"), C(2, "B", {{"Приоритет", "1"}}),
                       C(2, "C", {{"Приоритет", "1.5"}})};
    // "1.5" in a run of two fails the sort. The throw comes before any criterion is evaluated, so
    // nothing is recorded, adopted or reported even under Report.
    EXPECT_THROW(run.BuildOrderingCode(), platform::EConvertError);
    EXPECT_TRUE(run.OwnCode.isEmpty());
    EXPECT_TRUE(run.Adopted().empty());
    EXPECT_TRUE(run.Calls.isEmpty());
    EXPECT_TRUE(messages.Messages().empty()); // the sort's error is not the criteria's
}

TEST(Composition, CriteriaAreCountedByNameAndEvaluatedByPlaceWithoutShortCut) {
    Sensor k;
    k.StoredCodes = {
        C(1, "A", {{"", ""}, {"ok", "no"}}),                   // n = 1: only the empty place
        C(2, "B", {{"ok", "yes"}, {"", "x"}, {"ok", "no"}}),   // n = 2: the failing third unseen
        C(3, "C", {{"ok", "no"}, {"ok", "yes"}, {"ok", "v"}}), // all three, though the first fails
        C(4, "D")};                                            // no criteria: accepted
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A B D "));
    // Trace: A evaluates its first place "=" and is accepted. B evaluates "ok=yes" and "=x" but
    // not its third place. C evaluates all three places, fails on "ok=no", and is rejected. D has
    // no criteria.
    EXPECT_EQ(k.Calls, QStringList({"=", "ok=yes", "=x", "ok=no", "ok=yes", "ok=v"}));
}

TEST(Composition, OnlyPositionsOneToTwentyFourArePrintedButEveryAcceptedRowIsAdopted) {
    Sensor k;
    k.StoredCodes = {C(30, "C", {}, "comment C"), C(2, "B", {}, "comment B"),
                     C(1, "A", {}, "comment A"), C(24, "Y"), C(25, "Z")};
    // Rows at 25 and 30 are accepted and adopted but not printed. The comment gains a line only
    // for printed rows, with Y taking its default "cY".
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A B Y "));
    EXPECT_EQ(k.OwnComment, QStringLiteral("comment A;\ncomment B;\ncY;\n"));
    EXPECT_EQ(k.Adopted(), AdoptedList({{1, "A"}, {2, "B"}, {24, "Y"}, {25, "Z"}, {30, "C"}}));
}

TEST(Composition, PositionZeroIsTakenOnlyAfterANegativeOne) {
    Sensor zeroFirst;
    zeroFirst.StoredCodes = {C(0, "Z", {{"ok", "yes"}}), C(1, "A")};
    // Position 0 is skipped when no negative position was taken before it. Z's criterion is never
    // evaluated and Z is not adopted.
    EXPECT_EQ(zeroFirst.GetOrderingCode(), QStringLiteral("A "));
    EXPECT_TRUE(zeroFirst.Calls.isEmpty());
    EXPECT_EQ(zeroFirst.Adopted(), AdoptedList({{1, "A"}}));

    Sensor negative;
    negative.StoredCodes = {C(0, "Z"), C(-1, "N"), C(1, "A")};
    EXPECT_EQ(negative.GetOrderingCode(), QStringLiteral("A "));
    EXPECT_EQ(negative.Adopted(), AdoptedList({{-1, "N"}, {0, "Z"}, {1, "A"}}));
}

TEST(Composition, OptionsSeeOnlyPositionsAdoptedBefore) {
    Sensor k;
    k.StoredCodes = {C(2, "fwd", {{"Опция 3", "V"}}), C(3, "V"), C(4, "back", {{"Опция 3", "V"}}),
                     C(5, "other", {{"Опция 3", "W"}})};
    k.StoredTemplates = {T(1, "line for V", {{"Опция 3", "V"}}),
                         T(2, "line for fwd", {{"Опция 2", "fwd"}})};
    // "fwd" at 2 asks for position 3, which is not adopted yet, so it fails. "back" at 4 sees V
    // and holds. "other" wants W and fails. The template for "fwd" fails too, since "fwd" was
    // never adopted.
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("V back "));
    EXPECT_EQ(k.GetSpecDescription(), QStringLiteral("line for V \n"));
}

TEST(Composition, DescriptionTakesPositionsOneToFortyNineThroughThePlaceholders) {
    Sensor k;
    k.StoredTemplates = {T(50, "fifty"), T(49, "forty-nine <X> and <X>"), T(0, "zero"), T(1, "one"),
                         T(-3, "negative")};
    // Positions 0, −3 and 50 are dropped, so only 1 and 49 appear, each followed by " \n".
    // Description lines adopt nothing.
    EXPECT_EQ(k.GetSpecDescription(), QStringLiteral("one \nforty-nine 42 and <X> \n"));
    EXPECT_TRUE(k.Adopted().empty());
}

TEST(Composition, EachBadValueShowsItsMessageWhenTheKindReportsThem) {
    platform::MessageRecorder messages;
    Sensor k;
    k.StoredCodes = {C(1, "bad", {{"n", "<abc"}, {"n", ">"}, {"n", "10"}}),
                     C(1, "good", {{"n", "<11"}}), C(2, "bare", {{"n", "10"}})};
    // "<abc" and ">" each raise a conversion error shown as a message, so the bad row fails. The
    // third place "10" adds no message. "good" holds by 10 < 11, and "bare" holds by equality with
    // 10.
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("good bare "));
    ASSERT_EQ(messages.Messages().size(), 2u);
    for (const auto& m : messages.Messages()) {
        EXPECT_EQ(m.caption, QStringLiteral("Сообщение"));
        EXPECT_EQ(m.text,
                  QStringLiteral("Ошибка преобразования данных\nпри чтении заказных кодов"));
        EXPECT_EQ(m.buttons, platform::MbOk);
    }
}

TEST(Composition, ASilentKindFailsTheCriterionWithoutAMessage) {
    platform::MessageRecorder messages;
    Sensor k;
    k.Policy = ConversionPolicy::FailSilently;
    k.StoredCodes = {C(1, "bad", {{"n", "=x"}}), C(1, "good")};
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("good "));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(Composition, ARaisingKindIsLeftWithEmptyTextsAndBuildsAgainAtTheNextGetter) {
    platform::MessageRecorder messages;
    Sensor k;
    k.Policy = ConversionPolicy::Raise;
    k.StoredCodes = {C(1, "A"), C(2, "bad", {{"n", "<"}}), C(3, "C")};
    try {
        k.GetOrderingCode();
        ADD_FAILURE() << "no error";
    } catch (const platform::EConvertError& e) {
        // The lone "<" leaves an empty number, hence the quoted empty string in the error text.
        EXPECT_EQ(e.Message(), QStringLiteral("'' is not a valid integer value"));
    }
    EXPECT_TRUE(k.OwnCode.isEmpty());
    EXPECT_TRUE(k.OwnComment.isEmpty());
    // A was adopted before the throw and stays adopted. No message appears because Raise replaces
    // reporting.
    EXPECT_EQ(k.Adopted(), AdoptedList({{1, "A"}}));
    EXPECT_TRUE(messages.Messages().empty());

    // Index 1 is the bad row after sorting. Editing the working list works because the next build
    // reuses it: Loads stays 1 and A is adopted a second time.
    k.Codes[1].Value1 = QStringLiteral("<20");
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A bad C "));
    EXPECT_EQ(k.Loads, 1);
    EXPECT_EQ(k.Adopted(), AdoptedList({{1, "A"}, {1, "A"}, {2, "bad"}, {3, "C"}}));
}

TEST(Composition, MoreAcceptedRowsThanSlotsStillPrintEveryPosition) {
    Sensor k;
    for (std::int32_t p = 24; p >= -95; --p)
        k.StoredCodes.push_back(C(p, QString::number(p).toUtf8().constData()));
    QString expected;
    for (int p = 1; p <= 24; ++p)
        expected += QString::number(p) + QLatin1Char(' ');
    EXPECT_EQ(k.GetOrderingCode(), expected);
    EXPECT_EQ(k.Adopted().size(), 120u);
    EXPECT_EQ(k.Adopted().front(), std::make_pair(-95, QStringLiteral("-95")));
    EXPECT_EQ(k.OwnComment.count(QStringLiteral(";\n")), 24);
}

TEST(Composition, GettersHandOutTheirTextWithoutBuildingAgain) {
    Sensor k;
    k.StoredCodes = {C(1, "A")};
    k.StoredTemplates = {T(1, "line")};
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A "));
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A "));
    EXPECT_EQ(k.GetSpecDescription(), QStringLiteral("line \n"));
    EXPECT_EQ(k.GetSpecDescription(), QStringLiteral("line \n"));
    EXPECT_EQ(k.Adopted().size(), 1u);
    // Each getter built once, and each list was loaded once, hence 2.
    EXPECT_EQ(k.Loads, 2);
}

TEST(Composition, AnEmptyResultBuildsAgainAndAdoptsAgain) {
    Sensor k;
    k.StoredCodes = {C(40, "far")};
    EXPECT_TRUE(k.GetOrderingCode().isEmpty());
    EXPECT_TRUE(k.GetOrderingCode().isEmpty());
    // "far" at 40 prints nothing, so each call builds again and adopts it again. The working list
    // is non-empty, so it is loaded only once.
    EXPECT_EQ(k.Adopted(), AdoptedList({{40, "far"}, {40, "far"}}));
    EXPECT_EQ(k.Loads, 1);

    Sensor none;
    EXPECT_TRUE(none.GetOrderingCode().isEmpty());
    EXPECT_TRUE(none.GetOrderingCode().isEmpty());
    // With nothing stored, the working list stays empty and each build calls the loader again.
    EXPECT_EQ(none.Loads, 2); // an empty list is loaded again
}

TEST(Composition, TheTemperatureSortsAreTheSharedOne) {
    TemperatureOrderingCodesList codes = {C(3, "c"), C(1, "b", {{"Приоритет", "5"}}),
                                          C(1, "a", {{"Приоритет", "-1"}})};
    CTemperature::SortOrderingCodes(codes);
    // Within position 1 priority −1 precedes 5, and position 3 follows, giving "abc".
    EXPECT_EQ(codes[0].Value + codes[1].Value + codes[2].Value, QStringLiteral("abc"));
    TemperatureSpecTemplatesList lines = {T(2, "x", {{"Приоритет", "bad"}}), T(2, "y")};
    // "bad" sits in a run of two rows at position 2, so the template sort must convert it and
    // throws.
    EXPECT_THROW(CTemperature::SortSpecTemplates(lines), platform::EConvertError);
}

// Every record type of the five kinds composes through the same component.
template <class K> class EveryRecordKind : public ::testing::Test {};

using Kinds = ::testing::Types<
    Sensor, RecordingKind<PressureOrderingCodes, PressureSpecTemplates, AdoptedCodes>,
    RecordingKind<PermeatorOrderingCodes, PermeatorSpecTemplates, PermeatorAdoptedCodes>,
    RecordingKind<LevelOrderingCodes, LevelSpecTemplates, LevelAdoptedCodes>,
    RecordingKind<FlowOrderingCodes, FlowSpecTemplates, FlowAdoptedCodes>>;
TYPED_TEST_SUITE(EveryRecordKind, Kinds);

// Row types are taken from the kind's own vectors, so the same body checks each record family's
// code, comment and description.
TYPED_TEST(EveryRecordKind, ComposesCodeCommentAndDescription) {
    using CodeRow = typename decltype(TypeParam::Codes)::value_type;
    using TemplateRow = typename decltype(TypeParam::Templates)::value_type;
    TypeParam k;
    k.StoredCodes = {Code<CodeRow>(2, "B"), Code<CodeRow>(1, "A", {{"ok", "yes"}})};
    k.StoredTemplates = {Line<TemplateRow>(1, "size <X>", {{"Опция 2", "B"}})};
    EXPECT_EQ(k.GetOrderingCode(), QStringLiteral("A B "));
    EXPECT_EQ(k.OwnComment, QStringLiteral("cA;\ncB;\n"));
    EXPECT_EQ(k.GetSpecDescription(), QStringLiteral("size 42 \n"));
}

// One CutOperator case: the input, the spelling of not-equal, the expected operator and the text
// left after cutting.
struct OperatorCase {
    const char* value;
    NotEqualSpelling spelling;
    CompareOp op;
    const char* rest;
};

class Operators : public ::testing::TestWithParam<OperatorCase> {};

// "==5" yields Equal with "=5" left, so only one "=" is consumed. "!5" is an operator only with
// the Bang spelling. Input without an operator is left unchanged.
TEST_P(Operators, AreReadFromTheFirstTwoCharactersAndCutOff) {
    QString value = QString::fromUtf8(GetParam().value);
    EXPECT_EQ(CutOperator(value, GetParam().spelling), GetParam().op) << GetParam().value;
    EXPECT_EQ(value, QString::fromUtf8(GetParam().rest));
}

constexpr auto BE = NotEqualSpelling::BangEquals;
constexpr auto B = NotEqualSpelling::Bang;

INSTANTIATE_TEST_SUITE_P(Cases, Operators,
                         ::testing::Values(OperatorCase{"<5", BE, CompareOp::Less, "5"},
                                           OperatorCase{"<=5", BE, CompareOp::LessEqual, "5"},
                                           OperatorCase{">-5", BE, CompareOp::Greater, "-5"},
                                           OperatorCase{">=5", BE, CompareOp::GreaterEqual, "5"},
                                           OperatorCase{"=5", BE, CompareOp::Equal, "5"},
                                           OperatorCase{"==5", BE, CompareOp::Equal, "=5"},
                                           OperatorCase{"!=5", BE, CompareOp::NotEqual, "5"},
                                           OperatorCase{"!5", BE, CompareOp::None, "!5"},
                                           OperatorCase{"!5", B, CompareOp::NotEqual, "5"},
                                           OperatorCase{"!=5", B, CompareOp::NotEqual, "=5"},
                                           OperatorCase{"<", BE, CompareOp::Less, ""},
                                           OperatorCase{"!", BE, CompareOp::None, "!"},
                                           OperatorCase{"!", B, CompareOp::NotEqual, ""},
                                           OperatorCase{"", BE, CompareOp::None, ""},
                                           OperatorCase{"5", BE, CompareOp::None, "5"}));

// 300 digits follow "<". After the cut, only 255 of them are expected to remain.
TEST(Operators, KeepAtMost255CharactersAfterTheOperator) {
    QString value = QStringLiteral("<") + QString(300, QLatin1Char('7'));
    EXPECT_EQ(CutOperator(value), CompareOp::Less);
    EXPECT_EQ(value.size(), 255);
}

TEST(ReplaceFirst, ReplacesTheFirstMarkerAndCutsTheTailAt255) {
    EXPECT_EQ(
        ReplaceFirst(QStringLiteral("a <L> b <L>"), QStringLiteral("<L>"), QStringLiteral("1")),
        QStringLiteral("a 1 b <L>"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("none"), QStringLiteral("<L>"), QStringLiteral("1")),
              QStringLiteral("none"));
    const QString head(300, QLatin1Char('h'));
    const QString tail(300, QLatin1Char('t'));
    const QString replaced = ReplaceFirst(head + QStringLiteral("<L>") + tail,
                                          QStringLiteral("<L>"), QStringLiteral("9"));
    // The 300-character head is kept whole, while the text after the marker is cut to 255.
    EXPECT_EQ(replaced, head + QStringLiteral("9") + tail.left(255));
}

} // namespace
