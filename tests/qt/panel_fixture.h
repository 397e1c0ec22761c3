// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 on a manual sound device, with its panel widget, and a picture of the panel's size in a folder of the
// test's own (white, with a black square where the pad area is printed).

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "panel/form1.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/manual_device.h"
#include "platform/qt/panel_widget.h"
#include "tests/panel/test_program.h"

namespace pad {

struct PanelFixture : ::testing::Test {
    QTemporaryDir folder;
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    TestProgram program;
    std::unique_ptr<Form1> form;
    std::unique_ptr<PanelWidget> panel;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program.folder = folder.path().toStdString();
        program.width = 1100 * 15.0f;
        program.height = 900 * 15.0f;
        QImage picture(1000, 800, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(311, 319, 309, 307, Qt::black);
        ASSERT_TRUE(picture.save(folder.filePath("panel.jpg"), "JPEG", 95));
    }

    void build()
    {
        form = std::make_unique<Form1>(engine, program);
        panel = std::make_unique<PanelWidget>(*form, program.events());
    }

    void TearDown() override
    {
        panel.reset();
        form.reset();
    }
};

}  // namespace pad
