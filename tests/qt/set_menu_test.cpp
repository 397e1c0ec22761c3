// SPDX-License-Identifier: GPL-3.0-or-later
// The sets' menu on the real panel widget: it opens where no control is and not over one, "Open recent" holds the
// last eight sets opened or saved, newest first and each once, in the configuration folder (a folder of the
// test's own here), and a set that was refused is neither remembered nor made the one "Save set" writes to.
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <vector>

#include "platform/qt/set_menu.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

struct SetMenuFixture : PanelFixture {
    QTemporaryDir config;
    std::vector<std::string> opened;

    void SetUp() override
    {
        PanelFixture::SetUp();
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        build();
        form->Form_Load();
        form->Timer1.setEnabled(false);
    }

    SetActions actions()
    {
        return {[this](const std::string& path) {
                    opened.push_back(path);
                    return path.find("refused") == std::string::npos;
                },
                [](const std::string&) { return true; }, [](const std::string&) { return true; }};
    }

    // Asks for the panel's menu at a point; the name of the popup that showed ("" for none), closed at once.
    QString menuAt(QPoint at)
    {
        QString shown;
        QTimer::singleShot(50, [&shown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        Q_EMIT panel->customContextMenuRequested(at);
        QTest::qWait(100);
        return shown;
    }
};

TEST_F(SetMenuFixture, OpensWhereNoControlIsAndNotOverOne)
{
    SetMenu menu(*panel, program.events(), actions());
    EXPECT_EQ(menuAt({40, 40}), "setMenu");
    QWidget* loopBox = panel->findChild<QWidget*>("Check5");
    ASSERT_NE(loopBox, nullptr);
    EXPECT_EQ(menuAt(loopBox->geometry().center()), "");
}

TEST_F(SetMenuFixture, RecentHoldsTheLastEightOpenedNewestFirstEachOnceAndNoRefusedOne)
{
    {
        SetMenu menu(*panel, program.events(), actions());
        for (int i = 1; i <= 10; ++i)
            menu.open(config.filePath(QString("set %1.padset").arg(i)));
        menu.open(config.filePath("set 4.padset"));
        menu.open(config.filePath("refused.padset"));
        EXPECT_EQ(opened.size(), 12u);
        EXPECT_EQ(menu.current(), config.filePath("set 4.padset")) << "a refused set is not the current one";
    }
    // Kept in the configuration folder: a later run's menu lists the same.
    SetMenu later(*panel, program.events(), actions());
    const QStringList expected{config.filePath("set 4.padset"), config.filePath("set 10.padset"),
                               config.filePath("set 9.padset"), config.filePath("set 8.padset"),
                               config.filePath("set 7.padset"), config.filePath("set 6.padset"),
                               config.filePath("set 5.padset"), config.filePath("set 3.padset")};
    EXPECT_EQ(later.recent(), expected);
    EXPECT_EQ(later.current(), "") << "a new run has no set to save to until one is opened or saved";
}

}  // namespace
}  // namespace pad
