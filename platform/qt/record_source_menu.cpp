/*
 * Hooks a context menu onto one child widget and turns the picked entry into a setRecordSource
 * call. The menu is built afresh for each right-click, so its check mark shows the source in force
 * at that moment.
 */
#include "platform/qt/record_source_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "platform/mci/record_source.h"

namespace pad {

bool attachRecordSourceMenu(QWidget& panel)
{
    QWidget* rec = panel.findChild<QWidget*>("rec");
    if (!rec)
        return false;
    rec->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(rec, &QWidget::customContextMenuRequested, rec, [rec](const QPoint& at) {
        QMenu menu(rec);
        menu.setObjectName("recordSourceMenu");
        QActionGroup choices(&menu);
        QAction* input = menu.addAction(RecordSoundInputText);
        QAction* mix = menu.addAction(RecordPadMixText);
        for (QAction* action : {input, mix}) {
            action->setCheckable(true);
            choices.addAction(action);
        }
        (recordSource() == RecordSource::PadMix ? mix : input)->setChecked(true);
        // exec blocks until the menu closes and gives null when it is dismissed; null matches
        // neither entry, so the source stays as it was.
        const QAction* chosen = menu.exec(rec->mapToGlobal(at));
        if (chosen == input)
            setRecordSource(RecordSource::SoundInput);
        else if (chosen == mix)
            setRecordSource(RecordSource::PadMix);
    });
    return true;
}

}  // namespace pad
