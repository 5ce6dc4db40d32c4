#pragma once

namespace lumo {

class Util {
public:
    // "LocalizeType" from the strings' "LOCALIZE": 1 "CN", 2 "TW", 3 "KR", 4 "US", else 0.
    static void saveLocalize();
    // The stored "LocalizeType", 0 when never stored.
    static int getLoacalize();
};

}  // namespace lumo
