// The history of changes of one configuration: undo and redo, the step
// limit, and the mark of unsaved changes per document.
#include <gtest/gtest.h>

#include <string>

#include "format/writer.h"
#include "model/change_history.h"
#include "support/default_device.h"

using namespace zavro;
using zavro::testing_support::Defaults;

namespace {

// A configuration told apart by its device name, with its text.
struct Named {
    T_Command_DEVICE device;
    std::string text;
};
Named WithName(const std::string& name) {
    Named n{Defaults(), {}};
    n.device.Set_DeviceName(name);
    n.text = ConfigurationText(n.device);
    return n;
}

ChangePlace At(int page, const char* control, int row = 0, int column = 0) {
    return ChangePlace{page, control, row, column};
}

} // namespace

TEST(ChangeHistory, UndoAndRedoWalkTheStatesAndNameThePlaces) {
    ChangeHistory h;
    const Named a = WithName("A"), b = WithName("B"), c = WithName("C");
    h.Start(a.device, a.text);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Changed());
    EXPECT_TRUE(h.Record(b.device, b.text, At(1, "E_One")));
    EXPECT_TRUE(h.Record(c.device, c.text, At(5, "SG_Keys", 3, 2)));
    EXPECT_TRUE(h.Changed());

    const ChangeHistory::State* s = h.Undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->device.Get_DeviceName(), "B");
    EXPECT_EQ(h.UndonePlace(), At(5, "SG_Keys", 3, 2));
    s = h.Undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->device.Get_DeviceName(), "A");
    EXPECT_EQ(h.UndonePlace(), At(1, "E_One"));
    EXPECT_FALSE(h.Changed()); // back where it was opened
    EXPECT_EQ(h.Undo(), nullptr);

    s = h.Redo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->device.Get_DeviceName(), "B");
    EXPECT_EQ(s->place, At(1, "E_One"));
    EXPECT_TRUE(h.Changed());
    // A new change drops what could have been redone.
    const Named d = WithName("D");
    EXPECT_TRUE(h.Record(d.device, d.text, At(2, "CB_Two")));
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoSteps(), 2u);
}

TEST(ChangeHistory, TheSameTextIsNoChange) {
    ChangeHistory h;
    const Named a = WithName("A");
    h.Start(a.device, a.text);
    EXPECT_FALSE(h.Record(a.device, a.text, At(1, "E_One")));
    EXPECT_FALSE(h.CanUndo());
}

TEST(ChangeHistory, KeepsTheStepLimitAndForgetsTheOldest) {
    ChangeHistory h(ChangeHistory::kSteps);
    const Named first = WithName("0");
    h.Start(first.device, first.text);
    for (int i = 1; i <= 130; ++i) {
        const Named n = WithName(std::to_string(i));
        ASSERT_TRUE(h.Record(n.device, n.text, At(0, "E")));
    }
    EXPECT_EQ(h.UndoSteps(), ChangeHistory::kSteps);
    const ChangeHistory::State* s = nullptr;
    for (std::size_t i = 0; i < ChangeHistory::kSteps; ++i) s = h.Undo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->device.Get_DeviceName(), "30");
    EXPECT_FALSE(h.CanUndo());
    // The opened configuration is out of reach: it is still "changed".
    EXPECT_TRUE(h.Changed());
}

TEST(ChangeHistory, SavingMovesTheUnchangedPoint) {
    ChangeHistory h;
    const Named a = WithName("A"), b = WithName("B"), c = WithName("C");
    h.Start(a.device, a.text);
    h.Record(b.device, b.text, At(1, "E"));
    h.MarkUnchanged(); // saved
    EXPECT_FALSE(h.Changed());
    h.Record(c.device, c.text, At(1, "E"));
    EXPECT_TRUE(h.Changed());
    h.Undo();
    EXPECT_FALSE(h.Changed());
    h.Undo();
    EXPECT_TRUE(h.Changed()); // the opened text is no longer the saved one
    // A new history forgets it all.
    h.Start(c.device, c.text);
    EXPECT_FALSE(h.Changed());
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
}

TEST(ChangeHistory, DefaultsAreADocumentOfTheirOwnThatUndoLeaves) {
    ChangeHistory h;
    const Named a = WithName("A"), b = WithName("B");
    const Named defaults{Defaults(), ConfigurationText(Defaults())};
    h.Start(a.device, a.text);
    h.Record(b.device, b.text, At(1, "E"));
    const int document = h.RecordDocument(defaults.device, defaults.text, At(-1, ""));
    EXPECT_NE(document, 0);
    EXPECT_EQ(h.Document(), document);
    EXPECT_FALSE(h.Changed()); // the defaults as put in place
    h.Undo();
    EXPECT_EQ(h.Document(), 0);
    EXPECT_TRUE(h.Changed()); // the edit of the opened configuration
    h.Undo();
    EXPECT_FALSE(h.Changed());
    h.Redo();
    h.Redo();
    EXPECT_EQ(h.Document(), document);
    EXPECT_FALSE(h.Changed());
}
