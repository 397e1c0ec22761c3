// SPDX-License-Identifier: GPL-3.0-or-later
// SYN's menu on the real panel widget: its entries in their order with the choices in force checked, the tempo
// and the Link session as the entries show them, and "Loops follow the tempo" turned on and off from it. The menu
// is worked with the keyboard, as a player could.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/tempo_menu.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

struct Entry {
    std::string text;  // empty: the separator
    bool checkable;
    bool checked;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << '"' << e.text << '"' << (e.checkable ? (e.checked ? " [x]" : " [ ]") : "");
}

struct TempoMenuFixture : PanelFixture {
    void SetUp() override
    {
        PanelFixture::SetUp();
        build();
        form->Form_Load();
        form->Timer1.setEnabled(false);
        ASSERT_TRUE(attachTempoMenu(*panel, form->timing(), program.events()));
        syn = panel->findChild<QWidget*>("Command19");
        ASSERT_NE(syn, nullptr);
    }

    // Opens SYN's menu, reads its entries, then presses the keys given in it (none: Escape).
    std::vector<Entry> openMenu(const std::vector<Qt::Key>& keys = {})
    {
        std::vector<Entry> entries;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                entries.push_back({action->isSeparator() ? "" : action->text().toStdString(), action->isCheckable(),
                                   action->isChecked()});
            if (keys.empty())
                QTest::keyClick(menu, Qt::Key_Escape);
            for (const Qt::Key key : keys)
                QTest::keyClick(menu, key);
        });
        Q_EMIT syn->customContextMenuRequested(syn->rect().center());
        QTest::qWait(100);
        return entries;
    }

    QWidget* syn = nullptr;
};

TEST_F(TempoMenuFixture, TheEntriesComeInTheirOrderWithTheChoicesInForceChecked)
{
    EXPECT_EQ(openMenu(), (std::vector<Entry>{{StartAtOnceText, true, true},
                                              {StartOnBeatText, true, false},
                                              {StartOnBarText, true, false},
                                              {"", false, false},
                                              {"Tempo: 120 BPM...", false, false},
                                              {"Join a Link session", true, false},
                                              {LoopsFollowTempoText, true, false}}));
    form->timing().setTempo(97.5);
    form->timing().setQuantise(Quantise::Bar);
    const std::vector<Entry> later = openMenu();
    ASSERT_EQ(later.size(), 7u);
    EXPECT_EQ(later[0], (Entry{StartAtOnceText, true, false}));
    EXPECT_EQ(later[2], (Entry{StartOnBarText, true, true}));
    EXPECT_EQ(later[4].text, "Tempo: 97.50 BPM...");
}

TEST_F(TempoMenuFixture, LoopsFollowTheTempoIsTurnedOnAndOffFromTheMenu)
{
    // Up from no entry is the last one: "Loops follow the tempo".
    openMenu({Qt::Key_Up, Qt::Key_Return});
    EXPECT_TRUE(form->timing().loopsFollowTempo());
    EXPECT_TRUE(engine.loopsFollowTempo());
    EXPECT_TRUE(openMenu().back().checked);
    openMenu({Qt::Key_Up, Qt::Key_Return});
    EXPECT_FALSE(engine.loopsFollowTempo());
}

}  // namespace
}  // namespace pad
