// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/panel_widget.h"

#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/qt/check_box_view.h"
#include "platform/qt/command_button_view.h"
#include "platform/qt/option_button_view.h"
#include "platform/qt/panel_accessibility.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/slider_view.h"
#include "platform/qt/surface_painter.h"
#include "platform/qt/timer_view.h"
#include "platform/toolkit/check_box.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/event_gate.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/line.h"
#include "platform/toolkit/option_button.h"
#include "platform/toolkit/panel_input.h"
#include "platform/toolkit/shape.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/timer.h"
#include "platform/toolkit/twips.h"

namespace pad {

// Repaints the panel when a label, line or shape changes.
class PanelWidget::SurfaceObserver : public ControlObserver {
public:
    explicit SurfaceObserver(PanelWidget& panel) : m_panel(panel) {}
    void modelChanged() override { m_panel.update(); }

private:
    PanelWidget& m_panel;
};

PanelWidget::PanelWidget(Form& form, EventGate& events) : QWidget(nullptr), m_form(form), m_events(events)
{
    setObjectName(QString::fromStdString(form.Name()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    installPanelAccessibility();
    // The window's caption is blank: a screen reader names it after the program.
    setAccessibleName(QGuiApplication::applicationDisplayName());
    // Widgets created later lie above earlier ones: create from the bottom of the stacking order up.
    const auto& controls = form.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Control* control = *it;
        QWidget* view = nullptr;
        if (auto* button = dynamic_cast<CommandButton*>(control))
            view = new CommandButtonView(*button, events, this);
        else if (auto* check = dynamic_cast<CheckBox*>(control))
            view = new CheckBoxView(*check, events, this);
        else if (auto* option = dynamic_cast<OptionButton*>(control))
            view = new OptionButtonView(*option, events, this);
        else if (auto* slider = dynamic_cast<Slider*>(control))
            view = new SliderView(*slider, events, this);
        else if (auto* timer = dynamic_cast<Timer*>(control))
            m_timers.push_back(new TimerView(*timer, events, this));
        else if (dynamic_cast<Label*>(control) || dynamic_cast<Line*>(control) || dynamic_cast<Shape*>(control)) {
            m_surface.push_back(control);
            m_surfaceObservers.push_back(std::make_unique<SurfaceObserver>(*this));
            control->setObserver(m_surfaceObservers.back().get());
        }
        if (view) {
            if (!control->AccessibleName().empty())
                view->setAccessibleName(QString::fromStdString(control->AccessibleName()));
            // An empty description leaves a tooltip (a pad's key and note) to describe the control.
            if (!control->AccessibleDescription().empty())
                view->setAccessibleDescription(QString::fromStdString(control->AccessibleDescription()));
            view->raise();
            m_views.emplace_back(control, view);
        }
    }
    m_form.setObserver(this);
    modelChanged();
}

PanelWidget::~PanelWidget()
{
    m_form.setObserver(nullptr);
    for (Control* control : m_surface)
        control->setObserver(nullptr);
}

QWidget* PanelWidget::viewOf(const Control& control) const
{
    for (const auto& [model, view] : m_views)
        if (model == &control)
            return view;
    return nullptr;
}

void PanelWidget::modelChanged()
{
    if (m_syncingState)
        return;
    setWindowTitle(QString::fromStdString(m_form.Caption()));
    if (m_form.Picture() != m_picturePath) {
        m_picturePath = m_form.Picture();
        m_picture = QPixmap(QString::fromStdString(m_picturePath));
        findRenderings();
    }
    if (m_form.Icon() != m_iconPath) {
        m_iconPath = m_form.Icon();
        setWindowIcon(QIcon(QString::fromStdString(m_iconPath)));
    }
    applyWindowFlags();
    const QRect box = toPixels(m_form);
    if (geometry() != box)
        setGeometry(box);
    setFont(toQFont(m_form.Font()));
    if (m_form.Visible() && !isVisible())
        showAsFitted();
    else if (!m_form.Visible() && isVisible())
        hide();
    applyWindowState();
    update();
}

void PanelWidget::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    if (m_form.BorderStyle() == Form::BorderNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_form.MinButton())
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_form.MaxButton())
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (flags == m_flags)
        return;
    m_flags = flags;
    // Changing the flags of a shown window hides it; show it again.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void PanelWidget::applyWindowState()
{
    if (!isVisible())
        return;
    const bool minimized = windowState() & Qt::WindowMinimized;
    switch (m_form.WindowState()) {
    case Form::Minimized:
        if (!minimized)
            showMinimized();
        break;
    case Form::Maximized:
        if (!(windowState() & Qt::WindowMaximized))
            showMaximized();
        break;
    default:
        if (minimized)
            showAsFitted();
        break;
    }
}

// A borderless window the size of the whole screen is shown full screen, so that the desktop's own panels do not
// cover it; any other window is shown as placed.
void PanelWidget::showAsFitted()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (m_form.BorderStyle() == Form::BorderNone && screen && geometry() == screen->geometry())
        showFullScreen();
    else
        showNormal();
}

// The user restores or minimises the window through the desktop: the model follows.
void PanelWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const std::int16_t state = windowState() & Qt::WindowMinimized   ? Form::Minimized
                               : windowState() & Qt::WindowMaximized ? Form::Maximized
                                                                     : Form::Normal;
    if (state == m_form.WindowState())
        return;
    m_syncingState = true;
    m_form.setWindowState(state);
    m_syncingState = false;
}

