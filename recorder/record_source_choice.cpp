// SPDX-License-Identifier: GPL-3.0-or-later
// Where the recorder's takes come from, the player's choice: the rec button's menu sets it through here, and a
// take reads it when it opens its source, so a choice made while recording holds from the next take on.
#include "panel/form1.h"
#include "platform/mci/record_source.h"

namespace pad {

RecordSource Form1::recordSourceChoice() const
{
    return recordSource();
}

void Form1::chooseRecordSource(RecordSource source)
{
    setRecordSource(source);
}

}  // namespace pad
