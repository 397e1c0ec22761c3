// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and dropped files on the real panel widget: a pad key reaches the pad whether or not a control has the
// focus, but only after the focused control has had its say, so Tab, Space and Return keep their meaning; a
// held key's repeats (also as X11 sends them, unmarked) and Ctrl-keys do nothing; one file dropped on a pad, a
// background pad or a picker is kept.
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <vector>

#include "instrument/panel_instrument.h"
#include "tests/instrument/red_pads.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

struct PanelInputFixture : PanelFixture {
    std::unique_ptr<PanelInstrument> instrument;

    void SetUp() override
    {
        PanelFixture::SetUp();
        build();
        form->Form_Load();
        // No samples in the fixture's kit folder: a tick would turn the pads black while a slow run still plays.
        form->Timer1.setEnabled(false);
        instrument = std::make_unique<PanelInstrument>(*form, program);
        panel->setInput(instrument.get());
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }
    void TearDown() override
    {
        panel.reset();
        instrument.reset();
        PanelFixture::TearDown();
    }

    // A key as the desktop delivers it: to the focused control, else to the window, stamped 100 ms after the
    // one before unless `sameTime` (as X11 stamps the release and press of a held key's repeat).
    void key(QEvent::Type type, int qtKey, int keycode, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool autoRepeat = false, bool sameTime = false)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QKeyEvent event(type, qtKey, modifiers, static_cast<quint32>(keycode), 0, 0, QString(), autoRepeat);
        if (!sameTime)
            m_time += 100;
        event.setTimestamp(m_time);
        QApplication::sendEvent(target, &event);
    }
    void tap(int qtKey, int keycode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(QEvent::KeyPress, qtKey, keycode, modifiers);
        key(QEvent::KeyRelease, qtKey, keycode, modifiers);
    }
    quint64 m_time = 1000;
    std::vector<int> redPads() const { return test::padsShowingRed(*form); }
    QWidget* view(const Control& control) const { return panel->viewOf(control); }
    QPoint centreOf(const Control& control) const { return view(control)->geometry().center(); }
};

TEST_F(PanelInputFixture, APadKeyReachesItsPadWithOrWithoutAFocusedControl)
{
    tap(Qt::Key_Q, 24);
    EXPECT_EQ(redPads(), std::vector<int>{5});

    view(form->Check3)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view(form->Check3));
    tap(Qt::Key_V, 55);
    EXPECT_EQ(redPads(), (std::vector<int>{5, 16}));
    EXPECT_EQ(form->Check3.Value(), CheckBox::Unchecked);

    view(form->Slider2)->setFocus();
    tap(Qt::Key_1, 10);
    EXPECT_EQ(redPads(), (std::vector<int>{1, 5, 16}));
}

TEST_F(PanelInputFixture, TabSpaceAndReturnKeepTheirMeaningOnTheFocusedControl)
{
    view(form->Check3)->setFocus();
    tap(Qt::Key_Space, 65);
    EXPECT_EQ(form->Check3.Value(), CheckBox::Checked);

    QWidget* before = QApplication::focusWidget();
    tap(Qt::Key_Tab, 23);
    EXPECT_NE(QApplication::focusWidget(), before);

    view(form->Command17)->setFocus();
    tap(Qt::Key_Space, 65);  // "Loop ALL" clicked from the keyboard
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(form->loopCheckBox(i).Value(), CheckBox::Checked) << i;
    view(form->Command7)->setFocus();
    tap(Qt::Key_Return, 36);
    EXPECT_EQ(redPads(), std::vector<int>{});
}

TEST_F(PanelInputFixture, RepeatsOfAHeldKeyAndCtrlKeysDoNothing)
{
    key(QEvent::KeyPress, Qt::Key_W, 25);
    for (int i = 0; i < 5; ++i)
        key(QEvent::KeyPress, Qt::Key_W, 25, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_W, 25);
    EXPECT_EQ(redPads(), std::vector<int>{6});
    tap(Qt::Key_W, 25, Qt::ControlModifier);
    tap(Qt::Key_W, 25, Qt::AltModifier);
    EXPECT_EQ(redPads(), std::vector<int>{6});

    // X11's repeats: a release and a press at the same time stamp, which Qt does not always mark.
    key(QEvent::KeyPress, Qt::Key_E, 26);
    for (int i = 0; i < 5; ++i) {
        key(QEvent::KeyRelease, Qt::Key_E, 26);
        key(QEvent::KeyPress, Qt::Key_E, 26, Qt::NoModifier, false, true);
    }
    key(QEvent::KeyRelease, Qt::Key_E, 26);
    EXPECT_EQ(redPads(), (std::vector<int>{6, 7}));
    // A person's next press comes later: it stops the pad.
    tap(Qt::Key_E, 26);
    EXPECT_EQ(redPads(), std::vector<int>{6});
}

