// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/set_menu.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

#include "platform/toolkit/event_gate.h"

namespace pad {

namespace {

// Lets the player open and save sets from a context menu, by shortcut or by direct call. Every
// route ends in a handler sent through the event gate, which runs the matching action and calls
// remember only when that action answers true. remember makes the path the current set, which save
// writes to and the dialogs start from, and puts it at the head of the recent list. That list
// lives only in the settings file and is read again at each use.
const char* const Filter = "Pad sets (*.padset);;All files (*)";
const char* const RecentKey = "sets/recent";

// The user's configuration folder (XDG_CONFIG_HOME, else ~/.config): padsampler/padsampler.ini.
#define PAD_SET_SETTINGS(name) QSettings name(QSettings::IniFormat, QSettings::UserScope, "padsampler", "padsampler")

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

SetMenu::SetMenu(QWidget& panel, EventGate& events, SetActions actions)
    : QObject(&panel),
      m_panel(panel),
      m_events(events),
      m_actions(std::move(actions))
{
    // The pads and the rec button have menus of their own; every other control hands the right-click to the
    // panel, which opens this menu only where no control is.
    m_panel.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_panel, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // childAt sees only child widgets, so whatever the panel paints itself counts as free
        // ground for this menu.
        QWidget* under = m_panel.childAt(at);
        if (under && under != &m_panel)
            return;
        showMenu(at);
    });
    const auto shortcut = [this](const char* keys, void (SetMenu::*run)()) {
        auto* key = new QShortcut(QKeySequence(keys), &m_panel);
        // With the window as context, the keys work whichever of its children has the focus.
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, run);
    };
    shortcut("Ctrl+O", &SetMenu::openFromDialog);
    shortcut("Ctrl+S", &SetMenu::save);
    shortcut("Ctrl+Shift+S", &SetMenu::saveAs);
}

void SetMenu::showMenu(const QPoint& at)
{
    QMenu menu(&m_panel);
    menu.setObjectName("setMenu");
    menu.addAction("Open set...", QKeySequence("Ctrl+O"), this, &SetMenu::openFromDialog);
    QMenu* recentMenu = menu.addMenu("Open recent");
    const QStringList sets = recent();
    for (const QString& path : sets)
        recentMenu->addAction(path, this, [this, path] { open(path); });
    recentMenu->setEnabled(!sets.isEmpty());
    menu.addAction("Save set", QKeySequence("Ctrl+S"), this, &SetMenu::save);
    menu.addAction("Save set as...", QKeySequence("Ctrl+Shift+S"), this, &SetMenu::saveAs);
    menu.addSeparator();
    menu.addAction("Save set with samples...", this, &SetMenu::saveWithSamples);
    menu.exec(m_panel.mapToGlobal(at));
}

void SetMenu::open(const QString& path)
{
    // Resolved against the working directory now, not when the handler runs. remember compares
    // paths as text, so "a.padset" and "/sets/a.padset" would otherwise become two recent entries.
    const QString file = absolute(path);
    m_events.dispatch([this, file] {
        // An unset action is skipped like a refused one: calling an empty std::function would
        // throw. In both cases the current set and the recent list stay as they were.
        if (m_actions.open && m_actions.open(file.toStdString()))
            remember(file);
    });
}

void SetMenu::openFromDialog()
{
    QFileDialog dialog(&m_panel, "Open set");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that does not exist is the reader's to refuse, with its reason.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Filter);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!m_current.isEmpty())
        dialog.setDirectory(QFileInfo(m_current).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    open(dialog.selectedFiles().front());
}

QString SetMenu::askForSaveName(const QString& title)
{
    QFileDialog dialog(&m_panel, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(Filter);
    // Added when the typed name has no suffix: "live" becomes "live.padset".
    dialog.setDefaultSuffix("padset");
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!m_current.isEmpty())
        dialog.selectFile(m_current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return absolute(dialog.selectedFiles().front());
}

void SetMenu::save()
{
    if (m_current.isEmpty()) {
        saveAs();
        return;
    }
    // A copy, since m_current may change before the gate runs the handler; the set written is the
    // one that was current when save was called.
    const QString file = m_current;
    m_events.dispatch([this, file] {
        if (m_actions.save && m_actions.save(file.toStdString()))
            remember(file);
    });
}

void SetMenu::saveAs()
{
    const QString file = askForSaveName("Save set");
    if (file.isEmpty())
        return;
    m_events.dispatch([this, file] {
        if (m_actions.save && m_actions.save(file.toStdString()))
            remember(file);
    });
}

void SetMenu::saveWithSamples()
{
    const QString file = askForSaveName("Save set with samples");
    if (file.isEmpty())
        return;
    m_events.dispatch([this, file] {
        // On success this file becomes the current set, so the next plain save writes to it
        // through the save action, without the samples step.
        if (m_actions.saveWithSamples && m_actions.saveWithSamples(file.toStdString()))
            remember(file);
    });
}

QStringList SetMenu::recent() const
{
    PAD_SET_SETTINGS(store);
    QStringList sets = store.value(RecentKey).toStringList();
    // The stored list may be longer than the limit; ten entries come back as the first eight.
    while (sets.size() > RecentSets)
        sets.removeLast();
    return sets;
}

void SetMenu::remember(const QString& path)
{
    m_current = path;
    QStringList sets = recent();
    // Taking the path out first moves a known set to the front instead of listing it twice: a, b,
    // c with c remembered becomes c, a, b. A ninth set pushes the oldest off the end.
    sets.removeAll(path);
    sets.prepend(path);
    while (sets.size() > RecentSets)
        sets.removeLast();
    PAD_SET_SETTINGS(store);
    store.setValue(RecentKey, sets);
}

}  // namespace pad
