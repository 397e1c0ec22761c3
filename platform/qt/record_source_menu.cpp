// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/record_source_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "platform/toolkit/event_gate.h"

namespace pad {

// Hooks a context menu onto the rec button. Each right-click builds a new menu, checks the entry
// that current() names, waits for the player and passes the choice to choose through the event
// gate.
bool attachRecordSourceMenu(QWidget& panel, EventGate& events, std::function<RecordSource()> current,
                            std::function<void(RecordSource)> choose)
{
    QWidget* rec = panel.findChild<QWidget*>("rec");
    if (!rec)
        return false;
    rec->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(rec, &QWidget::customContextMenuRequested, rec, [rec, &events, current, choose](const QPoint& at) {
        QMenu menu(rec);
        menu.setObjectName("recordSourceMenu");
        // A QActionGroup is exclusive by default, so checking one entry unchecks the other.
        QActionGroup choices(&menu);
        QAction* input = menu.addAction(RecordSoundInputText);
        QAction* mix = menu.addAction(RecordPadMixText);
        for (QAction* action : {input, mix}) {
            action->setCheckable(true);
            choices.addAction(action);
        }
        (current() == RecordSource::PadMix ? mix : input)->setChecked(true);
        const QAction* chosen = menu.exec(rec->mapToGlobal(at));
        // exec returns null when the menu is dismissed; the source then stays as it was.
        if (chosen != input && chosen != mix)
            return;
        // Worked out here and captured by value, because the menu's actions do not outlive this
        // call.
        const RecordSource source = chosen == mix ? RecordSource::PadMix : RecordSource::SoundInput;
        events.dispatch([choose, source] { choose(source); });
    });
    return true;
}

}  // namespace pad
