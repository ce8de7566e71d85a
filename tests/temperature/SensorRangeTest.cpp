/*
 * Exercises CTemperatureSensor's accuracy rules. It checks the class error for a material,
 * tolerance class and scale, the choice of a tolerance class against a required accuracy, and the
 * matching of the input range against catalogue range rows. A chosen transducer is simulated by
 * FakeCandidate, which holds a scale and a list of base accuracies walked from coarse to fine.
 * FakeTransducer lends it through TransducerAccuracyOf to ChooseToleranceClass and
 * CheckRangeAndAccuracy. Each test builds a sensor with no catalogue and factory settings, fills
 * its Input and Data fields, calls one check, and compares the scale, range, class and accuracy it
 * leaves behind.
 */
#include "TemperatureTestSupport.h"
#include "temperature/TemperatureSensor.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// A chosen transducer with the candidate's getters: its scale and the base accuracies of its
// classes, coarse to fine. The checks read it through TransducerAccuracyOf.
class FakeCandidate {
public:
    // The classes vector must hold at least one entry, because GetBaseAccuracy indexes it from the
    // first entry before any walk.
    FakeCandidate(int min, int max, std::vector<float> classes)
        : min_(min), max_(max), classes_(std::move(classes)) {}
    // Hands back the scale given at construction through the out-parameters, the way the code
    // under test reads a candidate's scale.
    void GetScale(std::int32_t& min, std::int32_t& max) const {
        min = min_;
        max = max_;
    }
    // Returns the accuracy of the current class. It starts at the first, coarsest entry and only
    // moves when NextAccuracyRange succeeds.
    float GetBaseAccuracy() const { return classes_[at_]; }
    // Moves to the next finer class and returns true, or returns false and stays on the last class
    // when none is left. With {0.25, 0.1}, the first call moves to 0.1 and the second returns
    // false. Every call is counted, refused ones included, and a zero argument fails the test.
    bool NextAccuracyRange(std::int32_t next) {
        EXPECT_NE(next, 0);
        ++nextCalls;
        if (at_ + 1 >= classes_.size())
            return false;
        ++at_;
        return true;
    }
    // The number of finer-class requests the code under test made; tests compare it with the
    // expected length of the walk.
    int nextCalls = 0;

private:
    int min_, max_;
    std::vector<float> classes_;
    // Index into classes_ of the class GetBaseAccuracy currently reports.
    std::size_t at_ = 0;
};

// Derives from the candidate so the adapter member can wrap this same object and see the walk
// state the test later inspects.
class FakeTransducer : public FakeCandidate {
public:
    using FakeCandidate::FakeCandidate;
    TransducerAccuracy* Lent() { return &lent_; }

private:
    // Bound to *this, which is safe to reference here because the base subobject is built before
    // members. The pointer from Lent points inside this object, so the transducer must outlive its
    // use.
    TransducerAccuracyOf<FakeCandidate> lent_{*this};
};

// Builds one catalogue range row from UTF-8 literals: NSC, tolerance class, range limits and base
// accuracy.
TemperatureSensors_TemperatureRanges Row(const char* nsc, const char* cls, int min, int max,
                                         float base) {
    TemperatureSensors_TemperatureRanges r;
    r.NSC = QString::fromUtf8(nsc);
    r.ToleranceClass = QString::fromUtf8(cls);
    r.MinTemperature = min;
    r.MaxTemperature = max;
    r.BaseAccuracy = base;
    return r;
}

// An analog resistance thermometer "100П (385)" measuring 0…100.
void MakePlatinum(CTemperatureSensor& s, float accuracy) {
    // The NSC goes on both the tech data and the input so that later lookups by either field
    // agree. Tests that need another NSC or scale overwrite single fields after this call.
    s.Data.TechData.NSC = QStringLiteral("100П (385)");
    s.Data.TechData.Method = QStringLiteral("терморезистивный");
    s.Input->ControlType = QStringLiteral("аналоговый");
    s.Input->Nsc = QStringLiteral("100П (385)");
    s.Input->MinTemperature = 0;
    s.Input->MaxTemperature = 100;
    s.Input->Accuracy = accuracy;
    s.ScaleMin = 0;
    s.ScaleMax = 100;
}

