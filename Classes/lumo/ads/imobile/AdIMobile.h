#pragma once

#include "lumo/ads/AdBaseAdaptor.h"

// What every i-mobile placement keeps: its ids and the test mode (kept and logged only; the host
// is not told).
class AdIMobile : public lumo::AdBaseAdaptor {
public:
    AdIMobile(int publisherId, int mediaId, int spotId, bool testMode);

    int getPublisherId() const { return publisherId; }
    int getMediaId() const { return mediaId; }
    int getSpotId() const { return spotId; }
    bool getTestMode() const { return testMode; }

protected:
    // The three ids to `method`, between the in and out lines of logClass::operation.
    void callHost(const char* logClass, const char* operation, const char* method);
    static const char* text(bool b) { return b ? "true" : "false"; }

    int publisherId;
    int mediaId;
    int spotId;
    bool testMode;
};
