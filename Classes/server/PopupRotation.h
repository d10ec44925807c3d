// The turn of the promotion popups: at most one per popup period of server time, each popup in
// turn, starting again at the first when the server's set of popups changes. The turn is kept in
// the settings ("popup_index", "interval_popup_time", "popup_setting_time"), flushed at each write.
#pragma once

struct ServerData;

class PopupRotation {
public:
    // After a successful start-up exchange: starts the turn again when the server's popups changed.
    static void restartIfChanged(const ServerData& data);
    // True when a promotion popup is due.
    static bool isDue(const ServerData& data);
    // Records that popup `index` was shown (0 when `index` is past the list).
    static void recordShown(int index, const ServerData& data);
    // The stored "popup_index", -1 when absent.
    static int storedIndex();
};
