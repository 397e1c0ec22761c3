// SPDX-License-Identifier: GPL-3.0-or-later
// Creates the window's controls from the stored layout: each control gets its name, its stored properties and
// its place in the stacking order.
#include <stdexcept>
#include <string>

#include "panel/control_rows.h"
#include "panel/form1.h"
#include "panel/stored_layout.h"
#include "platform/toolkit/program_services.h"

namespace pad {

namespace {

// Copies the stored layout into controls that already exist as members of the form.
// buildFromStoredLayout sets up the window, passes each control record to applyStored, then fills
// in the file dialog and the timer from records of their own. applyStored finds the member through
// storedControl and uses the checked cast here to reach the setters of its kind. A record whose
// name or kind does not match the form's members throws std::logic_error, which ends the
// construction of the form.
template <typename T>
T& as(Control& control, const StoredControl& stored)
{
    // The pointer form of dynamic_cast gives null on a mismatch, so the error can name the stored
    // control, which std::bad_cast would not.
    auto* typed = dynamic_cast<T*>(&control);
    if (!typed)
        throw std::logic_error("stored layout: " + std::string(stored.name) + " has another kind");
    return *typed;
}

// The part shared by every kind except Line, which is placed by its two end points instead of a
// box.
void applyBox(BoxControl& box, const StoredControl& stored)
{
    box.move(stored.left, stored.top, stored.width, stored.height);
    box.setBackColor(stored.backColor);
    box.setForeColor(stored.foreColor);
    box.setFont(stored.font.toFont());
}

}  // namespace

// Applies one record: find the member, name it, set the properties of its kind, then add it to the
// form. A new Kind needs its own case, since there is no default and the control would be added
// with nothing but its name set.
void Form1::applyStored(const StoredControl& stored)
{
    using Kind = StoredControl::Kind;
    // An index of 0 or more selects an array element, so name "Option1" with index 3 gives
    // Option1(3); a negative index means a single control.
    Control& control = storedControl(stored);
    control.setName(std::string(stored.name), stored.index);
    switch (stored.kind) {
    case Kind::CommandButton: {
        auto& button = as<CommandButton>(control, stored);
        applyBox(button, stored);
        button.setCaption(std::string(stored.caption));
        button.setStyle(stored.style);
        break;
    }
    case Kind::CheckBox: {
        auto& box = as<CheckBox>(control, stored);
        applyBox(box, stored);
        box.setCaption(std::string(stored.caption));
        box.setValue(stored.value);
        break;
    }
    case Kind::OptionButton: {
        auto& option = as<OptionButton>(control, stored);
        applyBox(option, stored);
        option.setCaption(std::string(stored.caption));
        // All option buttons join the form's one group, whatever array or name they come from.
        m_optionGroup.add(option);
        break;
    }
    case Kind::Label: {
        auto& label = as<Label>(control, stored);
        applyBox(label, stored);
        label.setCaption(std::string(stored.caption));
        label.setBackStyle(stored.backStyle);
        break;
    }
    case Kind::Line: {
        auto& line = as<Line>(control, stored);
        line.setX1(stored.x1);
        line.setY1(stored.y1);
        line.setX2(stored.x2);
        line.setY2(stored.y2);
        line.setBorderColor(stored.borderColor);
        line.setBorderWidth(stored.borderWidth);
        break;
    }
    case Kind::Shape: {
        auto& shape = as<Shape>(control, stored);
        applyBox(shape, stored);
        shape.setKind(Shape::Rectangle);
        shape.setBackStyle(stored.backStyle);
        shape.setFillStyle(stored.fillStyle);
        shape.setFillColor(stored.fillColor);
        shape.setBorderColor(stored.borderColor);
        break;
    }
    case Kind::Slider: {
        auto& slider = as<Slider>(control, stored);
        applyBox(slider, stored);
        // Slider settings sit behind a pointer of their own, so a record of this kind must carry
        // them.
        const StoredSliderSettings& s = *stored.slider;
        slider.setOrientation(s.orientation);
        // The range goes in before the value, so the value is set when its own limits are already
        // in place.
        slider.setRange(s.min, s.max);
        slider.setValue(s.value);
        slider.setSmallChange(s.smallChange);
        slider.setLargeChange(s.largeChange);
        slider.setTickStyle(s.tickStyle);
        slider.setTickFrequency(s.tickFrequency);
        slider.setSelectRange(s.selectRange);
        break;
    }
    }
    addControl(control);
}

void Form1::buildFromStoredLayout()
{
    const StoredWindow& window = storedWindow();
    setName("Form1");
    setCaption(std::string(window.caption));
    setBackColor(window.backColor);
    setBorderStyle(window.borderStyle);
    setMaxButton(window.maxButton);
    setMinButton(window.minButton);
    setWidth(window.clientWidth);
    setHeight(window.clientHeight);
    setStartUpPosition(window.startUpPosition);
    setFont(window.font.toFont());
    // The pictures lie beside the program.
    setPicture(m_program.appPath() + "/" + std::string(window.picture));
    setIcon(m_program.appPath() + "/" + std::string(window.icon));

    // Controls join the form in the order of the records, so reordering the records changes the
    // stacking.
    for (const StoredControl& stored : storedControls())
        applyStored(stored);

    // The dialog and the timer have their own record types, and applyStored has no case for them,
    // so they are set up and added here.
    const StoredDialog& dialog = storedDialog();
    CommonDialog1.setName(std::string(controlName::CommonDialog1));
    CommonDialog1.setDialogTitle(std::string(dialog.title));
    CommonDialog1.setFilter(std::string(dialog.filter));
    CommonDialog1.setInitDir(std::string(dialog.initDir));
    CommonDialog1.setFileName(std::string(dialog.fileName));
    CommonDialog1.setDefaultExt(std::string(dialog.defaultExt));
    CommonDialog1.setFlags(dialog.flags);
    CommonDialog1.setMaxFileSize(dialog.maxFileSize);
    CommonDialog1.setCancelError(dialog.cancelError);
    addControl(CommonDialog1);

    const StoredTimer& timer = storedTimer();
    Timer1.setName(std::string(timer.name));
    Timer1.setInterval(timer.interval);
    Timer1.setEnabled(timer.enabled);
    addControl(Timer1);
}

}  // namespace pad
