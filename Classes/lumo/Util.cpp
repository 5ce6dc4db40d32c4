/*
 * Turns the strings' "LOCALIZE" text into a number kept in the settings store and reads it back.
 */
#include "lumo/Util.h"

#include <cstring>

#include "engine/store/SettingsStore.h"
#include "localize/Localize.h"

namespace lumo {

namespace {
constexpr const char* kLocalizeTypeKey = "LocalizeType";
}  // namespace

void Util::saveLocalize() {
    const char* s = LocalizedCString("LOCALIZE");
    // Stays 0 for any text not listed below, including the empty one for a missing key, which
    // matches the reader's default.
    int type = 0;
    if (std::strcmp(s, "CN") == 0) {
        type = 1;
    } else if (std::strcmp(s, "TW") == 0) {
        type = 2;
    } else if (std::strcmp(s, "KR") == 0) {
        type = 3;
    } else if (std::strcmp(s, "US") == 0) {
        type = 4;
    }
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kLocalizeTypeKey, type);
    store->flush();
}

int Util::getLoacalize() {
    return engine::SettingsStore::getInstance()->getIntegerForKey(kLocalizeTypeKey, 0);
}

}  // namespace lumo
