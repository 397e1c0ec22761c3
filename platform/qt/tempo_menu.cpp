// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/tempo_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "platform/api/play_timing.h"
#include "platform/audio/beat_clock.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

// Builds the menu afresh at each right-click, so its entries show the timing's present state, and
// sends the user's choice back through the event gate. attachTempoMenu finds the button, connects
// the menu to it and starts a repeating timer that passes on a joined session's tempo. The lambdas
// hold the timing and the gate by reference, so both must outlive the button's event handling.
std::string tempoEntryText(double bpm)
{
    char text[48];
    // Closer than 0.005 to a whole number, the decimals are dropped: 120.004 gives "Tempo: 120
    // BPM...", while 120.5 gives "Tempo: 120.50 BPM...".
    if (std::abs(bpm - std::round(bpm)) < 0.005)
        std::snprintf(text, sizeof text, "Tempo: %.0f BPM...", bpm);
    else
        std::snprintf(text, sizeof text, "Tempo: %.2f BPM...", bpm);
    return text;
}

std::string linkEntryText(bool joined, int peers)
{
    if (!joined)
        return "Join a Link session";
    return "Join a Link session (" + std::to_string(peers) + (peers == 1 ? " peer)" : " peers)");
}

bool attachTempoMenu(QWidget& panel, PlayTiming& timing, EventGate& events)
{
    QWidget* syn = panel.findChild<QWidget*>("Command19");
    if (!syn)
        return false;
    syn->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(syn, &QWidget::customContextMenuRequested, syn, [syn, &timing, &events](const QPoint& at) {
        QMenu menu(syn);
        menu.setObjectName("tempoMenu");
        // An action group is exclusive by default, so one start mode at most is checked.
        QActionGroup grid(&menu);
        QAction* now = menu.addAction(StartAtOnceText);
        QAction* beat = menu.addAction(StartOnBeatText);
        QAction* bar = menu.addAction(StartOnBarText);
        for (QAction* action : {now, beat, bar}) {
            action->setCheckable(true);
            grid.addAction(action);
        }
        const Quantise mode = timing.quantise();
        (mode == Quantise::Bar ? bar : mode == Quantise::Beat ? beat : now)->setChecked(true);
        menu.addSeparator();
        QAction* tempo = menu.addAction(QString::fromStdString(tempoEntryText(timing.tempo())));
        QAction* link = menu.addAction(QString::fromStdString(linkEntryText(timing.linkJoined(), timing.linkPeers())));
        link->setCheckable(true);
        link->setChecked(timing.linkJoined());
        QAction* follow = menu.addAction(LoopsFollowTempoText);
        follow->setCheckable(true);
        follow->setChecked(timing.loopsFollowTempo());
        // Blocks until the menu closes. The result is null when nothing was chosen, which matches
        // no branch below, so nothing changes.
        const QAction* chosen = menu.exec(syn->mapToGlobal(at));
        if (chosen == now || chosen == beat || chosen == bar) {
            const Quantise picked = chosen == bar ? Quantise::Bar : chosen == beat ? Quantise::Beat : Quantise::Now;
            // The gate may run this after the menu is gone, so it captures the picked mode by
            // value and none of the actions.
            events.dispatch([&timing, picked] { timing.setQuantise(picked); });
        } else if (chosen == tempo) {
            QInputDialog dialog(syn);
            dialog.setObjectName("tempoDialog");
            dialog.setWindowTitle(TempoDialogTitle);
            dialog.setLabelText("Beats per minute:");
            dialog.setInputMode(QInputDialog::DoubleInput);
            // Range and decimals go in before the value, because the spin box clamps to the limits
            // it has at the time; its default maximum of 99.99 would cut 120.
            dialog.setDoubleRange(BeatClock::MinTempo, BeatClock::MaxTempo);
            dialog.setDoubleDecimals(2);
            dialog.setDoubleValue(timing.tempo());
            if (dialog.exec() == QDialog::Accepted) {
                const double bpm = dialog.doubleValue();
                events.dispatch([&timing, bpm] { timing.setTempo(bpm); });
            }
        } else if (chosen == link) {
            // A checkable action has already toggled itself when exec returns, so this is the
            // state the user asked for.
            const bool join = link->isChecked();
            events.dispatch([&timing, join] { timing.setLinkJoined(join); });
        } else if (chosen == follow) {
            const bool on = follow->isChecked();
            events.dispatch([&timing, on] { timing.setLoopsFollowTempo(on); });
        }
    });
    // The peers' tempo reaches the loops that follow it from here; a check of one flag while not joined.
    auto* session = new QTimer(syn);
    // The timer is the button's child, so the polling ends with the button.
    session->setInterval(SessionPollMs);
    QObject::connect(session, &QTimer::timeout, syn, [&timing, &events] {
        if (timing.linkJoined())
            events.dispatch([&timing] { timing.followSession(); });
    });
    session->start();
    return true;
}

}  // namespace pad