// A drag as the desktop sends it: an enter, moves, then the drop. Qt hands moves and the drop only to a widget that
// took the enter.
struct Drop {
    std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
    explicit Drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
    }
    bool enterAt(QWidget* panel, QPoint at) const
    {
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        return enter.isAccepted();
    }
    // The answer the user sees while dragging over that place.
    bool moveAt(QWidget* panel, QPoint at) const
    {
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        return move.isAccepted();
    }
    bool dropAt(QWidget* panel, QPoint at) const
    {
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &drop);
        return drop.isAccepted();
    }
};

TEST_F(PanelInputFixture, OneDroppedFileIsKeptForThePadUnderIt)
{
    const QString sound = folder.filePath("tom low.wav");
    std::ofstream(sound.toStdString()) << "RIFF";
    const Drop one({sound});
    for (const Control* target :
         {static_cast<const Control*>(&form->Command3), static_cast<const Control*>(&form->Command21(12)),
          static_cast<const Control*>(&form->bCommand1)}) {
        EXPECT_TRUE(one.enterAt(panel.get(), QPoint(5, 5))) << target->Name();
        EXPECT_TRUE(one.moveAt(panel.get(), centreOf(*target))) << target->Name();
        EXPECT_TRUE(one.dropAt(panel.get(), centreOf(*target))) << target->Name();
    }
    EXPECT_EQ(form->PadSample(2), sound.toStdString());
    EXPECT_EQ(form->PadSample(12), sound.toStdString());
    EXPECT_EQ(form->BackgroundSample(0), sound.toStdString());
    EXPECT_EQ(redPads(), std::vector<int>{});  // a drop plays nothing
}

TEST_F(PanelInputFixture, TwoFilesAMissingFileOrAPlaceOffThePadsChangeNothing)
{
    const QString a = folder.filePath("a.wav");
    const QString b = folder.filePath("b.wav");
    std::ofstream(a.toStdString()) << "RIFF";
    std::ofstream(b.toStdString()) << "RIFF";
    const std::string before = form->PadSample(3);

    // A drag of files is taken in wherever it enters, so that its moves arrive; each move answers for its place.
    const Drop two({a, b});
    EXPECT_TRUE(two.enterAt(panel.get(), centreOf(form->Command4)));
    EXPECT_FALSE(two.moveAt(panel.get(), centreOf(form->Command4)));
    EXPECT_FALSE(two.dropAt(panel.get(), centreOf(form->Command4)));
    const Drop missing({folder.filePath("gone.wav")});
    EXPECT_TRUE(missing.enterAt(panel.get(), centreOf(form->Command4)));
    EXPECT_FALSE(missing.moveAt(panel.get(), centreOf(form->Command4)));
    EXPECT_FALSE(missing.dropAt(panel.get(), centreOf(form->Command4)));
    EXPECT_EQ(form->PadSample(3), before);

    const Drop one({a});
    EXPECT_TRUE(one.enterAt(panel.get(), QPoint(5, 5)));
    EXPECT_FALSE(one.moveAt(panel.get(), QPoint(5, 5)));
    EXPECT_FALSE(one.moveAt(panel.get(), centreOf(form->Command17)));
    EXPECT_TRUE(one.moveAt(panel.get(), centreOf(form->Command4)));
    EXPECT_FALSE(one.dropAt(panel.get(), QPoint(5, 5)));
    QMimeData text;
    text.setText("S1.mp3");
    QDragEnterEvent enter(centreOf(form->Command4), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(form->PadSample(3), before);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(form->BackgroundSample(i), program.folder + "/B" + std::to_string(i + 1) + ".mp3");
}

}  // namespace
}  // namespace pad
