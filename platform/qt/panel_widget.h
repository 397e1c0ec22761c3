// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window of the panel: one top-level widget that paints the window's back colour, the picture unscaled at its
// top left, then the labels, lines and shapes; the other controls are child widgets above that, in the stored
// stacking order. Geometry is twips / 15 logical pixels, so high-DPI screens scale the whole panel alike; there the
// picture comes from a rendering made for a density at least the screen's (panel@2x.png beside panel.jpg), so
// that its legends stay as sharp as the controls.

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/control_observer.h"
#include "platform/toolkit/panel_input.h"

namespace pad {

class Control;
class EventGate;
class Form;
class TimerView;

class PanelWidget : public QWidget, private ControlObserver {
    Q_OBJECT
public:
    // Creates a view for every control of the form. The form and its controls outlive the widget.
    PanelWidget(Form& form, EventGate& events);
    ~PanelWidget() override;

    // The child view of a control, or nullptr for the ones the panel paints itself.
    QWidget* viewOf(const Control& control) const;
    int paintCount() const { return m_paints; }
    // Keys that no control takes and files dropped on the window go to `input` (nullptr: nowhere). It outlives
    // the widget.
    void setInput(PanelInput* input);
    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture painted on a device of that pixel ratio: the picture itself at 1 or below (or when nothing
    // denser is beside it), else the densest-needed rendering resized to that ratio. Its logical size is always
    // the picture's.
    const QPixmap& pictureFor(qreal ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class SurfaceObserver;

    void modelChanged() override;
    void repaintNow() override;
    void findRenderings();
    void applyWindowFlags();
    void applyWindowState();
    void showAsFitted();
    const Control* controlAt(const QPoint& position) const;
    DropPlace dropPlaceOf(const QDropEvent& event) const;
    bool takesDrop(const QDropEvent& event) const;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

    Form& m_form;
    EventGate& m_events;
    PanelInput* m_input = nullptr;
    // The last key released, to know a held key's repeats that the desktop does not mark as such.
    struct Release {
        quint32 keycode = 0;
        quint64 timestamp = 0;
    } m_lastRelease;
    // The local files of the drag over the window, read once as it enters: from another program, each reading asks
    // that program again.
    std::vector<std::string> m_dragFiles;
    std::vector<Control*> m_surface;  // bottom first
    std::vector<std::unique_ptr<SurfaceObserver>> m_surfaceObservers;
    std::vector<std::pair<const Control*, QWidget*>> m_views;
    std::vector<TimerView*> m_timers;
    QPixmap m_picture;
    std::string m_picturePath;
    // The renderings beside the picture, by ratio, smallest first; the one made for the last ratio painted at.
    std::vector<std::pair<qreal, QString>> m_renderings;
    QPixmap m_densePicture;
    qreal m_denseRatio = 0;
    std::string m_iconPath;
    Qt::WindowFlags m_flags;
    bool m_syncingState = false;
    int m_paints = 0;
};

}  // namespace pad
