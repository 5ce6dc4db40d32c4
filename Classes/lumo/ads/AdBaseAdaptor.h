#pragma once

#include <string>

#include "engine/host/HandleTable.h"

namespace lumo {

// One ad network and placement behind a common face, so an owner can rotate through them.
class AdBaseAdaptor {
public:
    AdBaseAdaptor() = default;
    // Forgets every handle the host holds for this adaptor: a late close finds nothing.
    virtual ~AdBaseAdaptor();
    AdBaseAdaptor(const AdBaseAdaptor&) = delete;
    AdBaseAdaptor& operator=(const AdBaseAdaptor&) = delete;

    virtual void prepare() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    // The display name for logs; empty for adaptors that never set one.
    const char* getName() const { return name.c_str(); }

    // Adaptors handed to the host with a show come back in its close callback.
    static engine::HandleTable<AdBaseAdaptor>& handles();

protected:
    std::string name;
};

}  // namespace lumo
