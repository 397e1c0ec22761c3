// SPDX-License-Identifier: GPL-3.0-or-later
// A file manager's drag, cut down to what the drop tests need: a small window kept above the others that, when the
// left button goes down on it, drags the files named on its command line as text/uri-list, offering the copy
// action, over the X server's drag-and-drop protocol.
//
//     drop_source X Y FILE...
//
// It writes one line at a time on standard output: "dragging" once the drag has begun; "status copy" or
// "status ignore" for each answer of the window under the pointer (whether it would take the drop there, which is
// what the cursor shows a person); the drag's result, "copy" or "ignore", when the button goes up; and after a
// drop, "finished copy" or "finished ignore" when the target says it has taken the files or not. Then it exits:
// it serves the files to the target until then, as a file manager does.
//
// Qt's drag sends the target one position at a time and drops the pointer's moves while an answer is due, so a
// test that moves the pointer once, waits for the answer, and only then moves again knows the answer is for the
// point it moved to.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace pad::test {
namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// Reads each XdndStatus and XdndFinished that the target sends back, before Qt handles it: the second word's
// lowest bit says whether the target would take a drop at the last position it was sent, or took the drop.
class AnswerReader : public QAbstractNativeEventFilter {
public:
    explicit AnswerReader(xcb_connection_t* connection)
        : m_status(atomNamed(connection, "XdndStatus")),
          m_finished(atomNamed(connection, "XdndFinished"))
    {
    }

    bool finished() const { return m_done; }
    // Called once the target has finished with a drop.
    std::function<void()> onFinished;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        const bool took = client->data.data32[1] & 1;
        if (client->type == m_status && m_status != XCB_ATOM_NONE) {
            say(took ? "status copy" : "status ignore");
        } else if (client->type == m_finished && m_finished != XCB_ATOM_NONE && !m_done) {
            say(took ? "finished copy" : "finished ignore");
            m_done = true;
            if (onFinished)
                onFinished();
        }
        return false;
    }

private:
    xcb_atom_t m_status;
    xcb_atom_t m_finished;
    bool m_done = false;
};

class SourceWindow : public QWidget {
public:
    SourceWindow(QList<QUrl> files, AnswerReader& answers)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          m_files(std::move(files)),
          m_answers(answers)
    {
        setWindowTitle("drop source");
        resize(120, 80);
    }

protected:
    // A colour nothing on the panel has, so that a test sees from a screenshot that the window is on top.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 0, 255)); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || m_dragged)
            return;
        m_dragged = true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_files);
        drag->setMimeData(data);
        say("dragging");
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        say(result == Qt::CopyAction ? "copy" : result == Qt::IgnoreAction ? "ignore" : "other");
        // Without a drop there is nothing to wait for; a target that never finishes is given up on in the end.
        if (result == Qt::IgnoreAction || m_answers.finished()) {
            QTimer::singleShot(0, qApp, &QApplication::quit);
            return;
        }
        m_answers.onFinished = [] { QTimer::singleShot(0, qApp, &QApplication::quit); };
        QTimer::singleShot(120000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_files;
    AnswerReader& m_answers;
    bool m_dragged = false;
};

}  // namespace
}  // namespace pad::test

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    bool xOk = false;
    bool yOk = false;
    const int x = arguments.value(1).toInt(&xOk);
    const int y = arguments.value(2).toInt(&yOk);
    if (!xOk || !yOk || arguments.size() < 4) {
        std::fputs("usage: drop_source X Y FILE...\n", stderr);
        return 2;
    }
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fputs("drop_source needs the xcb platform\n", stderr);
        return 2;
    }
    QList<QUrl> files;
    for (const QString& file : arguments.mid(3))
        files.push_back(QUrl::fromLocalFile(file));

    pad::test::AnswerReader answers(x11->connection());
    application.installNativeEventFilter(&answers);
    pad::test::SourceWindow window(files, answers);
    window.move(x, y);
    window.show();
    return application.exec();
}
