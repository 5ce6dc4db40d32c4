#pragma once

#include <string>
#include <vector>

#include "lumo/ads/AdBaseAdaptor.h"

namespace lumo {

// The adaptors of one placement, shown one at a time; each prepare() moves on to the next one,
// and the choice is kept under "<name>_idx" so the rotation goes on across launches.
class AdController {
public:
    explicit AdController(const std::string& name);
    virtual ~AdController();
    AdController(const AdController&) = delete;
    AdController& operator=(const AdController&) = delete;

    // Takes ownership.
    void addAdAdaptor(AdBaseAdaptor* adaptor);
    void prepare();
    void next();
    void show();
    void hide();

    int getPos() const { return pos; }
    const std::string& getName() const { return name; }

private:
    void store();
    std::string key() const { return name + "_idx"; }

    std::string name;
    std::vector<AdBaseAdaptor*> adaptors;
    int pos = 0;
};

}  // namespace lumo
