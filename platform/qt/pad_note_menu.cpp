// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/pad_note_menu.h"

#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QWidget>

#include "platform/toolkit/event_gate.h"

namespace pad {

namespace {

// A frame over the pad that comes and goes: the pad's own colour keeps telling whether it plays.
class BlinkFrame : public QWidget {
public:
    explicit BlinkFrame(QWidget* pad) : QWidget(pad)
    {
        setObjectName("learningFrame");
        // Clicks pass through to the pad below, which stays playable while it blinks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(pad->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 200, 0), 6));
        // The pen is 6 wide and centred on its line, so an inset of 3 keeps the whole stroke
        // inside the widget.
        painter.drawRect(rect().adjusted(3, 3, -3, -3));
    }
};

// Time between toggles: shown for 250 ms, hidden for 250 ms, so one full blink takes 500 ms.
constexpr int BlinkMs = 250;

}  // namespace

PadNoteMenu::PadNoteMenu(QWidget& panel, EventGate& events, PadNoteActions actions)
    : QObject(&panel),
      m_panel(panel),
      m_events(events),
      m_actions(std::move(actions))
{
    for (int pad = 0; pad < 16; ++pad) {
        // Pads count from 0 but names from 1: pad 0 is Command1, pad 15 is Command16.
        QWidget* view = panel.findChild<QWidget*>(QString("Command%1").arg(pad + 1));
        if (!view)
            return;
        m_pads[pad] = view;
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, pad](const QPoint& at) { showMenu(pad, at); });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &m_panel);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // The frame exists only while a pad waits, so it doubles as the waiting flag; otherwise
        // Escape does nothing here.
        if (m_blink && m_actions.cancel)
            m_events.dispatch([this] { m_actions.cancel(); });
    });
    m_blinkTimer.setInterval(BlinkMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        if (m_blink)
            m_blink->setVisible(!m_blink->isVisible());
    });
}

void PadNoteMenu::showMenu(int pad, const QPoint& at)
{
    QMenu menu(m_pads[pad]);
    menu.setObjectName("padNoteMenu");
    const QAction* learn = menu.addAction(LearnText);
    const QAction* forget = menu.addAction(ForgetText);
    // Blocks until the menu closes, so the menu can live on the stack. Dismissing it gives null,
    // which matches neither action.
    const QAction* chosen = menu.exec(m_pads[pad]->mapToGlobal(at));
    if (chosen == learn && m_actions.learn)
        m_events.dispatch([this, pad] { m_actions.learn(pad); });
    else if (chosen == forget && m_actions.forget)
        m_events.dispatch([this, pad] { m_actions.forget(pad); });
}

void PadNoteMenu::setLearning(std::optional<int> pad)
{
    // The old frame goes first, so at most one pad blinks. Deleting null is harmless, and the
    // QPointer turns null by itself, also when a pad is destroyed along with its frame.
    delete m_blink;
    m_blinkTimer.stop();
    if (!pad || !m_pads[*pad])
        return;
    m_blink = new BlinkFrame(m_pads[*pad]);
    // A child created after its parent was shown stays hidden until shown explicitly.
    m_blink->show();
    m_blinkTimer.start();
}

}  // namespace pad
