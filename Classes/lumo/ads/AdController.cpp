#include "lumo/ads/AdController.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "lumo/util/UtilImpl.h"

namespace lumo {

AdController::AdController(const std::string& n) : name(n) {
    engine::log(LUMO_LOG_TAG, "AdController::AdController() name=%s pos=%d", name.c_str(), pos);
}

AdController::~AdController() {
    for (AdBaseAdaptor* a : adaptors) delete a;
}

void AdController::addAdAdaptor(AdBaseAdaptor* adaptor) {
    if (adaptor) adaptors.push_back(adaptor);
}

void AdController::prepare() {
    // Owners fill the list first; an empty one has nothing to pick, and its stored index is
    // left for the day it has adaptors again.
    if (adaptors.empty()) {
        engine::log(LUMO_LOG_TAG, "AdController::prepare() name=%s has no adaptors", name.c_str());
        return;
    }
    for (AdBaseAdaptor* a : adaptors) {
        a->prepare();
        a->hide();
    }
    const int stored = engine::SettingsStore::getInstance()->getIntegerForKey(key().c_str(), -1);
    if (stored == -1) {
        pos = 0;
    } else {
        pos = stored;
        next();
    }
    store();
}

void AdController::next() {
    if (adaptors.empty()) {
        engine::log(LUMO_LOG_TAG, "AdController::next() name=%s has no adaptors", name.c_str());
        return;
    }
    // A stored index from a longer list wraps to the start; so does a broken one (below -1, or
    // so large that one more would overflow).
    const int last = static_cast<int>(adaptors.size()) - 1;
    if (pos < -1) engine::log(LUMO_LOG_TAG, "AdController::next() name=%s bad index %d", name.c_str(), pos);
    pos = (pos < -1 || pos >= last) ? 0 : pos + 1;
    store();
    engine::log(LUMO_LOG_TAG, "AdController::next() pos=%d name=%s", pos, adaptors[pos]->getName());
}

void AdController::show() {
    engine::log(LUMO_LOG_TAG, "AdController::show()");
    for (size_t i = 0; i < adaptors.size(); ++i) {
        if (static_cast<int>(i) == pos) {
            adaptors[i]->show();
        } else {
            adaptors[i]->hide();
        }
    }
}

void AdController::hide() {
    engine::log(LUMO_LOG_TAG, "AdController::hide()");
    for (AdBaseAdaptor* a : adaptors) a->hide();
}

void AdController::store() {
    engine::SettingsStore* s = engine::SettingsStore::getInstance();
    s->setIntegerForKey(key().c_str(), pos);
    s->flush();
}

}  // namespace lumo
