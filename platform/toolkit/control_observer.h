// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a view learns that its model changed. The models call it on the UI thread, right after a property put;
// the view reads back what it needs. A view that cannot apply a put may throw: the put then fails in its caller.

namespace pad {

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void modelChanged() = 0;
    // Only the window's view repaints on demand; other views ignore it.
    virtual void repaintNow() {}
};

}  // namespace pad
