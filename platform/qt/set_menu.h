// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sets' menu: a right-click on the panel where no control is, or Ctrl+O, Ctrl+S and Ctrl+Shift+S. "Open
// set..." and "Save set as..." ask for a file in dialogs titled "Open set" and "Save set"; "Save set" writes to the
// set last opened or saved, and asks the first time; "Open recent" lists the last eight sets, kept in the user's
// configuration folder. The menu only names files: what opening and saving do is the caller's, run through the
// event gate like any handler.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QWidget;

namespace pad {

class EventGate;

struct SetActions {
    // Each is given an absolute path and answers whether it did it; a false answer has told the player why.
    std::function<bool(const std::string& path)> open;
    std::function<bool(const std::string& path)> save;
    std::function<bool(const std::string& path)> saveWithSamples;
};

class SetMenu : public QObject {
public:
    // `panel` and `events` outlive this; the menu is the panel's child.
    SetMenu(QWidget& panel, EventGate& events, SetActions actions);

    // Opens a set as the menu does (at start, the one named on the command line).
    void open(const QString& path);
    void openFromDialog();
    void save();
    void saveAs();
    void saveWithSamples();

    // The set that "Save set" writes to; empty before any was opened or saved.
    const QString& current() const { return m_current; }
    // Most recent first, at most eight.
    QStringList recent() const;

private:
    void showMenu(const QPoint& at);
    QString askForSaveName(const QString& title);
    void remember(const QString& path);

    QWidget& m_panel;
    EventGate& m_events;
    SetActions m_actions;
    QString m_current;
};

inline constexpr int RecentSets = 8;

}  // namespace pad
