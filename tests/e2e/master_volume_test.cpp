// SPDX-License-Identifier: GPL-3.0-or-later
// The master slider as a person uses it: a click in its channel moves the thumb five steps towards the click, and
// the release sets the sound server's sink to the slider's level (100 at the top, 0 at the bottom), read back
// with pactl; a click on the thumb sets its level again. The sink's volume is put back afterwards.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

// The first channel's volume in percent, or -1.
int sinkPercent()
{
    QProcess pactl;
    pactl.start("pactl", {"get-sink-volume", "@DEFAULT_SINK@"});
    if (!pactl.waitForFinished(10000))
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(R"((\d+)%)").match(QString::fromLatin1(pactl.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class MasterVolumeTest : public HeardPanelTest {
protected:
    void prepare() override
    {
        m_before = sinkPercent();
        ASSERT_GE(m_before, 0) << "pactl reads the sink's volume";
        HeardPanelTest::prepare();
    }
    void TearDown() override
    {
        HeardPanelTest::TearDown();
        if (m_before >= 0)
            QProcess::execute("pactl", {"set-sink-volume", "@DEFAULT_SINK@", QString("%1%").arg(m_before)});
    }

    bool sinkBecomes(int percent)
    {
        return pollUntil([&] { return sinkPercent() == percent; }, ShowsWithinMs, 50);
    }

    int m_before = -1;
};

TEST_F(MasterVolumeTest, TheSliderSetsTheSinksVolumeOnRelease)
{
    const QRect slider = controlBox("Slider1");
    const QPoint nearBottom(slider.center().x(), slider.bottom() - 6);
    const QPoint nearTop(slider.center().x(), slider.top() + 6);
    ASSERT_EQ(sinkPercent(), 100);

    struct Step {
        QPoint at;
        int percent;  // the thumb at 0, 5 or 10: level 100, 50 or 0
    };
    const Step steps[] = {{nearBottom, 50}, {nearBottom, 0}, {nearTop, 50}, {nearTop, 100}};
    for (const Step& step : steps) {
        click(step.at);
        EXPECT_TRUE(sinkBecomes(step.percent)) << "wanted " << step.percent << "%, the sink has " << sinkPercent();
    }

    // Set elsewhere meanwhile: a click on the thumb, which stays where it is, writes its level again.
    ASSERT_EQ(QProcess::execute("pactl", {"set-sink-volume", "@DEFAULT_SINK@", "30%"}), 0);
    ASSERT_TRUE(sinkBecomes(30));
    const QImage s = shot();
    const double thumb = sliderThumbRow(s, slider);
    ASSERT_GT(thumb, slider.top());
    click({slider.center().x(), static_cast<int>(thumb)});
    EXPECT_TRUE(sinkBecomes(100)) << "the sink has " << sinkPercent();
}

}  // namespace
}  // namespace pad::test
