// A number typed into a field: reading and writing the text by the step and
// suffix, typed text committed on Enter or leaving, bad text put back, and
// stepping with Up and Down.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/NumberField.h"

namespace qel::test {
namespace {

class NumberFieldTest : public UiFixture {
protected:
    NumberFieldTest() {
        field = add<NumberField>();
        field->set_offsets(0, 0, 120, 24);
        field->set_min(-10);
        field->set_max(10);
        field->set_step(0.5);
        // Connected after the range and step are set, so changes holds what the test itself brings
        // about and nothing from those calls.
        field->value_changed.connect([this](double v) { changes.push_back(v); });
        layout();
    }
    // Goes through the viewport like real input. Focus comes first because typed text and keys go
    // to the focused control, and selecting everything makes the new text replace the old instead
    // of joining it.
    void type_and(const std::string& text, UiKey finish) {
        field->line_edit()->grab_focus();
        field->line_edit()->select_all();
        type(text);
        key(finish);
    }
    NumberField* field = nullptr;
    std::vector<double> changes;
};

TEST_F(NumberFieldTest, TextFollowsTheStepsDecimalsAndTheSuffix) {
    struct Case {
        double step, value;
        const char* suffix;
        const char* text;
    };
    // The step sets the number of decimals: 0.25 gives two, so 1.75 reads "1.75 px". A step of 0
    // sets none, so 1.5 and 2 show just the digits they need. Negative zero must lose its sign.
    const Case cases[] = {
        {1, 3, "", "3"},     {0.5, -2.5, "", "-2.5"}, {0.25, 1.75, " px", "1.75 px"}, {0.1, 0.3, "%", "0.3%"},
        {0, 1.5, "", "1.5"}, {0, 2, "", "2"},         {0.5, -0.0, "", "0.0"},
    };
    for (const Case& c : cases) {
        field->set_suffix(c.suffix);
        field->set_step(c.step);
        field->set_value(c.value);
        EXPECT_EQ(field->line_edit()->text(), c.text) << c.step << " " << c.value;
    }
}

TEST_F(NumberFieldTest, ParsingTakesPlainDecimalsOnly) {
    field->set_suffix(" px");
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Spaces around the text, a plus sign and a suffix without its space are accepted. Refused are
    // forms that strtod would take, such as "1e3", "nan" and "inf", and text with anything left
    // over after the number.
    const Case cases[] = {{"4", true, 4},    {" -3.25 px ", true, -3.25}, {"+2", true, 2},   {"7px", true, 7},
                          {"", false, 0},    {"abc", false, 0},           {"1e3", false, 0}, {"nan", false, 0},
                          {"inf", false, 0}, {"3,5", false, 0},           {"--1", false, 0}, {"1 2", false, 0}};
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(field->parse(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(NumberFieldTest, EnterOrLeavingCommitsAndBadTextIsPutBack) {
    // 3.3 / 0.5 is 6.6 steps, which rounds to 7 steps, or 3.5.
    type_and("3.3", UiKey::ENTER);
    EXPECT_DOUBLE_EQ(field->value(), 3.5) << "snapped to the step";
    EXPECT_EQ(field->line_edit()->text(), "3.5");
    type_and("99", UiKey::ENTER);
    EXPECT_DOUBLE_EQ(field->value(), 10) << "clamped";
    type_and("lots", UiKey::ENTER);
    EXPECT_DOUBLE_EQ(field->value(), 10);
    EXPECT_EQ(field->line_edit()->text(), "10.0");
    // The bad text adds no entry, as the value stayed at 10.
    EXPECT_EQ(changes, (std::vector<double>{3.5, 10}));
    // Leaving the field reads it too.
    auto* other = add<Button>();
    other->set_offsets(0, 40, 50, 60);
    layout();
    field->line_edit()->grab_focus();
    field->line_edit()->select_all();
    type("-4");
    // No key is sent here: the loss of focus alone has to commit the -4.
    other->grab_focus();
    EXPECT_DOUBLE_EQ(field->value(), -4);
}

TEST_F(NumberFieldTest, UpAndDownStepTheValueWithinItsRange) {
    field->set_value(9);
    field->line_edit()->grab_focus();
    key(UiKey::UP);
    EXPECT_DOUBLE_EQ(field->value(), 9.5);
    // The first of these reaches 10 and the second is held there, so one Down afterwards gives
    // 9.5.
    key(UiKey::UP);
    key(UiKey::UP);
    EXPECT_DOUBLE_EQ(field->value(), 10);
    key(UiKey::DOWN);
    EXPECT_EQ(field->line_edit()->text(), "9.5");
    // Half-typed text is read before stepping.
    field->line_edit()->select_all();
    type("-2");
    // The -2 is not committed yet. Down reads it first and then takes off 0.5; stepping from the
    // old 9.5 would give 9.
    key(UiKey::DOWN);
    EXPECT_DOUBLE_EQ(field->value(), -2.5);
    field->set_editable(false);
    key(UiKey::UP);
    EXPECT_DOUBLE_EQ(field->value(), -2.5) << "a read-only field does not step";
}

}  // namespace
}  // namespace qel::test
