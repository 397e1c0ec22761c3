// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/panel_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractButton>

#include "platform/qt/command_button_view.h"
#include "platform/qt/option_button_view.h"
#include "platform/qt/panel_widget.h"
#include "platform/toolkit/command_button.h"

namespace pad {

namespace {

class PanelButtonAccessible : public QAccessibleWidget {
public:
    PanelButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override
    {
        const QString text = QAccessibleWidget::text(t);
        // Without a name of the layout's, the caption names the button, as Qt's own reading does.
        if (t == QAccessible::Name && text.isEmpty())
            return button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        if (const auto* view = qobject_cast<const CommandButtonView*>(button())) {
            if (view->model().onColour()) {
                state.checkable = true;
                state.checked = view->model().isOn();
            }
        } else {
            state.checkable = true;
            state.checked = button()->isChecked();
        }
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        // A click, as a released Space gives: the view hands it to the model through the event gate.
        if (action == pressAction()) {
            if (button()->isEnabled() && button()->isVisible())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* panelAccessible(const QString& className, QObject* object)
{
    // Asked for each class from the object's own up to QObject: only the view classes themselves answer.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // The panel is the program's window, which a reader lists among the desktop's frames.
    if (auto* panel = qobject_cast<PanelWidget*>(object))
        return new QAccessibleWidget(panel, QAccessible::Window);
    if (auto* button = qobject_cast<CommandButtonView*>(object))
        return new PanelButtonAccessible(button, QAccessible::Button);
    if (auto* option = qobject_cast<OptionButtonView*>(object))
        return new PanelButtonAccessible(option, QAccessible::RadioButton);
    return nullptr;
}

}  // namespace

void installPanelAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(panelAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace pad