void PanelWidget::repaintNow()
{
    repaint();
}

// Renderings of the picture for denser screens lie beside it as <name>@<ratio>x.png.
void PanelWidget::findRenderings()
{
    m_renderings.clear();
    m_densePicture = QPixmap();
    m_denseRatio = 0;
    const QFileInfo picture(QString::fromStdString(m_picturePath));
    const QString prefix = picture.completeBaseName() + "@";
    const QStringList names = picture.dir().entryList({prefix + "*x.png"}, QDir::Files);
    for (const QString& name : names) {
        bool number = false;
        const qreal ratio = name.mid(prefix.size(), name.size() - prefix.size() - 5).toDouble(&number);
        if (number && ratio > 1)
            m_renderings.emplace_back(ratio, picture.dir().filePath(name));
    }
    std::sort(m_renderings.begin(), m_renderings.end());
}

const QPixmap& PanelWidget::pictureFor(qreal ratio)
{
    if (ratio <= 1 || m_picture.isNull() || m_renderings.empty())
        return m_picture;
    if (ratio == m_denseRatio)
        return m_densePicture;
    // The least dense rendering that needs no enlarging, else the densest there is; one that cannot be read is
    // passed over.
    std::vector<QString> order;
    for (const auto& [rendered, path] : m_renderings)
        if (rendered >= ratio)
            order.push_back(path);
    for (auto it = m_renderings.rbegin(); it != m_renderings.rend(); ++it)
        if (it->first < ratio)
            order.push_back(it->second);
    QPixmap dense;
    for (auto path = order.begin(); path != order.end() && dense.isNull(); ++path)
        dense = QPixmap(*path);
    m_denseRatio = ratio;
    if (dense.isNull()) {
        m_densePicture = m_picture;
        return m_densePicture;
    }
    // Resized once here, so that every paint copies device pixels one to one.
    const QSize wanted = (QSizeF(m_picture.size()) * ratio).toSize();
    if (dense.size() != wanted)
        dense = dense.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dense.setDevicePixelRatio(static_cast<qreal>(wanted.width()) / m_picture.width());
    m_densePicture = dense;
    return m_densePicture;
}

void PanelWidget::paintEvent(QPaintEvent*)
{
    ++m_paints;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_form.BackColor(), palette()));
    // At the top left, one picture pixel per logical pixel, as the controls' twips assume. The engine's device is
    // what receives the pixels (the window's backing store, or an image the widget is rendered into), and says
    // how many device pixels a logical one is.
    const QPixmap& picture = pictureFor(painter.paintEngine()->paintDevice()->devicePixelRatioF());
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(m_picture.size())), picture, QRectF(picture.rect()));
    }
    for (const Control* control : m_surface)
        paintOnSurface(painter, *control, palette());
}

void PanelWidget::setInput(PanelInput* input)
{
    m_input = input;
    setAcceptDrops(input != nullptr);
}

// Reached only by keys that the focused control, if any, left alone: Tab, Space and Return keep their meaning.
void PanelWidget::keyPressEvent(QKeyEvent* event)
{
    // X11 sends a held key's repeats as a release and a press with the same time stamp, and Qt marks only those
    // whose press it already sees when it reads the release; no person releases and presses in one millisecond.
    const bool repeated = event->isAutoRepeat() || (event->nativeScanCode() == m_lastRelease.keycode &&
                                                    event->timestamp() == m_lastRelease.timestamp);
    const KeyPress key{
        .keycode = static_cast<int>(event->nativeScanCode()),
        .autoRepeat = repeated,
        .withCommandModifier = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0};
    if (!m_input || !m_input->takesKey(key)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_events.dispatch([input = m_input, key] { input->keyPressed(key); });
}

void PanelWidget::keyReleaseEvent(QKeyEvent* event)
{
    m_lastRelease = {event->nativeScanCode(), event->timestamp()};
    QWidget::keyReleaseEvent(event);
}

const Control* PanelWidget::controlAt(const QPoint& position) const
{
    const QWidget* child = childAt(position);
    for (const auto& [model, view] : m_views)
        if (view == child)
            return model;
    return nullptr;
}

namespace {

// The local files a drag carries; a drag of anything else (a web address, text) carries none.
std::vector<std::string> localFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

}  // namespace

DropPlace PanelWidget::dropPlaceOf(const QDropEvent& event) const
{
    return {controlAt(event.position().toPoint()), static_cast<float>(pixelsToTwips(event.position().x())),
            static_cast<float>(pixelsToTwips(event.position().y()))};
}

bool PanelWidget::takesDrop(const QDropEvent& event) const
{
    return m_input && m_input->takesDrop(dropPlaceOf(event), m_dragFiles);
}

// The enter is taken for any drag of files, so that moves keep arriving; each move says whether the control under
// the pointer would take them, which shows the user where a drop lands.
void PanelWidget::dragEnterEvent(QDragEnterEvent* event)
{
    m_dragFiles = localFiles(event->mimeData());
    if (!m_input || m_dragFiles.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PanelWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->setAccepted(takesDrop(*event));
}

void PanelWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dragFiles.clear();
}

void PanelWidget::dropEvent(QDropEvent* event)
{
    const DropPlace place = dropPlaceOf(*event);
    const std::vector<std::string> files = std::exchange(m_dragFiles, {});
    if (!m_input || !m_input->takesDrop(place, files)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_events.dispatch([input = m_input, place, path = files.front()] { input->dropped(place, path); });
}

}  // namespace pad
