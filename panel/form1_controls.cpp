// Finds the control that a record of the stored layout describes, by its name and array index.
#include <stdexcept>
#include <string>
#include <utility>

#include "panel/form1.h"
#include "panel/stored_layout.h"

namespace pad {

Control& Form1::storedControl(const StoredControl& stored)
{
    if (stored.index >= 0) {
        if (stored.name == "Label3") return Label3(stored.index);
        if (stored.name == "Option1") return Option1(stored.index);
        if (stored.name == "Command21") return Command21(stored.index);
        if (stored.name == "Command22") return Command22(stored.index);
        if (stored.name == "Line1") return Line1(stored.index);
        if (stored.name == "Shape1") return Shape1(stored.index);
        throw std::logic_error("stored layout: no control array " + std::string(stored.name));
    }
    const std::pair<std::string_view, Control*> singles[] = {
        {"Command1", &Command1},
        {"Command2", &Command2},
        {"Command3", &Command3},
        {"Command4", &Command4},
        {"Command5", &Command5},
        {"Command6", &Command6},
        {"Command7", &Command7},
        {"Command8", &Command8},
        {"Command9", &Command9},
        {"Command10", &Command10},
        {"Command11", &Command11},
        {"Command12", &Command12},
        {"Command13", &Command13},
        {"Command14", &Command14},
        {"Command15", &Command15},
        {"Command16", &Command16},
        {"Check1", &Check1},
        {"Check2", &Check2},
        {"Check3", &Check3},
        {"Check4", &Check4},
        {"Check5", &Check5},
        {"Check6", &Check6},
        {"Check7", &Check7},
        {"Check8", &Check8},
        {"Check9", &Check9},
        {"Check10", &Check10},
        {"Check11", &Check11},
        {"Check12", &Check12},
        {"Check13", &Check13},
        {"Check14", &Check14},
        {"Check15", &Check15},
        {"Check16", &Check16},
        {"bCommand1", &bCommand1},
        {"bCommand2", &bCommand2},
        {"Command17", &Command17},
        {"Command19", &Command19},
        {"Command20", &Command20},
        {"Command23", &Command23},
        {"Command24", &Command24},
        {"Command25", &Command25},
        {"Command26", &Command26},
        {"Slider1", &Slider1},
        {"Slider2", &Slider2},
        {"rec", &rec},
        {"stop", &stop},
        {"Command27", &Command27},
        {"Command18", &Command18},
        {"Label1", &Label1},
        {"Label4", &Label4},
        {"Label2", &Label2},
        {"Line2", &Line2},
    };
    for (const auto& [name, control] : singles)
        if (name == stored.name)
            return *control;
    throw std::logic_error("stored layout: no control " + std::string(stored.name));
}

}  // namespace pad
