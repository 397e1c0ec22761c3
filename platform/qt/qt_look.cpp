// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_look.h"

#include <QApplication>
#include <QStringList>
#include <cmath>

#include "platform/toolkit/box_control.h"
#include "platform/toolkit/twips.h"

namespace pad {

namespace {

// Translates stored colours, fonts and boxes into their Qt counterparts. A colour is either split
// into its channels or looked up in a table of palette roles. A font name becomes a list of
// substitute families, and the generic name in that list also decides the style hint. Boxes go
// from twips to pixels, either rounded edge by edge or exact. Nothing here keeps state of its own.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by the system colour number nn of &H800000nn&.
constexpr SystemRole SystemRoles[] = {
    {QPalette::Active, QPalette::Button},           // 0 scroll bars
    {QPalette::Active, QPalette::Window},           // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active title bar
    {QPalette::Active, QPalette::Mid},              // 3 inactive title bar
    {QPalette::Active, QPalette::Window},           // 4 menu bar
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 active title bar text
    {QPalette::Active, QPalette::Button},           // 10 active border
    {QPalette::Active, QPalette::Button},           // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::Text},           // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
};

// Families in order of preference; QFont falls through to the next when one is not installed.
// toQFont searches the returned list for its generic names, so editing a list can also change the
// style hint.
QStringList facesFor(const std::string& name)
{
    const QString stored = QString::fromStdString(name);
    if (stored == "Arial" || stored == "MS Sans Serif")
        return {"Liberation Sans", "Arimo", "DejaVu Sans", "Sans Serif"};
    if (stored == "MS Serif")
        return {"Liberation Serif", "Tinos", "DejaVu Serif", "Serif"};
    if (stored == "Courier" || stored == "Courier New")
        return {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Monospace"};
    return {stored, "Sans Serif"};
}

}  // namespace

QColor toQColor(OleColor colour, const QPalette& palette)
{
    if (!isSystemColour(colour))
        return QColor(redOf(colour), greenOf(colour), blueOf(colour));
    const int index = systemColourIndex(colour);
    // The table has 25 entries, so 24 is the last index it can answer.
    if (index >= static_cast<int>(std::size(SystemRoles)))
        return Qt::black;
    return palette.color(SystemRoles[index].group, SystemRoles[index].role);
}

QColor toQColor(OleColor colour)
{
    // Reads the application's palette as it is at the call; a colour the caller keeps does not
    // follow a later change of theme.
    return toQColor(colour, QApplication::palette());
}

QFont toQFont(const TextFont& font)
{
    QFont q;
    const QStringList faces = facesFor(font.name);
    q.setFamilies(faces);
    // contains() compares whole entries, so "Sans Serif" does not count as "Serif": Arial gets
    // SansSerif, MS Serif gets Serif and Courier gets TypeWriter.
    q.setStyleHint(faces.contains("Monospace") ? QFont::TypeWriter
                   : faces.contains("Serif")   ? QFont::Serif
                                               : QFont::SansSerif);
    // 8.25 points give 11 pixels; 10 points give 13.33, rounded to 13. The floor of 1 is there
    // because QFont rejects a pixel size of zero or less.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    q.setBold(font.bold);
    return q;
}

QRect toPixels(float left, float top, float width, float height)
{
    const auto px = [](double twips) { return static_cast<int>(std::lround(twipsToPixels(twips))); };
    const int x = px(left);
    const int y = px(top);
    // The width is the distance between two rounded edges, not a rounded width. Left 20 and width
    // 20 run from 1.33 to 2.67, so from 1 to 3: two pixels wide, though 20 twips alone round to
    // one. A neighbour at 40 then starts at exactly 3.
    return QRect(x, y, px(double(left) + width) - x, px(double(top) + height) - y);
}

QRect toPixels(const BoxControl& box)
{
    return toPixels(box.Left(), box.Top(), box.Width(), box.Height());
}

QRectF toPixelsF(const BoxControl& box)
{
    return QRectF(twipsToPixels(box.Left()), twipsToPixels(box.Top()), twipsToPixels(box.Width()),
                  twipsToPixels(box.Height()));
}

}  // namespace pad
