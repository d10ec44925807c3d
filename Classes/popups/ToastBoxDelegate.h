// What an alert dialog (ToastBox) reports to when it was made without a callback.
#pragma once

class ToastBox;

class ToastBoxDelegate {
public:
    virtual ~ToastBoxDelegate() = default;
    // The button `index` (0 = first, 1 = second) of `toast` was pressed.
    virtual void clickedButtonAtIndex(ToastBox* toast, int index) = 0;
};