// One GetClassError case: material, scale limits, tolerance class, transducer base accuracy and
// the expected error.
struct ErrorCase {
    const char* name;
    std::uint8_t material;
    int scaleMin, scaleMax;
    char cls;
    float base;
    float error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ClassErrors, AreTheToleranceAtTheTopInPercentOfTheSpan) {
    const ErrorCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.ScaleMin = c.scaleMin;
    s.ScaleMax = c.scaleMax;
    // The error is asked for at scaleMax. The 0.005 tolerance absorbs single-precision rounding of
    // the tabled values.
    EXPECT_NEAR(s.GetClassError(c.material, c.scaleMax, c.cls, c.base), c.error, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassErrors,
    ::testing::Values(ErrorCase{"pt_C", PlatinumMaterial, 0, 100, 'C', 0, 1.4f},
                      ErrorCase{"pt_B", PlatinumMaterial, 0, 100, 'B', 0, 0.8f},
                      ErrorCase{"pt_A", PlatinumMaterial, 0, 100, 'A', 0, 0.35f},
                      ErrorCase{"pt_C_transducer", PlatinumMaterial, 0, 100, 'C', 0.25f, 1.422f},
                      ErrorCase{"pt_B_transducer", PlatinumMaterial, 0, 100, 'B', 0.25f, 0.838f},
                      ErrorCase{"pt_A_transducer", PlatinumMaterial, 0, 100, 'A', 0.25f, 0.430f},
                      ErrorCase{"xk_2", ChromelCopelMaterial, 0, 400, '2', 0, 0.675f},
                      ErrorCase{"xa_2", ChromelAlumelMaterial, 0, 600, '2', 0, 0.75f},
                      ErrorCase{"xa_1", ChromelAlumelMaterial, 0, 600, '1', 0, 0.4f},
                      ErrorCase{"xa_1_low_interval", ChromelAlumelMaterial, 0, 300, '1', 0, 0.5f},
                      ErrorCase{"copper_C", CopperMaterial, 0, 100, 'C', 0, 1.15f},
                      ErrorCase{"pt_C_above_850_is_the_base", PlatinumMaterial, 0, 900, 'C',
                                0.25f, 0.25f},
                      ErrorCase{"pt_C_above_850_alone", PlatinumMaterial, 0, 900, 'C', 0, 0},
                      ErrorCase{"xk_class_1_unknown", ChromelCopelMaterial, 0, 400, '1', 0, 0},
                      ErrorCase{"span_0", PlatinumMaterial, 100, 100, 'C', 0.25f, 0},
                      ErrorCase{"span_negative", PlatinumMaterial, 200, 100, 'C', 0.25f, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// One ChooseToleranceClass case: NSC, top of scale, required accuracy, transducer base, and the
// class expected to be stored.
struct ClassCase {
    const char* name;
    const char* nsc;
    int scaleMax;
    float accuracy;
    float transducerBase; // < 0: no transducer
    const char* chosen;   // "" when none fits
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

class ToleranceClasses : public ::testing::TestWithParam<ClassCase> {};

// The coarsest fitting class wins. With 1.5 required on 0…100, C (1.4) is chosen although B (0.8)
// and A (0.35) also fit. 0.3 fits none. With a 0.25 transducer, A gives 0.430 and still meets 0.5.
// Above 850 with a transducer, C reduces to the base 0.25.
TEST_P(ToleranceClasses, TheLeastAccurateFittingClassIsChosen) {
    const ClassCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, c.accuracy);
    s.Data.TechData.NSC = QString::fromUtf8(c.nsc);
    s.ScaleMax = c.scaleMax;
    // Built in every case with a scale matching the sensor's, but lent only when a transducer is
    // wanted.
    FakeTransducer transducer(0, c.scaleMax, {c.transducerBase});
    TransducerAccuracy* chosen = nullptr;
    // A negative base means no transducer: ChosenTransducer stays empty and a null pointer is
    // passed.
    if (c.transducerBase >= 0) {
        s.ChosenTransducer = QStringLiteral("НП-1");
        chosen = transducer.Lent();
    }
    // The result is expected to be true exactly when a class is expected, that is, when the
    // expected string is non-empty.
    EXPECT_EQ(s.ChooseToleranceClass(chosen), *c.chosen != 0);
    EXPECT_EQ(s.ToleranceClass.toStdString(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToleranceClasses,
    ::testing::Values(ClassCase{"pt_1_5", "100П (385)", 100, 1.5f, -1, "C"},
                      ClassCase{"pt_1_0", "100П (385)", 100, 1.0f, -1, "B"},
                      ClassCase{"pt_0_5", "100П (385)", 100, 0.5f, -1, "A"},
                      // 0.350000024 in single precision still meets 0.35.
                      ClassCase{"pt_0_35", "100П (385)", 100, 0.35f, -1, "A"},
                      ClassCase{"pt_0_3", "100П (385)", 100, 0.3f, -1, ""},
                      ClassCase{"pt_transducer_0_5", "100П (385)", 100, 0.5f, 0.25f, "A"},
                      ClassCase{"xk_1_0", "ХК", 400, 1.0f, -1, "2"},
                      ClassCase{"xa_0_5", "ХА", 600, 0.5f, -1, "1"},
                      ClassCase{"xa_1_0", "ХА", 600, 1.0f, -1, "2"},
                      ClassCase{"pt_above_850_alone", "100П (385)", 900, 5.0f, -1, ""},
                      ClassCase{"pt_above_850_transducer", "100П (385)", 900, 0.5f, 0.25f, "C"},
                      ClassCase{"nsc_none", "нет", 100, 5.0f, -1, ""},
                      ClassCase{"nsc_unknown", "Pt100", 100, 5.0f, -1, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Requires 0.37 with a stored class of B. One step of the walk, to 0.1, makes A fit at 0.364; the
// call is then expected to succeed, keep B, and ask for a finer class once.
TEST(ToleranceClasses, AStoredClassStaysAndFinerTransducerClassesAreWalked) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, 0.37f);
    s.ChosenTransducer = QStringLiteral("НП-1");
    // A with 0.25 gives 0.43; with 0.1 it gives 0.364.
    FakeTransducer transducer(0, 100, {0.25f, 0.1f});
    s.ToleranceClass = QStringLiteral("B");
    EXPECT_TRUE(s.ChooseToleranceClass(transducer.Lent()));
    EXPECT_EQ(s.ToleranceClass, QStringLiteral("B"));
    EXPECT_EQ(transducer.nextCalls, 1);

    // At 0.3 even A with 0.1 gives 0.364, so the walk runs until NextAccuracyRange refuses: two
    // calls, then failure.
    CTemperatureSensor tooFine{temperature_test::NoCatalogue(),
                               temperature_test::FactorySettings()};
    MakePlatinum(tooFine, 0.3f);
    tooFine.ChosenTransducer = QStringLiteral("НП-1");
    FakeTransducer walked(0, 100, {0.25f, 0.1f});
    EXPECT_FALSE(tooFine.ChooseToleranceClass(walked.Lent()));
    EXPECT_EQ(walked.nextCalls, 2);

    // ХК has no finer-class walk.
    CTemperatureSensor xk{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    // For ХК at 0…400, class 2 gives 0.675 against 0.1 required. Even though the fake offers a
    // 0.01 class, no step is asked for.
    MakePlatinum(xk, 0.1f);
    xk.Data.TechData.NSC = QStringLiteral("ХК");
    xk.ScaleMax = 400;
    xk.ChosenTransducer = QStringLiteral("НП-1");
    FakeTransducer notWalked(0, 400, {0.25f, 0.01f});
    EXPECT_FALSE(xk.ChooseToleranceClass(notWalked.Lent()));
    EXPECT_EQ(notWalked.nextCalls, 0);
}

// A zero scale is taken from the input range, 0…100. A required accuracy of 0.5 selects class A,
// as in the pt_0_5 case, and the range comes from an A row.
TEST(RangeAndAccuracy, AnAnalogThermometerTakesTheRangeRowOfItsClass) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, 0.5f);
    s.ScaleMin = s.ScaleMax = 0;
    // The rows cover a B row, another NSC, a row with no class and an A row, so only the last one
    // matches both NSC and class.
    s.Data.TemperatureRanges = {Row("100П (385)", "B", -50, 500, 0), Row("50П (385)", "", -50, 400, 0),
                                Row("100П (385)", "", -50, 400, 0),
                                Row("100П (385)", "A", 0, 150, 0)};
    EXPECT_TRUE(s.CheckRangeAndAccuracy(nullptr));
    EXPECT_EQ(s.ScaleMin, 0);
    EXPECT_EQ(s.ScaleMax, 100);
    // The last fitting row decides.
    EXPECT_EQ(s.RangeMin, 0);
    EXPECT_EQ(s.RangeMax, 150);
    EXPECT_EQ(s.ToleranceClass, QStringLiteral("A"));
}

// A ХА sensor on 0…600 needing 1.0 would take class 2, as in the xa_1_0 case. With only a class 1
// row catalogued, that finer row is expected to be taken with its -40…1000 range.
TEST(RangeAndAccuracy, AThermocoupleFallsBackToAFinerClassRow) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, 1.0f);
    s.Data.TechData.NSC = s.Input->Nsc = QStringLiteral("ХА");
    s.Data.TechData.Method = QStringLiteral("термоэлектрический");
    s.Input->MaxTemperature = 600;
    s.Data.TemperatureRanges = {Row("ХА", "1", -40, 1000, 0)};
    EXPECT_TRUE(s.CheckRangeAndAccuracy(nullptr));
    EXPECT_EQ(s.ToleranceClass, QStringLiteral("1"));
    EXPECT_EQ(s.RangeMax, 1000);
}

// Starting from a stored C, the finer classes are searched in turn. There is no C row, so B is
// found and its maximum of 300 becomes the range.
TEST(RangeAndAccuracy, TheStoredClassThenEachFinerOneIsLookedFor) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, 1.0f);
    s.Data.TemperatureRanges = {Row("100П (385)", "A", 0, 400, 0), Row("100П (385)", "B", 0, 300, 0)};
    s.ToleranceClass = QStringLiteral("C");
    EXPECT_TRUE(s.CheckResistanceThermometerClass());
    EXPECT_EQ(s.ToleranceClass, QStringLiteral("B"));
    EXPECT_EQ(s.RangeMax, 300);
    // A class outside the list looks for the finest only.
    s.ToleranceClass = QStringLiteral("2");
    EXPECT_TRUE(s.CheckResistanceThermometerClass());
    EXPECT_EQ(s.ToleranceClass, QStringLiteral("A"));
    s.ToleranceClass = QStringLiteral("3");
    EXPECT_FALSE(s.CheckThermocoupleClass());
}

// With a zero scale and an input of -60…40, the check is expected to fail and leave the scale at
// 0…0.
TEST(RangeAndAccuracy, NoScaleOrAScaleOfNoSpanFails) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(s, 5.0f);
    s.ScaleMin = s.ScaleMax = 0;
    s.Input->MinTemperature = -60;
    s.Input->MaxTemperature = 40;
    s.Data.TemperatureRanges = {Row("100П (385)", "", -200, 600, 0)};
    EXPECT_FALSE(s.CheckRangeAndAccuracy(nullptr));
    EXPECT_EQ(s.ScaleMin, 0);
    EXPECT_EQ(s.ScaleMax, 0);

    CTemperatureSensor flat{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    MakePlatinum(flat, 5.0f);
    flat.ChosenTransducer = QStringLiteral("НП-1");
    flat.Data.TemperatureRanges = s.Data.TemperatureRanges;
    // The transducer scale of 100…100 has no span, which gives a class error of 0 in the span_0
    // case. The check is expected to fail, copy the scale, and store no class.
    FakeTransducer transducer(100, 100, {0.25f});
    EXPECT_FALSE(flat.CheckRangeAndAccuracy(transducer.Lent()));
    EXPECT_EQ(flat.ScaleMin, 100);
    EXPECT_EQ(flat.ScaleMax, 100);
    EXPECT_TRUE(flat.ToleranceClass.isEmpty());
}

// The rows are expected to be reordered in place from the worst base accuracy to the best. For an
// input of -20…120 needing 2.5, the 4.0 row covers the range but is too coarse, and the 2.5 row
// starts at 0. The 1.5 row covers the range, so it sets the scale and range to -50…150 and lowers
// Accuracy to 1.5.
TEST(RangeAndAccuracy, ALocalInstrumentTakesTheFirstAccurateEnoughRowFromTheWorst) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Input->ControlType = QStringLiteral("местный");
    s.Input->MinTemperature = -20;
    s.Input->MaxTemperature = 120;
    s.Input->Accuracy = 2.5f;
    s.Data.TemperatureRanges = {Row("нет", "", -50, 150, 1.5f), Row("нет", "", 0, 200, 2.5f),
                                Row("нет", "", -30, 200, 4.0f)};
    EXPECT_TRUE(s.CheckRangeAndAccuracy(nullptr));
    const auto& rows = s.Data.TemperatureRanges;
    EXPECT_EQ(rows[0].BaseAccuracy, 4.0f);
    EXPECT_EQ(rows[1].BaseAccuracy, 2.5f);
    EXPECT_EQ(rows[2].BaseAccuracy, 1.5f);
    EXPECT_EQ(s.ScaleMin, -50);
    EXPECT_EQ(s.ScaleMax, 150);
    EXPECT_EQ(s.RangeMin, -50);
    EXPECT_EQ(s.RangeMax, 150);
    EXPECT_EQ(s.Input->Accuracy, 1.5f);
}

// One CheckRangeRows case: the required accuracy, the rows, the starting scale minimum, and the
// outcome expected for the 20…120 input.
struct RowsCase {
    const char* name;
    float accuracy;
    std::vector<TemperatureSensors_TemperatureRanges> rows;
    int scaleMin; // as the standard scale left it
    bool passes;
    int min, max;
    float accuracyAfter;
};

void PrintTo(const RowsCase& c, std::ostream* os) {
    *os << c.name;
}

class RangeRows : public ::testing::TestWithParam<RowsCase> {};

// The cases trace the row order and its passes. Rows with lower maxima come first, and among equal
// maxima the narrowest comes first. Pass 1 accepts equal accuracy, and pass 2 accepts the first
// finer row and lowers Accuracy. A finer row with the sign of the scale minimum beats an equal row
// below zero, and the second stage accepts a row without the sign rule.
TEST_P(RangeRows, AcceptTheFirstCandidateOfEachPass) {
    const RowsCase& c = GetParam();
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Input->Nsc = QStringLiteral("100П (385)");
    s.Input->MinTemperature = 20;
    s.Input->MaxTemperature = 120;
    s.Input->Accuracy = c.accuracy;
    s.ScaleMin = c.scaleMin;
    s.Data.TemperatureRanges = c.rows;
    EXPECT_EQ(s.CheckRangeRows(), c.passes);
    if (c.passes) {
        EXPECT_EQ(s.ScaleMin, c.min);
        EXPECT_EQ(s.RangeMin, c.min);
        EXPECT_EQ(s.ScaleMax, c.max);
        EXPECT_EQ(s.RangeMax, c.max);
    }
    // Checked even on failure: a failed run must leave the required accuracy unchanged.
    EXPECT_EQ(s.Input->Accuracy, c.accuracyAfter);
}

// The failing case rejects each row for its own reason: another NSC, a minimum of 30 above the
// input's 20, a maximum of 100 below 120, and an accuracy of 1.5 coarser than 1.0.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeRows,
    ::testing::Values(
        RowsCase{"pass_1_takes_the_equal_accuracy",
                 1.0f,
                 {Row("100П (385)", "", 0, 150, 0.5f), Row("100П (385)", "", 0, 150, 1.0f)},
                 0,
                 true,
                 0,
                 150,
                 1.0f},
        RowsCase{"pass_2_takes_the_first_finer_row_and_lowers_accuracy",
                 1.0f,
                 {Row("100П (385)", "", 0, 200, 0.5f), Row("нет", "", 0, 150, 0.25f)},
                 0,
                 true,
                 0,
                 150,
                 0.25f},
        RowsCase{"lower_maxima_first",
                 1.0f,
                 {Row("100П (385)", "", 0, 300, 1.0f), Row("100П (385)", "", 0, 150, 1.0f)},
                 0,
                 true,
                 0,
                 150,
                 1.0f},
        RowsCase{"among_equal_maxima_the_narrowest_row_first",
                 1.0f,
                 {Row("100П (385)", "", 0, 150, 1.0f), Row("100П (385)", "", 10, 150, 1.0f)},
                 0,
                 true,
                 10,
                 150,
                 1.0f},
        RowsCase{"a_finer_row_of_the_scales_sign_goes_before_an_equal_one",
                 1.0f,
                 {Row("100П (385)", "", -50, 150, 1.0f), Row("100П (385)", "", 0, 200, 0.5f)},
                 0,
                 true,
                 0,
                 200,
                 0.5f},
        RowsCase{"stage_2_drops_the_sign_rule",
                 1.0f,
                 {Row("100П (385)", "", -50, 150, 1.0f)},
                 0,
                 true,
                 -50,
                 150,
                 1.0f},
        RowsCase{"other_nsc_short_range_or_too_coarse_fail",
                 1.0f,
                 {Row("50П (385)", "", 0, 150, 1.0f), Row("100П (385)", "", 30, 150, 1.0f),
                  Row("100П (385)", "", 0, 100, 1.0f), Row("100П (385)", "", 0, 150, 1.5f)},
                 0,
                 false,
                 0,
                 0,
                 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RangeAndAccuracy, ADiscreteFourToTwentyModelRunsTheRowsTwice) {
    CTemperatureSensor s{temperature_test::NoCatalogue(), temperature_test::FactorySettings()};
    s.Input->ControlType = QStringLiteral("дискретный");
    s.Input->Nsc = QStringLiteral("100П (385)");
    s.Input->MinTemperature = 20;
    s.Input->MaxTemperature = 120;
    s.Input->Accuracy = 1.0f;
    // The passive 4–20 mA flag on a discrete sensor is what makes CheckRangeAndAccuracy run the
    // rows a second time.
    s.Data.TechData._4_20_mA_passive = true;
    // The first run accepts the row only without the sign rule and lowers Accuracy; the second
    // accepts it in its first stage, under the scale the first run set.
    s.Data.TemperatureRanges = {Row("100П (385)", "", -50, 200, 0.5f)};
    EXPECT_TRUE(s.CheckRangeAndAccuracy(nullptr));
    EXPECT_EQ(s.ScaleMin, -50);
    EXPECT_EQ(s.ScaleMax, 200);
    EXPECT_EQ(s.Input->Accuracy, 0.5f);
}

} // namespace
